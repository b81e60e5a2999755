#pragma once

#include "engine/Solver.h"
#include "solutions/ModelInput.h"

#include <QHash>
#include <QSqlDatabase>
#include <QString>
#include <QVariant>
#include <optional>
#include <vector>

namespace qv {

class SolverBackend;

// The quick search of the cheapest blend that meets some nutrient contents for one client,
// without a solution record: the requirements, the candidate raw materials, the two-phase
// search (the constrained nutrients over the chosen raw materials, then every nutrient over
// the raw materials the first phase used), its results, and what the blend can become
// (a raw material of the library, or raw materials added to the client's library).
class SolMicro {
public:
  enum TTipForm { tfForm = 0, tfAdub = 1 };
  enum class Desfecho { Otima, Fase1Falhou, Fase2Falhou, Vazia };

  static constexpr double kIlimitado = 1000000000.0;
  static constexpr double kMaxRequisito = 100000.0;
  static constexpr double kVazio = 1e-9; // an "Adubação" total at or below it is an empty blend
  static constexpr const char* kMarcaIni1 = "/* Nutr_Ini1 */";
  static constexpr const char* kMarcaFim1 = "/* Nutr_Fim1 */";
  static constexpr const char* kMarcaIni2 = "/* Nutr_Ini2 */";
  static constexpr const char* kMarcaFim2 = "/* Nutr_Fim2 */";

  // A row of the requirements: a nutrient, or the heading of a nutrient group.
  struct Nutriente {
    bool grupo = false;
    int id = 0; // Nutr_Id, or GrpNutr_Id of a heading
    int grupoId = 0;
    QString nome, abrev;
    int unid = 0, unidAdub = 0, ordem = 0;
    bool restr = false;
    std::optional<double> min, max;
    // Constrained in the first phase: required and with a bound.
    bool restrito() const { return !grupo && restr && (min || max); }
  };

  // A candidate raw material with the cost it is bought at by this client (its own
  // currency), the user's choice and the last result.
  struct Candidato {
    int prodId = 0;
    QString nome;
    QVariant cliId; // set when the raw material is in the client's library
    int moeda = 0;
    double custo = 0.0;
    bool sel = true;
    bool nutr = false; // holds one of the constrained nutrients
    double qt = 0.0, prop = 0.0, custoTotal = 0.0;
  };

  // A raw material of the blend; custoTotal is in its own currency.
  struct ResultadoProd {
    int prodId = 0;
    QString nome;
    QVariant cliId;
    int moeda = 0;
    double custo = 0.0, qt = 0.0, prop = 0.0, custoTotal = 0.0;
  };

  // A nutrient of the blend: qt in its quantity unit, prop in its content unit.
  struct ResultadoNutr {
    int nutrId = 0;
    QString nome, abrev;
    int unid = 0, unidAdub = 0;
    double qt = 0.0, prop = 0.0;
  };

  // A nutrient of the main library's compositions: one column of the result grid.
  struct ColunaNutr {
    int nutrId = 0;
    QString abrev;
    int unid = 0;
  };

  // Reads the nutrients, the raw materials as the client buys them and the compositions.
  SolMicro(QSqlDatabase db, int cliId);

  int cliId() const { return m_cliId; }
  TTipForm tipo() const { return m_tipo; }
  void setTipo(TTipForm t) { m_tipo = t; }

  const std::vector<Nutriente>& nutrientes() const { return m_nutr; }
  // Sets a requirement from the text typed ("" clears it); a value sets Restr. Throws
  // EUserException for a heading row, an unreadable number, a negative one or a maximum
  // above kMaxRequisito, leaving the row as it was.
  void definirMin(int linha, const QString& texto);
  void definirMax(int linha, const QString& texto);
  void definirRestr(int linha, bool restr);
  // The row of a nutrient, or -1.
  int linhaNutr(int nutrId) const;

  std::vector<Candidato>& candidatos() { return m_prods; }
  const std::vector<Candidato>& candidatos() const { return m_prods; }
  int linhaProd(int prodId) const;
  void setSel(int linha, bool sel);

  // The selection tools, over every raw material.
  void selecionarRelevantes();
  void limparIrrelevantes();
  void selecionarTodos();
  void inverterSelecao();
  void limparSelecao();

  // "(id, id, ...)" of the constrained nutrients, "(0)" without any.
  QString listaRestritos() const;
  // The relevance query with both nutrient lists replaced between their markers.
  static QString consultaRelevancia(const QString& lista);
  // Marks each raw material that holds a constrained nutrient (in the client's composition
  // when it is in the client's library, else in the main library's).
  void atualizarRelevancia();

  // The model of a phase (1 or 2): raw-material variables, "SomaP" and the nutrient rows.
  void montarModelo(int fase, TRestr& restr, TVarList& vars, double cotDolar) const;
  // The same phase as a solution's rules (candidates without limits, the phase's nutrients
  // with their requirements, the main library's contents): what explains a failed phase.
  ModelInput entrada(int fase, double cotDolar) const;
  // Both phases; results are stored after each one that succeeds (an empty "Adubação"
  // blend is none). The model files go to dirTemp + "solmicro1.lp" and "solmicro2.lp".
  Desfecho procurar(SolverBackend& backend, const QString& dirTemp, double cotDolar);

  bool temResultado() const { return m_temResultado; }
  double custoTotal() const { return m_custoTotal; }
  double qtTotal() const { return m_qtTotal; }
  const std::vector<ResultadoProd>& resultadoProds() const { return m_solProd; }
  // Only the nutrients present in the blend.
  std::vector<ResultadoNutr> resultadoNutrs() const;
  // Totals as the result page shows them, in the terms of the type the result was found
  // for (the type may be switched after a search).
  QString textoCustoTotal() const;
  QString textoQtTotal() const;

  const std::vector<ColunaNutr>& colunasNutr() const { return m_colunas; }
  // A raw material's content of a nutrient in the main library, if it has one.
  std::optional<double> teor(int prodId, int nutrId) const;

  // What a blend saved as a raw material is made of: each nutrient the result raw
  // materials bring, with the content shown on the result page; and its cost per tonne.
  std::vector<std::pair<int, double>> composicaoProduto() const;
  double custoPorTonelada() const;
  // Writes that composition for a raw material just created, in one transaction.
  void gravarComposicao(int prodId) const;
  // Adds every result raw material to the client's library.
  void vincular() const;

private:
  void lerNutrientes();
  void lerCandidatos();
  void lerComposicoes();
  void definirLimite(int linha, const QString& texto, bool max);
  Desfecho resolverFase(int fase, SolverBackend& backend, const QString& dirTemp, double cotDolar);
  void guardar(const TRestr& restr, const TVarList& vars, double objetivo, int fase);

  QSqlDatabase m_db;
  int m_cliId;
  TTipForm m_tipo = tfForm;
  TTipForm m_tipoRes = tfForm; // the type the shown result was found for
  std::vector<Nutriente> m_nutr;
  std::vector<Candidato> m_prods;
  std::vector<ColunaNutr> m_colunas;
  QHash<QPair<int, int>, double> m_comp; // (Prod_Id, Nutr_Id) -> RelProdNutr_Qt
  std::vector<ResultadoProd> m_solProd;
  std::vector<ResultadoNutr> m_solNutr; // every nutrient, by order and name
  double m_custoTotal = 0.0;
  double m_qtTotal = 0.0;
  bool m_temResultado = false;
};

} // namespace qv
