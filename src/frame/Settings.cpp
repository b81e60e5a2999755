#include "frame/Settings.h"

#include "data/EUserException.h"
#include "frame/CofreSenhas.h"

#include <QFile>
#include <QLocale>
#include <QMetaType>
#include <QSettings>
#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>

namespace qv {

namespace {

const char* const kDefaultUser = "SYSDBA";
// The engine's administrator password of the shipped databases; a setting may replace it.
const char* const kDefaultPassword = "pinecloud";

bool ehSha256Hex(const QByteArray& text) {
  if (text.size() != 64)
    return false;
  return std::all_of(text.begin(), text.end(),
                     [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); });
}

QString readText(QSettings& s, const char* key, const QString& def) {
  const QVariant v = s.value(QLatin1String(key), def);
  // An unquoted "5,2" comes back from the ini reader as the list {"5", "2"}.
  if (v.typeId() == QMetaType::QStringList)
    return v.toStringList().join(QLatin1Char(','));
  return v.toString();
}

} // namespace

Settings::Settings(QString arqIni, QString dirUsuario, QString defaultDatabase)
    : SAP_Dir(dirUsuario), m_arqIni(std::move(arqIni)), m_dirUsuario(std::move(dirUsuario)),
      m_defaultDatabase(std::move(defaultDatabase)) {}

double Settings::parseReal(const QString& text, double fallback) {
  // Group separators are refused, so "5,2" is never read as 52 and "5.2" never as 52
  // under a locale that groups with a point.
  const QString t = text.trimmed();
  bool ok = false;
  for (QLocale l : {QLocale(), QLocale::c()}) {
    l.setNumberOptions(QLocale::RejectGroupSeparator);
    const double v = l.toDouble(t, &ok);
    if (ok)
      return v;
  }
  // A comma decimal written under a locale that uses a point.
  QLocale c = QLocale::c();
  c.setNumberOptions(QLocale::RejectGroupSeparator);
  const double v = c.toDouble(QString(t).replace(QLatin1Char(','), QLatin1Char('.')), &ok);
  return ok ? v : fallback;
}

QString Settings::formatReal(double value) {
  return QLocale().toString(value, 'g', 15);
}

int Settings::parsePort(const QString& text) {
  bool ok = false;
  const int v = text.trimmed().toInt(&ok);
  return ok ? v : 25;
}

// One entry per settings file, so that two homes (or tests) never share a password.
QString Settings::chaveSenhaSmtp() const {
  return QStringLiteral("smtp:") + m_arqIni;
}

void Settings::lerCotDolar(const std::optional<QString>& texto) {
  CotDolar = kCotDolarPadrao;
  m_cotDolarInvalida = false;
  m_cotDolarDefinida = false;
  if (!texto)
    return;
  const double v = parseReal(*texto, std::numeric_limits<double>::quiet_NaN());
  if (std::isfinite(v) && v >= kCotDolarMin && v <= kCotDolarMax) {
    CotDolar = v;
    m_cotDolarDefinida = true;
    return;
  }
  m_cotDolarInvalida = true;
  m_avisos << QStringLiteral("A cotação do dólar do arquivo de configurações (\"%1\") não é válida: use um "
                             "valor entre 0,01 e 10 em Configurações. Até lá vale %2 e as soluções "
                             "mantêm a sua própria cotação.")
                  .arg(*texto, QLocale().toString(kCotDolarPadrao, 'f', 4));
}

void Settings::lerPermitirSenhaSemTLS(const QString& texto) {
  const QString t = texto.trimmed().toLower();
  Smtp_PermitirSenhaSemTLS = t == u"true" || t == u"1" || t == u"sim";
  // Anything unclear keeps the password off a connection without encryption.
  if (!Smtp_PermitirSenhaSemTLS && t != u"false" && t != u"0" && t != u"não" && t != u"nao" && !t.isEmpty())
    m_avisos << QStringLiteral("A opção Smtp_PermitirSenhaSemTLS do arquivo de configurações (\"%1\") não é "
                               "válida: use true ou false. Até lá a senha do e-mail só é enviada por conexão "
                               "criptografada.")
                    .arg(texto);
}

void Settings::Ler() {
  QSettings s(m_arqIni, QSettings::IniFormat);
  m_avisos.clear();
  s.beginGroup("Geral");
  lerCotDolar(s.contains("CotDolar") ? std::optional(readText(s, "CotDolar", {})) : std::nullopt);
  s.endGroup();
  s.beginGroup("Otimizacao");
  TempoLimite = kTempoLimitePadrao;
  if (s.contains("TempoLimite")) {
    bool ok = false;
    const QString texto = readText(s, "TempoLimite", {});
    const int v = texto.trimmed().toInt(&ok);
    if (ok && v >= 1 && v <= 86400)
      TempoLimite = v;
    else
      m_avisos << QStringLiteral("O tempo limite das otimizações com números inteiros (\"%1\") não é válido: "
                                 "use segundos entre 1 e 86400. Até lá valem %2 s.")
                      .arg(texto)
                      .arg(kTempoLimitePadrao);
  }
  s.endGroup();
  s.beginGroup("Smtp");
  Smtp_FromName = readText(s, "Smtp_FromName", {});
  Smtp_FromAddress = readText(s, "Smtp_FromAddress", {});
  Smtp_Host = readText(s, "Smtp_Host", {});
  Smtp_Port = parsePort(readText(s, "Smtp_Port", "25"));
  Smtp_UserId = readText(s, "Smtp_UserId", {});
  // The keyring's copy wins; a password still in the file (older versions, or no
  // keyring) is read from it.
  const QString noArquivo = readText(s, "Smtp_Password", {});
  Smtp_Password = CofreSenhas::ler(chaveSenhaSmtp()).value_or(noArquivo);
  lerPermitirSenhaSemTLS(readText(s, "Smtp_PermitirSenhaSemTLS", QStringLiteral("false")));
  s.endGroup();
  s.beginGroup("SAP");
  SAP_Dir = readText(s, "SAP_Dir", m_dirUsuario);
  s.endGroup();
}

void Settings::Salvar() const {
  if (!QFile::exists(m_arqIni)) {
    // Create it private before the password is written into it.
    QFile f(m_arqIni);
    if (f.open(QIODevice::WriteOnly))
      f.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
  }
  {
    QSettings s(m_arqIni, QSettings::IniFormat);
    // A rate nobody set stays out of the file, so that it still reads as not set.
    if (cotDolarDefinida()) {
      s.beginGroup("Geral");
      s.setValue("CotDolar", formatReal(CotDolar));
      s.endGroup();
    }
    s.beginGroup("Otimizacao");
    s.setValue("TempoLimite", TempoLimite);
    s.endGroup();
    s.beginGroup("Smtp");
    s.setValue("Smtp_FromName", Smtp_FromName);
    s.setValue("Smtp_FromAddress", Smtp_FromAddress);
    s.setValue("Smtp_Host", Smtp_Host);
    s.setValue("Smtp_Port", Smtp_Port);
    s.setValue("Smtp_UserId", Smtp_UserId);
    s.setValue("Smtp_PermitirSenhaSemTLS", Smtp_PermitirSenhaSemTLS);
    // With a keyring running the password lives there and leaves the file; without one
    // the file, readable by its owner only, keeps it.
    if (CofreSenhas::gravar(chaveSenhaSmtp(), Smtp_Password))
      s.remove("Smtp_Password");
    else
      s.setValue("Smtp_Password", Smtp_Password);
    s.endGroup();
    s.beginGroup("SAP");
    s.setValue("SAP_Dir", SAP_Dir);
    s.endGroup();
    s.sync();
    if (s.status() != QSettings::NoError)
      throw EUserException(
          QStringLiteral("Não foi possível gravar o arquivo de configurações \"%1\".").arg(m_arqIni));
  }
  QFile::setPermissions(m_arqIni, QFile::ReadOwner | QFile::WriteOwner);
}

bool Settings::SmtpOk() const {
  return !Smtp_FromAddress.isEmpty() && !Smtp_Host.isEmpty() && !Smtp_UserId.isEmpty();
}

QString Settings::databaseReference() const {
  if (!m_databaseOverride.isEmpty())
    return m_databaseOverride;
  QSettings s(m_arqIni, QSettings::IniFormat);
  return s.value("QuorVane/Database", m_defaultDatabase).toString();
}

QString Settings::databaseUser() const {
  QSettings s(m_arqIni, QSettings::IniFormat);
  return s.value("QuorVane/User_Name", QString::fromLatin1(kDefaultUser)).toString();
}

QString Settings::databasePassword() const {
  QSettings s(m_arqIni, QSettings::IniFormat);
  return s.value("QuorVane/Password", QString::fromLatin1(kDefaultPassword)).toString();
}

QByteArray Settings::chavePlanilha() const {
  QSettings s(m_arqIni, QSettings::IniFormat);
  const QByteArray chave = s.value("QuorVane/ChavePlanilha").toString().trimmed().toLatin1().toLower();
  return ehSha256Hex(chave) ? chave : QByteArray(kChavePlanilhaPadrao);
}

} // namespace qv
