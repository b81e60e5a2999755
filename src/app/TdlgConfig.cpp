/*
 * Builds the three-page settings dialog. It copies a Settings object into its controls and writes
 * them back only when the dialog is accepted. Exb is the entry point: it builds the dialog, picks
 * the first page, runs it modally, and on OK calls GuardarControles and then Settings::Salvar.
 * `m_cotLida` and `m_cotVista` let GuardarControles leave a stored dollar rate untouched when the
 * user has not changed it.
 */
#include "app/TdlgConfig.h"

#include "frame/Settings.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QStyle>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <cmath>

namespace qv {

namespace {

// A line edit with an object name; the names let the settings be found by name.
QLineEdit* edit(QWidget* parent, const char* name) {
  auto* e = new QLineEdit(parent);
  e->setObjectName(QLatin1String(name));
  return e;
}

// Every form page right-aligns its labels and lets fields grow to the available width.
QFormLayout* form(QWidget* parent) {
  auto* f = new QFormLayout(parent);
  f->setFieldGrowthPolicy(QFormLayout::ExpandingFieldsGrow);
  f->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
  return f;
}

// Labels of the two mail groups share one width, so their boxes line up.
void alinharRotulos(const QList<QWidget*>& fields) {
  // The fields must already be rows of a QFormLayout that is the layout of their parent widget.
  // Any field for which that fails is skipped.
  QList<QWidget*> labels;
  int width = 0;
  for (QWidget* field : fields) {
    auto* form = qobject_cast<QFormLayout*>(field->parentWidget()->layout());
    if (QWidget* label = form ? form->labelForField(field) : nullptr) {
      labels << label;
      // The widest label sets the width. For example, labels of 90, 140 and 70 pixels all become
      // at least 140 pixels wide.
      width = std::max(width, label->sizeHint().width());
    }
  }
  for (QWidget* label : labels) {
    label->setMinimumWidth(width);
    if (auto* l = qobject_cast<QLabel*>(label))
      l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  }
}

} // namespace

TdlgConfig::TdlgConfig(Settings& settings, QWidget* parent) : QDialog(parent), m_settings(settings) {
  setObjectName(QStringLiteral("dlgConfig"));
  setWindowTitle(QStringLiteral("Configurações"));
  m_pages = new QTabWidget(this);
  m_pages->setObjectName(QStringLiteral("pgc"));
  m_pages->setDocumentMode(true);
  // The tab order sets the indexes used elsewhere: 0 for mail, 1 for the rate and 2 for the ERP
  // folder.
  m_pages->addTab(criarPgMail(), QStringLiteral("Envio"));
  m_pages->addTab(criarPgIndFin(), QStringLiteral("Índices Financeiros"));
  m_pages->addTab(criarPgSAP(), QStringLiteral("Integração SAP"));
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  buttons->setObjectName(QStringLiteral("buttons"));
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  auto* layout = new QVBoxLayout(this);
  // Connected after the tabs exist, so it remembers whether page 1 was ever current. Exb switching
  // to the rate page counts too, because that switch emits currentChanged. Opening on the mail
  // page does not.
  connect(m_pages, &QTabWidget::currentChanged, this, [this](int i) { m_cotVista = m_cotVista || i == 1; });
  layout->addWidget(m_pages);
  layout->addWidget(buttons);
  // Controls are filled before the labels are aligned and the size is fixed, so the layout
  // measures them with their real contents.
  CarregarControles();
  // A fixed dialog: as large as its contents need, never resized by the user.
  m_pages->setMinimumWidth(520);
  // Runs after both mail groups have their rows, since labelForField finds nothing before a row is
  // added.
  alinharRotulos({m_host, m_port, m_user, m_password, m_fromName, m_fromAddress});
  layout->setSizeConstraint(QLayout::SetFixedSize);
}

QWidget* TdlgConfig::criarPgMail() {
  auto* page = new QWidget(this);
  page->setObjectName(QStringLiteral("pgMail"));
  auto* servidor = new QGroupBox(QStringLiteral("Servidor de envio (SMTP)"), page);
  auto* fs = form(servidor);
  m_host = edit(servidor, "edtSMTP_Host");
  m_port = edit(servidor, "edtSMTP_Port");
  m_port->setMaximumWidth(80);
  m_user = edit(servidor, "edtSMTP_UserId");
  m_password = edit(servidor, "edtSMTP_Password");
  m_password->setEchoMode(QLineEdit::Password);
  m_password->setStyleSheet(QStringLiteral("lineedit-password-character: 42"));
  fs->addRow(QStringLiteral("Endereço do Servidor:"), m_host);
  fs->addRow(QStringLiteral("Porta:"), m_port);
  fs->addRow(QStringLiteral("Usuário:"), m_user);
  fs->addRow(QStringLiteral("Senha:"), m_password);
  m_senhaSemTls = new QCheckBox(QStringLiteral("Permitir enviar a senha sem criptografia"), servidor);
  m_senhaSemTls->setObjectName(QStringLiteral("chkSMTP_PermitirSenhaSemTLS"));
  // A warning shown under the checkbox; setWordWrap below keeps the long sentence inside the
  // form's width.
  auto* aviso = new QLabel(QStringLiteral("Atenção: marcada, se o servidor não oferecer conexão criptografada "
                                          "o usuário e a senha trafegam pela rede em texto claro, e qualquer um "
                                          "no caminho pode lê-los."),
                           servidor);
  aviso->setObjectName(QStringLiteral("lblSMTP_AvisoSenhaSemTLS"));
  aviso->setWordWrap(true);
  auto* semTls = new QVBoxLayout;
  semTls->addWidget(m_senhaSemTls);
  semTls->addWidget(aviso);
  // An empty label keeps the checkbox and its warning in the field column, under the other boxes.
  fs->addRow(QString(), semTls);
  auto* pessoal = new QGroupBox(QStringLiteral("Minhas Informações Pessoais"), page);
  auto* fp = form(pessoal);
  m_fromName = edit(pessoal, "edtSMTP_FromName");
  m_fromAddress = edit(pessoal, "edtSMTP_FromAddress");
  fp->addRow(QStringLiteral("Meu Nome:"), m_fromName);
  fp->addRow(QStringLiteral("Meu E-Mail:"), m_fromAddress);
  auto* layout = new QVBoxLayout(page);
  layout->addWidget(servidor);
  layout->addWidget(pessoal);
  layout->addStretch();
  return page;
}

QWidget* TdlgConfig::criarPgIndFin() {
  auto* page = new QWidget(this);
  page->setObjectName(QStringLiteral("pgIndFin"));
  m_cotDolar = new QDoubleSpinBox(page);
  m_cotDolar->setObjectName(QStringLiteral("edtCotDolar"));
  m_cotDolar->setDecimals(2);
  // The range and two decimals here are what GuardarControles compares against when it decides
  // whether the rate was changed.
  m_cotDolar->setRange(kCotMin, kCotMax);
  m_cotDolar->setSingleStep(0.01);
  m_cotDolar->setPrefix(QStringLiteral("R$ "));
  m_cotDolar->setAlignment(Qt::AlignRight);
  m_cotDolar->setMinimumWidth(120);
  auto* f = form(page);
  // This page alone keeps the spin box at its hinted size instead of stretching it across the
  // dialog.
  f->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
  f->addRow(QStringLiteral("Cotação do Dolar:"), m_cotDolar);
  return page;
}

QWidget* TdlgConfig::criarPgSAP() {
  auto* page = new QWidget(this);
  page->setObjectName(QStringLiteral("pgSAP"));
  m_sapDir = edit(page, "edtSAP_Dir");
  m_sapDir->setMinimumWidth(300);
  auto* browse = new QToolButton(page);
  browse->setObjectName(QStringLiteral("btnSAP_Dir"));
  browse->setText(QStringLiteral("..."));
  browse->setIcon(style()->standardIcon(QStyle::SP_DirOpenIcon));
  browse->setToolTip(QStringLiteral("Selecione a pasta dos arquivos de integração do SAP"));
  connect(browse, &QToolButton::clicked, this, &TdlgConfig::escolherPastaSAP);
  auto* row = new QHBoxLayout;
  row->addWidget(m_sapDir);
  row->addWidget(browse);
  auto* f = form(page);
  f->addRow(QStringLiteral("Pasta de Integração SAP:"), row);
  return page;
}

void TdlgConfig::escolherPastaSAP() {
  // Opens in the folder already typed, if any.
  const QString dir = QFileDialog::getExistingDirectory(
      this, QStringLiteral("Selecione a pasta dos arquivos de integração do SAP"), m_sapDir->text());
  // A cancelled chooser returns an empty string, and the typed path is then kept.
  if (!dir.isEmpty())
    m_sapDir->setText(dir);
}

void TdlgConfig::CarregarControles() {
  // The stored value is kept before the spin box rounds it to two decimals and clamps it to the
  // range.
  m_cotLida = m_settings.CotDolar;
  m_cotDolar->setValue(m_settings.CotDolar);
  m_host->setText(m_settings.Smtp_Host);
  m_port->setText(QString::number(m_settings.Smtp_Port));
  m_user->setText(m_settings.Smtp_UserId);
  m_password->setText(m_settings.Smtp_Password);
  m_senhaSemTls->setChecked(m_settings.Smtp_PermitirSenhaSemTLS);
  m_fromName->setText(m_settings.Smtp_FromName);
  m_fromAddress->setText(m_settings.Smtp_FromAddress);
  m_sapDir->setText(m_settings.SAP_Dir);
  // A long path shows from its start rather than its end.
  m_sapDir->setCursorPosition(0);
}

// Writes every control back into m_settings and saves nothing by itself; Exb calls
// Settings::Salvar afterwards.
void TdlgConfig::GuardarControles() {
  // The box shows two decimals: a rate with more keeps its value unless the user changed it.
  const double shown = std::round(m_cotLida * 100.0) / 100.0;
  // A rate not set yet becomes the user's once its page was confirmed, even unchanged.
  if (std::abs(m_cotDolar->value() - shown) > 1e-9 || m_cotLida < kCotMin || m_cotLida > kCotMax ||
      (m_cotVista && !m_settings.cotDolarDefinida()))
    m_settings.definirCotDolar(m_cotDolar->value());
  m_settings.Smtp_Host = m_host->text();
  m_settings.Smtp_Port = Settings::parsePort(m_port->text());
  m_settings.Smtp_UserId = m_user->text();
  m_settings.Smtp_Password = m_password->text();
  m_settings.Smtp_PermitirSenhaSemTLS = m_senhaSemTls->isChecked();
  m_settings.Smtp_FromName = m_fromName->text();
  m_settings.Smtp_FromAddress = m_fromAddress->text();
  m_settings.SAP_Dir = m_sapDir->text();
}

bool TdlgConfig::Exb(Settings& settings, TPagConfig pagina, QWidget* parent) {
  // The QPointer becomes null if the dialog is destroyed while exec runs, for instance with its
  // parent. The code checks it before reading the controls.
  QPointer<TdlgConfig> dlg = new TdlgConfig(settings, parent);
  dlg->setAttribute(Qt::WA_DeleteOnClose, false);
  // Any page other than the rate page opens on the mail tab.
  dlg->m_pages->setCurrentIndex(pagina == TPagConfig::pgcfgIndFin ? 1 : 0);
  const int result = dlg->exec();
  bool confirmed = false;
  if (dlg && result == QDialog::Accepted) {
    dlg->GuardarControles();
    confirmed = true;
  }
  // The dialog is gone before Salvar runs; Salvar only works on the Settings that GuardarControles
  // filled.
  delete dlg.data();
  if (confirmed)
    settings.Salvar();
  return confirmed;
}

} // namespace qv
