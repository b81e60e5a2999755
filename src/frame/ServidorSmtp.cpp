#include "frame/ServidorSmtp.h"

#include "frame/Settings.h"

namespace qv {

ServidorSmtp ServidorSmtp::de(const Settings& settings) {
  return {settings.Smtp_Host.trimmed(), settings.Smtp_Port, settings.Smtp_UserId, settings.Smtp_Password, {},
          settings.Smtp_PermitirSenhaSemTLS};
}

QString ServidorSmtp::url() const {
  const QString esquema = porta == 465 ? QStringLiteral("smtps") : QStringLiteral("smtp");
  // An IPv6 address goes in brackets, or its colons would read as the port's.
  const QString h = host.contains(u':') ? u'[' + host + u']' : host;
  return QStringLiteral("%1://%2:%3").arg(esquema, h).arg(porta);
}

} // namespace qv
