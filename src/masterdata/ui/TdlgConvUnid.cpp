/*
 * Shows the table of a ConversorUnidades that the dialog owns in a grid, where the user types a
 * value and reads the converted one in the same row. Edits the model refuses are reported through
 * the context's prompter. Exb runs the dialog modally and returns the current row's result only
 * when "Copiar resultado" accepted it; "Fechar" rejects the dialog and yields a null QVariant.
 */
#include "masterdata/ui/TdlgConvUnid.h"

#include "data/EUserException.h"
#include "data/Prompter.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QVBoxLayout>

namespace qv {

TdlgConvUnid::TdlgConvUnid(const TNContexto& ctx, bool copiar, QWidget* parent)
    : QDialog(parent), TNComContexto(ctx), m_conv(std::make_unique<ConversorUnidades>()) {
  setObjectName(QStringLiteral("dlgConvUnid"));
  setWindowTitle(QStringLiteral("Conversor de Unidades"));
  grdConv = new TNDBGrid(this);
  grdConv->setObjectName(QStringLiteral("grdConv"));
  // Header clicks do not sort, so the rows stay in the converter's order.
  grdConv->setSortOnTitleClick(false);
  m_model = new TNDataSetModel(m_conv->cds(), grdConv);
  m_model->setColumnOrder({"Origem_Nome", "Origem_Valor", "Dest_Nome", "Dest_Valor"});
  grdConv->setDataSetModel(m_model);
  grdConv->verticalHeader()->hide();
  grdConv->setReadOnlyGreys(true);
  grdConv->horizontalHeader()->setStretchLastSection(true);
  // The first three columns get a fixed width and the fourth column stretches.
  for (int c = 0; c < 3; ++c)
    grdConv->setColumnWidth(c, 105);
  connect(m_model, &TNDataSetModel::editRefused, this,
          [this](const QString& message) { contexto().prompter().error(message); });

  btnCopiar = new QPushButton(QStringLiteral("Copiar resultado"), this);
  btnCopiar->setObjectName(QStringLiteral("btnCopiar"));
  // The copy button appears only when the caller asked for a result.
  btnCopiar->setVisible(copiar);
  btnCopiar->setAutoDefault(false);
  btnFechar = new QPushButton(QStringLiteral("&Fechar"), this);
  btnFechar->setObjectName(QStringLiteral("btnFechar"));
  btnFechar->setAutoDefault(false);
  connect(btnCopiar, &QPushButton::clicked, this, &TdlgConvUnid::Copiar);
  connect(btnFechar, &QPushButton::clicked, this, &QDialog::reject);

  auto* botoes = new QHBoxLayout;
  botoes->addStretch();
  botoes->addWidget(btnCopiar);
  botoes->addWidget(btnFechar);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(grdConv, 1);
  layout->addLayout(botoes);
  resize(480, 440);
  setMinimumSize(480, 380);
}

TdlgConvUnid::~TdlgConvUnid() {
  // The destructor body runs before m_conv is destroyed, whereas the QDialog base deletes its
  // children only after that. Deleting the grid here removes it and its child model while the
  // table is still alive.
  delete grdConv; // the grid shows the table this dialog owns
}

void TdlgConvUnid::Copiar() {
  // When resultadoAtual refuses, the message is shown and the dialog stays open for another try.
  try {
    m_resultado = m_conv->resultadoAtual();
  } catch (const EUserException& e) {
    contexto().prompter().error(e.message());
    return;
  }
  accept();
}

QVariant TdlgConvUnid::Exb(const TNContexto& ctx, bool btnCopiar, QWidget* parent) {
  TdlgConvUnid dlg(ctx, btnCopiar, parent);
  if (dlg.exec() != QDialog::Accepted)
    return {};
  return dlg.m_resultado;
}

} // namespace qv
