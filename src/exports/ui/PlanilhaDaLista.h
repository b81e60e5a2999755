#pragma once

#include <QString>
#include <functional>

namespace qv {

class TNdlgLista;

// The list form's spreadsheet button: asks for the file, writes the list's rows with the
// window's caption as title and offers to open the file.
class PlanilhaDaLista {
public:
  // `dirUsuario` is where the save dialog starts.
  explicit PlanilhaDaLista(QString dirUsuario);

  // How the written file is opened when the user asks (the desktop's program by default).
  std::function<void(const QString&)> abrirArquivo;

  // False when the user cancelled the file; failures throw EUserException.
  bool exportar(TNdlgLista& lista) const;

private:
  QString m_dirUsuario;
};

} // namespace qv
