#pragma once

#include "data/NDBDic.h"
#include "data/Prompter.h"
#include "framework/NDelta.h"

#include <QDialog>

class QFrame;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;

namespace qv {

// Shows a change the database refused: the dictionary's message, and on demand the
// engine's own text and the record's old and new values.
class TdlgDBErro : public QDialog {
  Q_OBJECT
public:
  static constexpr int kLargura = 600;
  static constexpr int kAlturaFechada = 138;
  static constexpr int kAlturaAberta = 450;

  explicit TdlgDBErro(QWidget* parent = nullptr);

  // Shows the dialog modally for the failing row (a null dictionary gives the general text).
  static void exb(const TNDelta& dataSet, const QString& errorMessage, const TNDBDic* dic, UpdateKind kind,
                  Prompter* prompter = nullptr, QWidget* parent = nullptr, const QString& complemento = {});

  // `complemento`: a further line under the dictionary's message (who holds a record, say).
  void Preparar(const TNDelta& dataSet, const QString& errorMessage, const TNDBDic* dic, UpdateKind kind,
                const QString& complemento = {});
  // The engine's own lines in Portuguese; names and values it quotes are kept as they are.
  static QString TraduzirMensagem(const QString& errorMessage);
  void MostrarDetalhes(bool show);
  bool detalhesVisiveis() const;
  void setPrompter(Prompter* p) { m_prompter = p; }

  static QString Titulo(UpdateKind kind);
  static QString ExibirValor(const std::optional<QVariant>& value, const TNDBDicDomain* dominio = nullptr);
  static QString MensagemGeral();

  QPlainTextEdit* memoDicMsg;
  QPushButton* btnDet;
  QPushButton* btnFechar;
  QFrame* bevel;
  QWidget* pnlDet;
  QPlainTextEdit* memoMsg;
  QTableWidget* grdDados;

private:
  void PreencherDados(const TNDelta& dataSet);
  void mostrarCelula(int row, int column);

  Prompter* m_prompter = nullptr;
};

} // namespace qv
