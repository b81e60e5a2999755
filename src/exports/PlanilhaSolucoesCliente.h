#pragma once

#include "exports/FolhaPlanilha.h"
#include "exports/GravadorPlanilha.h"

#include <QList>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariant>
#include <map>

namespace qv {

// The client solution sheet: one row per chosen solution of a client with its cost and
// price and the quantity of each raw material of the client's library it uses; the Osvik
// layout adds the price build-up and one column per nutrient.
class PlanilhaSolucoesCliente {
public:
  enum class Layout { Padrao, Osvik };

  struct Cliente {
    QString nome, razaoSocial;
  };
  struct Solucao {
    int formId = 0;
    QString nome, cod;
    QVariant status, custo, preco, margem;
    QVariant acrescimoDolar;           // NULL when the solution's rate is 0
    std::map<int, double> quantidades; // Prod_Id -> RelFormProd_Qt, only the positive ones
    struct Nutriente {
      double prop = 0;
      bool garantido = false;
    };
    std::map<int, Nutriente> nutrientes; // Nutr_Id -> RelFormNutr_Prop of RelFormNutr_Qt > 0
  };
  struct ColunaProd {
    int prodId = 0;
    QString nome;
    QVariant custoReal;
    int usos = 0;
    double soma = 0;
  };
  struct ColunaNutr {
    int nutrId = 0;
    QString nome;
    QVariant unid;
  };

  // cotDolar: the dollar rate of the settings, for the costs in dollars of the library.
  PlanilhaSolucoesCliente(QSqlDatabase db, int cliId, QList<int> formIds, double cotDolar);

  // "Soluções do cliente - NAME.xlsx" without the characters files cannot hold.
  static QString nomeArquivo(const QString& cliNome);

  Cliente cliente() const;
  // By name.
  QList<Solucao> solucoes() const;
  // By the number of chosen solutions using it, then by the sum of its proportions.
  QList<ColunaProd> colunasProd() const;
  // By the nutrients' order.
  QList<ColunaNutr> colunasNutr() const;

  FolhaPlanilha montar(Layout layout) const;
  // Failures throw EUserException (or EDatabaseError).
  void gravar(Layout layout, const QString& caminho,
              const GravadorPlanilha& gravador = GravadorPlanilha()) const;

private:
  // A statement of the client (parameter) with the chosen solutions between its markers.
  QSqlQuery abrir(const QString& sql, const QString& coluna) const;
  void lerItens(Solucao& s) const;
  FolhaPlanilha montarPadrao() const;
  FolhaPlanilha montarOsvik() const;

  QSqlDatabase m_db;
  int m_cliId;
  QList<int> m_formIds;
  double m_cotDolar;
};

} // namespace qv
