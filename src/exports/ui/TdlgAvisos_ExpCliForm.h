#pragma once

#include "exports/VerificacaoErp.h"
#include "framework/RecCadOper.h"
#include "framework/TNContexto.h"

#include <QDialog>
#include <memory>
#include <vector>

class QListWidget;
class QPushButton;
class QTabWidget;
class QTreeWidget;

namespace qv {

// "Inconformidades nos dados selecionados para exportação": what the ERP export's checks
// found, as a tree and as text; each item opens the record to mend, "Atualizar" (F5)
// checks again.
class TdlgAvisos_ExpCliForm : public QDialog, public TNComContexto {
  Q_OBJECT
public:
  TdlgAvisos_ExpCliForm(const TNContexto& ctx, int cliId, QList<int> vetForm_Id, QWidget* parent = nullptr);
  ~TdlgAvisos_ExpCliForm() override;

  QTabWidget* pgc;
  QTreeWidget* tvwAvisos;
  QListWidget* lstAvisos;
  QPushButton* btnAtualizar;
  QPushButton* btnSalvar;
  QPushButton* btnFechar;

  int erros() const { return m_erros; }
  // The warnings of the last run: told, they do not stop the export.
  int advertencias() const { return m_advertencias; }
  // Runs the checks again and shows what they found; gives the number of problems.
  int Atualizar();
  // Asks for a file and writes the text list's lines to it.
  void Salvar();
  // Opens the record of a tree node or text line that has one.
  void executarOperacao(int indice) const;

  // Runs the checks; only when something is found (a problem or a warning) shows the
  // dialog, and then gives the number of problems as the last run left it.
  static int exb_check_ExpCliForm_OsvikSAP(const TNContexto& ctx, int cliId, const QList<int>& vetForm_Id,
                                           QWidget* parent = nullptr);

protected:
  void keyPressEvent(QKeyEvent* e) override;

private:
  void mostrar(const VerificacaoErp::Resultado& r);
  int operacaoDe(const GrupoAvisosErp& g, int item);

  int m_cliId;
  QList<int> m_forms;
  int m_erros = 0;
  int m_advertencias = 0;
  std::vector<std::unique_ptr<TRecCadOper>> lstRecOper;
};

} // namespace qv
