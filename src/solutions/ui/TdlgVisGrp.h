#pragma once

#include "framework/TNContexto.h"

#include <QDialog>
#include <QPointer>
#include <functional>

class QChart;
class QToolBar;

namespace qv {

class TframeGrafico;

// "Visualização do Gráfico": one result chart with print, save as picture and mail.
class TdlgVisGrp : public QDialog, public TNComContexto {
  Q_OBJECT
public:
  // `dirTemp` holds the picture that is mailed; without `enviarArquivo` the mail button
  // stays hidden.
  TdlgVisGrp(const TNContexto& ctx, QString dirTemp, std::function<void(const QString&)> enviarArquivo,
             QWidget* parent = nullptr);

  QString GrpNome;
  QChart* Chart = nullptr; // the chart of the frame shown, not owned; empty when none

  // Puts the frame in the chart area and shows it modally, maximised.
  void VisGrp(TframeGrafico* frameGrp, const QString& grpNome);
  // The frame's chart is in place without showing the window (what VisGrp does first).
  void Colocar(TframeGrafico* frameGrp, const QString& grpNome);

  void Imprimir();
  void Salvar();
  void EnviarPorEmail();
  // The picture the mail carries.
  QString arquivoEmail() const;

  QToolBar* barra;

private:
  QString m_dirTemp;
  std::function<void(const QString&)> m_enviarArquivo;
  QPointer<TframeGrafico> m_frame;
};

} // namespace qv
