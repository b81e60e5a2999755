#pragma once

#include "exports/PlanilhaSolucoesCliente.h"

#include <QList>
#include <QString>
#include <functional>

class QWidget;

namespace qv {

class TNContexto;

// The client solution sheet from the main window: the client and solution choice, the
// file, the sheet in the standard or the Osvik layout, and the offer to open it.
class TdtmRptCliForm {
public:
  static constexpr const char* kCaption = "Planilha de Soluções do Cliente";
  static constexpr const char* kCaptionOsvik = "Planilha Osvik de Soluções do Cliente";

  // `dirUsuario` is where the save dialog starts; `cotDolar` the settings' dollar rate.
  TdtmRptCliForm(const TNContexto& ctx, QString dirUsuario, double cotDolar, QWidget* parent = nullptr);

  // How the written file is opened when the user asks (the desktop's program by default).
  std::function<void(const QString&)> abrirArquivo;

  // The whole export in one layout; false when the user stopped it before writing.
  bool Exb() const { return exb(PlanilhaSolucoesCliente::Layout::Padrao); }
  bool Exb_Osvik() const { return exb(PlanilhaSolucoesCliente::Layout::Osvik); }
  // Asks for the file and writes the sheet of the given solutions.
  bool ExportExcel(int cliId, const QString& cliNome, const QList<int>& ids) const {
    return exportar(PlanilhaSolucoesCliente::Layout::Padrao, cliId, cliNome, ids);
  }
  bool ExportExcel_Osvik(int cliId, const QString& cliNome, const QList<int>& ids) const {
    return exportar(PlanilhaSolucoesCliente::Layout::Osvik, cliId, cliNome, ids);
  }

private:
  bool exb(PlanilhaSolucoesCliente::Layout layout) const;
  bool exportar(PlanilhaSolucoesCliente::Layout layout, int cliId, const QString& cliNome,
                const QList<int>& ids) const;

  const TNContexto& m_ctx;
  QString m_dirUsuario;
  double m_cotDolar;
  QWidget* m_parent;
};

} // namespace qv
