#pragma once

#include <QByteArray>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QVariant>

namespace qv {

// The ERP technical list of some solutions of one client: a header line for the client and
// one item line per raw material of each solution, read only from that client's solutions.
class ExportacaoErp {
public:
  static constexpr int kLarguraCabecalho = 84;
  static constexpr int kLarguraItem = 94;

  // A row of the client and of the export view, as the file takes them.
  struct Cliente {
    QVariant fabrCod, cod, nome;
  };
  struct Item {
    int formId = 0;
    QVariant formCod, formNome, formCusto, formPreco;
    int prodId = 0;
    QVariant prodCod, prodNome, qt;
  };

  ExportacaoErp(QSqlDatabase db, int cliId, QList<int> formIds);

  // " and (COLUNA in (1,2) )", empty without ids.
  static QString filtro(const QString& coluna, const QList<int>& ids);
  // The statement with `filtro` put between its markers "/*filtro_inicio*/" and "/*filtro_fim*/".
  static QString comFiltro(const QString& sql, const QString& filtro);
  // The file name offered: "Lista Técnica - NAME.txt" without the characters files cannot hold.
  static QString nomeArquivo(const QString& cliNome);

  // The client's id by its name; throws EUserException when there is none.
  static int clientePorNome(QSqlDatabase db, const QString& nome);
  // Throws EUserException for an id that is no solution of the client.
  void conferirSolucoes(const QString& cliNome) const;

  Cliente cliente() const;
  // The view's rows of the client's chosen solutions, by solution name and decreasing quantity.
  QList<Item> itens() const;

  static QByteArray linhaCabecalho(const Cliente& c);
  static QByteArray linhaItem(const Item& i);
  QList<QByteArray> linhas() const;

  // Writes the lines, each ended by CR LF, beside `caminho` and gives the file its name only
  // when it is complete: an error leaves the file that was there as it was.
  static void gravar(const QString& caminho, const QList<QByteArray>& linhas);
  void exportar(const QString& caminho) const { gravar(caminho, linhas()); }

private:
  QSqlDatabase m_db;
  int m_cliId;
  QList<int> m_formIds;
};

} // namespace qv
