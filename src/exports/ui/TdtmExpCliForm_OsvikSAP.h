#pragma once

#include <QString>
#include <functional>

class QWidget;

namespace qv {

class TNContexto;

// The export of a client's solutions as the Osvik SAP technical list: the choice, the
// checks, the file and the offer to open it.
class TdtmExpCliForm_OsvikSAP {
public:
  static constexpr const char* kInconformidades =
      "Os dados selecionados tem inconformidades. Corrija as inconformidades e tente novamente.";

  // `sapDir` is the folder the save dialog starts in (the setting SAP_Dir).
  TdtmExpCliForm_OsvikSAP(const TNContexto& ctx, QString sapDir, QWidget* parent = nullptr);

  // How the written file is opened when the user asks (the desktop's program by default).
  std::function<void(const QString&)> abrirArquivo;

  // Runs the whole export; false when it stopped before writing.
  bool Exb() const;

private:
  const TNContexto& m_ctx;
  QString m_sapDir;
  QWidget* m_parent;
};

} // namespace qv
