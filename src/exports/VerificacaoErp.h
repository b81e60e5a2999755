#pragma once

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <functional>

namespace qv {

// The records an item of the checks opens.
enum class RegistroErp { Cliente, MateriaPrima, Solucao };

// One problem found: its line and the record to open for mending it.
struct AvisoErp {
  QString texto;
  RegistroErp registro = RegistroErp::Cliente;
  int chave = 0;
};

// One check's findings under its summary.
struct GrupoAvisosErp {
  QString resumo;
  QList<AvisoErp> itens;
};

// The checks run before the ERP technical list is written: the codes the ERP needs
// (client, client factory, raw materials, solutions) and the values and texts the file
// cannot hold, which stop the export; and the chosen solutions that would have no line in
// the file, which are only told. Each check runs on its own: one that fails is told and
// the others still run.
class VerificacaoErp {
public:
  struct Resultado {
    int erros = 0;
    QList<GrupoAvisosErp> grupos;
    // What the user should see before the file is written but does not stop it.
    QList<GrupoAvisosErp> advertencias;
    // The messages of the checks that could not run.
    QStringList falhas;

    int numeroAdvertencias() const;
    // The problem list as text: each summary (problems, then warnings), its items marked
    // "* " and an empty line, then the total and the legend.
    QStringList linhas() const;
  };

  VerificacaoErp(QSqlDatabase db, int cliId, QList<int> formIds);

  // Told after each item a check adds (the check's summary, the items done, their number).
  std::function<void(const QString&, int, int)> aoAvancar;

  Resultado executar() const;

private:
  void codigos(int ordem, Resultado& r) const;
  void valoresETextos(Resultado& r) const;
  void semItens(Resultado& r) const;
  QList<AvisoErp> avisosDeValores() const;

  QSqlDatabase m_db;
  int m_cliId;
  QList<int> m_formIds;
};

} // namespace qv
