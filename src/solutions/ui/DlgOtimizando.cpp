/*
 * Runs a blocking job on a worker thread. Only when the job outlasts a short wait does it show a
 * modal window with the seconds spent and a cancel button. executar owns the thread, the wait loop
 * and the dialog. A 100 ms timer polls the shared done flag and closes the window. The job's
 * exception is carried back in an exception_ptr and rethrown on the caller's thread after join.
 */
#include "solutions/ui/DlgOtimizando.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <atomic>
#include <exception>
#include <thread>

namespace qv {

namespace {
// Below this a window would only flash.
constexpr int kMostrarAposMs = 400;
} // namespace

DlgOtimizando::DlgOtimizando(QWidget* parent, std::function<void()> cancelar)
    : QDialog(parent), m_cancelar(std::move(cancelar)) {
  setObjectName(QStringLiteral("dlgOtimizando"));
  setWindowTitle(QStringLiteral("Otimizando"));
  setModal(true);
  m_texto = new QLabel(QStringLiteral("Otimizando a solução..."));
  m_texto->setObjectName(QStringLiteral("lblTempo"));
  m_btnCancelar = new QPushButton(QStringLiteral("Cancelar"));
  m_btnCancelar->setObjectName(QStringLiteral("btnCancelar"));
  connect(m_btnCancelar, &QPushButton::clicked, this, &DlgOtimizando::pedirCancelamento);
  auto* botoes = new QHBoxLayout;
  botoes->addStretch();
  botoes->addWidget(m_btnCancelar);
  auto* l = new QVBoxLayout(this);
  l->addWidget(m_texto);
  l->addLayout(botoes);
  setMinimumWidth(320);
}

// The disabled button records that a cancel was already asked, so m_cancelar runs at most once
// however often Esc, the close box or the button fire.
void DlgOtimizando::pedirCancelamento() {
  if (!m_btnCancelar->isEnabled())
    return;
  m_cancelar();
  m_btnCancelar->setEnabled(false);
  m_texto->setText(QStringLiteral("Cancelando: a solução ficará como estava..."));
}

// Until the timer sets m_terminou, closing only asks to cancel; the window stays up until the job
// has really ended.
void DlgOtimizando::reject() {
  if (m_terminou)
    QDialog::reject();
  else
    pedirCancelamento();
}

void DlgOtimizando::executar(QWidget* parent, const std::function<void()>& trabalho,
                             const std::function<void()>& cancelar) {
  DlgOtimizando dlg(parent, cancelar);
  std::atomic<bool> fim{false};
  std::exception_ptr erro;
  QEventLoop espera;
  std::thread t([&] {
    try {
      trabalho();
    } catch (...) {
      erro = std::current_exception();
    }
    fim = true;
    QMetaObject::invokeMethod(&espera, [&espera] { espera.quit(); }, Qt::QueuedConnection);
  });
  // A short solve ends before anything shows; the user's clicks wait meanwhile.
  QTimer::singleShot(kMostrarAposMs, &espera, [&espera] { espera.quit(); });
  // Ends on the worker's queued quit or the 400 ms timer, whichever comes first, with user input
  // held back meanwhile.
  espera.exec(QEventLoop::ExcludeUserInputEvents);
  if (!fim) {
    QElapsedTimer relogio;
    relogio.start();
    QTimer tique;
    connect(&tique, &QTimer::timeout, &dlg, [&] {
      if (fim) {
        dlg.m_terminou = true;
        dlg.accept();
      } else if (dlg.m_btnCancelar->isEnabled()) {
        dlg.m_texto->setText(QStringLiteral("Otimizando a solução... %1 s")
                                 .arg((relogio.elapsed() + kMostrarAposMs) / 1000));
      }
    });
    tique.start(100);
    dlg.exec();
  }
  // Joining before reading erro makes the worker's write visible here.
  t.join();
  if (erro)
    std::rethrow_exception(erro);
}

} // namespace qv
