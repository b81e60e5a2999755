#pragma once

#include "frame/Folders.h"
#include "reports/Paginas.h"
#include "reports/Relatorio.h"

#include <QDialog>
#include <QPointer>

class QLineEdit;
class QPrintPreviewWidget;
class QPrinter;
class QStatusBar;
class QAction;

namespace qv {

class Prompter;

// The preview of a report: pages one after another, zoom modes, page navigation,
// printing, saving in ten formats and mail.
class TNdlgVisRpt : public QDialog {
  Q_OBJECT
public:
  // Where saving starts and where the mailed PDF is written.
  struct Pastas {
    QString exportar;
    QString temp;
    // The user's folder for saving, the program's temporary folder for mail.
    static Pastas de(const Folders& f) { return {f.dirUsuario, f.dirTemp}; }
  };

  TNdlgVisRpt(RelatorioPaginado rpt, QString Nome, Prompter& prompter, Pastas pastas,
              QWidget* parent = nullptr);

  // Lays the report out and shows it modally; Nome is the default file name.
  static void exb(const Relatorio& rpt, const QString& Nome, const QString& ajuda, Prompter& prompter,
                  const Pastas& pastas, QWidget* parent = nullptr);
  static void exb_pasta(const Relatorio& rpt, const QString& Nome, const QString& ajuda, const QString& Pasta,
                        Prompter& prompter, const Pastas& pastas, QWidget* parent = nullptr);

  const QString& Nome() const { return m_nome; }
  QString Pasta;
  const RelatorioPaginado& rpt() const { return m_rpt; }

  QPrintPreviewWidget* preview() const { return m_preview; }
  QLineEdit* caixaZoom() const { return m_zoom; }
  QLineEdit* caixaPagina() const { return m_pagina; }
  QAction* acao(const QString& texto) const;
  QString textoStatus() const;

  void Imprimir();
  void Salvar();
  void EnviarPorEmail();

protected:
  void showEvent(QShowEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;

private:
  void montarBarra();
  void desenhar(QPrinter* printer);
  void irParaOTopo();
  void irPara(int pagina);
  void mostrarZoom();
  void mostrarPagina();
  void aplicarZoom();
  void irParaPagina();

  RelatorioPaginado m_rpt;
  QString m_nome;
  Prompter& m_prompter;
  Pastas m_pastas;
  QPrintPreviewWidget* m_preview = nullptr;
  QLineEdit* m_zoom = nullptr;
  QLineEdit* m_pagina = nullptr;
  QStatusBar* m_status = nullptr;
  // The view keeps the first page's top until the user moves through the report.
  bool m_noTopo = true;
  bool m_seguindoTopo = false;
  QList<QAction*> m_acoes;
};

} // namespace qv
