#pragma once

#include <QString>
#include <vector>

namespace qv {

// One export format of a report: its description, extension and the device that writes it.
struct TRecTipoArq {
  enum class Device { PDF, DOC, XLSReport, XLSData, GIF, JPEG, PNG, BMP, TextFile, ReportTextFile };
  QString texto;
  QString ext;
  Device DeviceType;

  // "Documento Adobe Acrobat (*.pdf)|*.pdf"
  QString AsFilter() const;
  // The same for a Qt file dialog: "Documento Adobe Acrobat (*.pdf)"
  QString filtroQt() const;

  // The ten formats, in the order of the save dialog.
  static const std::vector<TRecTipoArq>& formatos();
  // The ten filters joined with "|".
  static QString filtro();
  // The filters for a Qt file dialog, joined with ";;".
  static QString filtroQtCompleto();
  // The format of a filter entry counted from 1 when the path has its extension or
  // none; otherwise the first format with the path's extension (case ignored); null
  // when neither tells one.
  static const TRecTipoArq* escolher(int indiceFiltro, const QString& caminho);
};

} // namespace qv
