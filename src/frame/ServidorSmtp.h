#pragma once

#include <QString>

namespace qv {

class Settings;

// Where and as whom mail is sent.
struct ServidorSmtp {
  QString host;
  int porta = 25;
  QString usuario;
  QString senha;
  // Certificates to trust instead of the system's (a server with a private authority).
  QString certificadosCA;
  // The login goes only over TLS unless this allows it in the clear.
  bool permitirSenhaSemTls = false;

  static ServidorSmtp de(const Settings& settings);
  // Port 465 speaks TLS from the first byte; every other port starts in clear text and
  // switches to TLS whenever the server offers it (with a login, it must offer it).
  QString url() const;
};

} // namespace qv
