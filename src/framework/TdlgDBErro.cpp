/*
 * Builds and fills the dialog that reports a refused database change. exb creates it, Preparar
 * fills in the title, the dictionary's message, the translated engine text and the grid of old and
 * new values, and exec shows it. The Detalhes button flips the lower panel through
 * MostrarDetalhes, which also resizes the dialog and centres it vertically. A double click on a
 * grid cell shows that cell's whole text through the prompter or a message box. Titulo,
 * MensagemGeral, ExibirValor and TraduzirMensagem keep no state and serve Preparar and
 * PreencherDados.
 */
#include "framework/TdlgDBErro.h"

#include <QDateTime>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QTableWidget>
#include <QVBoxLayout>
#include <vector>

namespace qv {

TdlgDBErro::TdlgDBErro(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("dlgDBErro"));
  auto* root = new QVBoxLayout(this);
  // SetNoConstraint lets the setFixedSize in MostrarDetalhes decide the size instead of the
  // layout's minimum.
  root->setSizeConstraint(QLayout::SetNoConstraint);
  memoDicMsg = new QPlainTextEdit(this);
  memoDicMsg->setReadOnly(true);
  QFont f(QStringLiteral("Lucida Sans"));
  f.setPixelSize(13);
  memoDicMsg->setFont(f);
  // Stretch 1 here against the panel's 3 gives most of the open height to the details.
  root->addWidget(memoDicMsg, 1);

  auto* buttons = new QHBoxLayout;
  btnDet = new QPushButton(QStringLiteral("Detalhes"), this);
  btnFechar = new QPushButton(QStringLiteral("&Fechar"), this);
  buttons->addStretch();
  buttons->addWidget(btnDet);
  buttons->addWidget(btnFechar);
  root->addLayout(buttons);

  bevel = new QFrame(this);
  bevel->setFrameShape(QFrame::HLine);
  root->addWidget(bevel);

  pnlDet = new QWidget(this);
  auto* det = new QVBoxLayout(pnlDet);
  det->setContentsMargins(0, 0, 0, 0);
  det->addWidget(new QLabel(QStringLiteral("Mensagem de erro original:"), pnlDet));
  memoMsg = new QPlainTextEdit(pnlDet);
  memoMsg->setReadOnly(true);
  det->addWidget(memoMsg, 1);
  det->addWidget(new QLabel(QStringLiteral("Dados de Registro: "), pnlDet));
  grdDados = new QTableWidget(0, 3, pnlDet);
  grdDados->setHorizontalHeaderLabels(
      {QStringLiteral("Campo"), QStringLiteral("Valor Antigo"), QStringLiteral("Valor Novo")});
  grdDados->verticalHeader()->hide();
  grdDados->setEditTriggers(QAbstractItemView::NoEditTriggers);
  // These are fixed starting widths; mostrarCelula covers values wider than them.
  const int widths[] = {100, 230, 230};
  for (int c = 0; c < 3; ++c)
    grdDados->setColumnWidth(c, widths[c]);
  det->addWidget(grdDados, 2);
  root->addWidget(pnlDet, 3);

  // Each click toggles the panel from whatever state it is in now.
  connect(btnDet, &QPushButton::clicked, this, [this] { MostrarDetalhes(!detalhesVisiveis()); });
  connect(btnFechar, &QPushButton::clicked, this, &QDialog::accept);
  connect(grdDados, &QTableWidget::cellDoubleClicked, this, &TdlgDBErro::mostrarCelula);
  // Starts collapsed, which also sets the closed fixed size.
  MostrarDetalhes(false);
}

// Any kind other than Insert and Delete gets the change title.
QString TdlgDBErro::Titulo(UpdateKind kind) {
  switch (kind) {
  case UpdateKind::Insert:
    return QStringLiteral("Erro de Inclusão");
  case UpdateKind::Delete:
    return QStringLiteral("Erro de Exclusão");
  default:
    return QStringLiteral("Erro de Alteração");
  }
}

QString TdlgDBErro::MensagemGeral() {
  return QStringLiteral(
      "Ocorreu um erro de atualização de dados, que pode ter sido causado por preenchimento de "
      "dados incorreto ou por falha no sistema.\nConsulte o manual do usuário, verifique os "
      "detalhes do erro ou contacte o suporte técnico.");
}

// The checks run in order. A missing optional or an invalid QVariant gives <UNASSIGNED>, and a
// null value gives <NULL>. Only after that does a given domain format the value, ahead of the type
// rules. Doubles keep up to 15 significant digits, date-times use a fixed dd/MM/yyyy HH:mm:ss
// pattern, dates use the locale's short format, and anything else uses its QVariant text.
QString TdlgDBErro::ExibirValor(const std::optional<QVariant>& value, const TNDBDicDomain* dominio) {
  if (!value || !value->isValid())
    return QStringLiteral("<UNASSIGNED>");
  if (value->isNull())
    return QStringLiteral("<NULL>");
  if (dominio)
    return dominio->text(*value, true);
  const QLocale loc;
  switch (value->typeId()) {
  case QMetaType::Double:
    return loc.toString(value->toDouble(), 'g', 15);
  case QMetaType::QDateTime:
    return loc.toString(value->toDateTime(), QStringLiteral("dd/MM/yyyy HH:mm:ss"));
  case QMetaType::QDate:
    return loc.toString(value->toDate(), QLocale::ShortFormat);
  default:
    return value->toString();
  }
}

QString TdlgDBErro::TraduzirMensagem(const QString& errorMessage) {
  struct Traducao {
    QRegularExpression de;
    QString para;
  };
  // Built once, on the first call. Each pattern is anchored with ^ and $, so it must match the
  // whole trimmed piece, and the first pattern in list order that matches wins.
  static const std::vector<Traducao> kTraducoes = [] {
    const auto t = [](const char* de, const char* para) {
      return Traducao{QRegularExpression(QString::fromUtf8(de), QRegularExpression::CaseInsensitiveOption),
                      QString::fromUtf8(para)};
    };
    return std::vector<Traducao>{
        t(R"(^violation of FOREIGN KEY constraint (".*") on table (".*")$)",
          "Violação da chave estrangeira {1} na tabela {2}"),
        t(R"(^violation of PRIMARY or UNIQUE KEY constraint (".*") on table (".*")$)",
          "Violação da chave primária ou única {1} na tabela {2}"),
        t(R"(^Foreign key references are present for the record$)",
          "Há registros que fazem referência a este registro"),
        t(R"(^Foreign key reference target does not exist$)", "O registro referenciado não existe"),
        t(R"(^Problematic key value is (.*)$)", "Valor da chave: {1}"),
        t(R"(^attempt to store duplicate value \(visible to active transactions\) in unique index (".*")$)",
          "Tentativa de gravar um valor repetido no índice único {1}"),
        t(R"(^validation error for column (.*), value (".*")$)",
          "Erro de validação na coluna {1}, valor {2}"),
        t(R"(^Operation violates CHECK constraint (\S+) on view or table (\S+)$)",
          "A operação viola a restrição {1} da tabela {2}"),
        t(R"(^lock conflict on no wait transaction$)",
          "Conflito de bloqueio: o registro está em uso por outra transação"),
        t(R"(^deadlock$)", "Impasse entre transações (deadlock)"),
        t(R"(^update conflicts with concurrent update$)",
          "A alteração conflita com outra alteração simultânea"),
        t(R"(^concurrent transaction number is (\d+)$)", "Número da transação concorrente: {1}"),
        t(R"(^Unable to (execute|prepare) (query|statement)$)", "Não foi possível executar o comando"),
        t(R"(^Unable to commit transaction$)", "Não foi possível confirmar a transação"),
    };
  }();
  // The engine's lines come one per line, or joined by " - " in one.
  const auto traduzir = [](const QString& trecho) {
    // Matching uses the trimmed piece, but an unmatched piece comes back untrimmed, so the join
    // keeps its spacing.
    const QString limpo = trecho.trimmed();
    for (const Traducao& t : kTraducoes) {
      const QRegularExpressionMatch m = t.de.match(limpo);
      if (!m.hasMatch())
        continue;
      QString r = t.para;
      // Replacing from the highest group down keeps {1} from taking the start of {10}. Example:
      // "Problematic key value is 42" gives "Valor da chave: 42".
      for (int i = m.lastCapturedIndex(); i >= 1; --i)
        r.replace(QStringLiteral("{%1}").arg(i), m.captured(i));
      return r;
    }
    return trecho;
  };
  // Example: "deadlock - Unable to commit transaction" becomes "Impasse entre transações
  // (deadlock) - Não foi possível confirmar a transação", and every line and piece keeps its
  // place.
  QStringList linhas = errorMessage.split(QLatin1Char('\n'));
  for (QString& linha : linhas) {
    QStringList trechos = linha.split(QLatin1String(" - "));
    for (QString& t : trechos)
      t = traduzir(t);
    linha = trechos.join(QLatin1String(" - "));
  }
  return linhas.join(QLatin1Char('\n'));
}

void TdlgDBErro::Preparar(const TNDelta& dataSet, const QString& errorMessage, const TNDBDic* dic,
                          UpdateKind kind, const QString& complemento) {
  setWindowTitle(Titulo(kind));
  memoMsg->setPlainText(TraduzirMensagem(errorMessage));
  // A null dictionary falls back to the general text, and a non-empty complemento goes on its own
  // line below.
  const QString dicMsg = dic ? dic->GetErrMsg(errorMessage, kind) : MensagemGeral();
  memoDicMsg->setPlainText(complemento.isEmpty() ? dicMsg : dicMsg + QLatin1Char('\n') + complemento);
  PreencherDados(dataSet);
}

// Rebuilds the grid from scratch, with one row per visible field in field order. Hidden fields are
// skipped, so grid rows do not match field indexes. Key fields get a leading '#', so a key
// labelled Código shows as #Código.
void TdlgDBErro::PreencherDados(const TNDelta& dataSet) {
  grdDados->setRowCount(0);
  for (int i = 0; i < dataSet.FieldCount(); ++i) {
    const TNDeltaField& f = dataSet.Fields(i);
    if (!f.visible)
      continue;
    const int r = grdDados->rowCount();
    grdDados->insertRow(r);
    const QString name = (f.providerFlags & pfInKey ? QStringLiteral("#") : QString()) + f.label;
    grdDados->setItem(r, 0, new QTableWidgetItem(name));
    grdDados->setItem(r, 1, new QTableWidgetItem(ExibirValor(f.oldValue, f.dominio)));
    grdDados->setItem(r, 2, new QTableWidgetItem(ExibirValor(f.newValue, f.dominio)));
  }
}

// isHidden reports the panel's own state even while the dialog is off screen, where isVisible
// would always be false.
bool TdlgDBErro::detalhesVisiveis() const {
  return !pnlDet->isHidden();
}

void TdlgDBErro::MostrarDetalhes(bool show) {
  pnlDet->setVisible(show);
  bevel->setVisible(show);
  // Example: opening gives 600×450, and on a screen 1080 pixels high the top moves to (1080 - 450)
  // / 2 = 315 while x stays.
  const int h = show ? kAlturaAberta : kAlturaFechada;
  setFixedSize(kLargura, h);
  const QScreen* s = screen();
  // Without a screen the height falls back to h, which puts the top at 0.
  const int screenHeight = s ? s->geometry().height() : h;
  move(x(), (screenHeight - h) / 2);
}

// An empty cell shows an empty message. A prompter given through setPrompter is used in place of
// the message box.
void TdlgDBErro::mostrarCelula(int row, int column) {
  const QTableWidgetItem* item = grdDados->item(row, column);
  const QString text = item ? item->text() : QString();
  if (m_prompter)
    m_prompter->information(text);
  else
    QMessageBox::information(this, windowTitle(), text);
}

void TdlgDBErro::exb(const TNDelta& dataSet, const QString& errorMessage, const TNDBDic* dic, UpdateKind kind,
                     Prompter* prompter, QWidget* parent, const QString& complemento) {
  // QPointer turns null if the parent deletes the dialog during exec, and the final delete then
  // does nothing. WA_DeleteOnClose is off so that closing alone never frees the dialog.
  QPointer<TdlgDBErro> dlg = new TdlgDBErro(parent);
  dlg->setAttribute(Qt::WA_DeleteOnClose, false);
  dlg->setPrompter(prompter);
  dlg->Preparar(dataSet, errorMessage, dic, kind, complemento);
  dlg->exec();
  delete dlg.data();
}

} // namespace qv
