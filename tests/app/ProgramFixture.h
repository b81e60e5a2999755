#pragma once

#include "DbFixture.h"

#include "app/Aplicacao.h"
#include "app/TfrmMenu.h"
#include "engine/choice/BackendChoice.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QSettings>
#include <QSqlQuery>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace qv::test {

// The program as a user starts it: the one start-up of both programs over a demo
// database named by quorvane.ini in a home of the test's own, with the real prompter,
// dictionary and optimiser. `prepare` may change the database before the program opens it;
// `cotDolar` is the rate in the settings file (nullptr: none, as on a fresh install).
class Programa {
public:
  explicit Programa(const char* otimizador, const std::function<void(QSqlDatabase)>& prepare = {},
                    const char* cotDolar = "5.2")
      : m_backend(makeBackend(QLatin1String(otimizador))) {
    if (prepare)
      prepare(m_database.db());
    const Folders folders = Folders::compute(binDir());
    folders.createAtStart();
    {
      QSettings ini(folders.arqIni, QSettings::IniFormat);
      ini.setValue("QuorVane/Database", m_database.path());
      // By default the demo solutions' own rate, so that opening one does not ask about an
      // outdated rate.
      if (cotDolar)
        ini.setValue("Geral/CotDolar", QLatin1String(cotDolar));
    }
    m_app = std::make_unique<Aplicacao>(binDir(), QStringList{QStringLiteral("quorvane")}, *m_backend);
  }

  Aplicacao& app() { return *m_app; }
  TfrmMenu& menu() { return m_app->frmMenu(); }
  QSqlDatabase db() const { return m_database.db(); }
  QVariant valor(const QString& sql) const {
    QSqlQuery q(m_database.db());
    return q.exec(sql) && q.next() ? q.value(0) : QVariant();
  }
  // Runs a ribbon command as a click on it does.
  void comando(const char* nome) { menu().action(QLatin1String(nome))->trigger(); }

private:
  TempHome m_home;
  FreshDatabase m_database{true};
  std::unique_ptr<SolverBackend> m_backend;
  std::unique_ptr<Aplicacao> m_app;
};

// Acts on the next modal window of type T once it shows, as a user's hand does. A window
// that never comes fails the test and the window then in front is closed, so a missing
// message box cannot hang the run.
template <class T> void aoMostrar(std::function<void(T*)> agir, int limiteMs = 8000) {
  auto* timer = new QTimer;
  auto esperado = std::make_shared<int>(0);
  timer->setInterval(10);
  QObject::connect(timer, &QTimer::timeout, [timer, esperado, agir, limiteMs] {
    auto* janela = qobject_cast<T*>(QApplication::activeModalWidget());
    if (!janela || !janela->isVisible()) {
      if ((*esperado += 10) < limiteMs)
        return;
      timer->stop();
      timer->deleteLater();
      QWidget* frente = QApplication::activeModalWidget();
      ADD_FAILURE() << "A janela esperada (" << T::staticMetaObject.className() << ") não apareceu; à frente: "
                    << (frente ? frente->metaObject()->className() : "nenhuma") << " "
                    << (frente ? frente->windowTitle().toStdString() : std::string());
      if (auto* box = qobject_cast<QMessageBox*>(frente))
        ADD_FAILURE() << box->text().toStdString();
      if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
        d->reject();
      return;
    }
    timer->stop();
    timer->deleteLater();
    agir(janela);
  });
  timer->start();
}

// What a message box said, and the button pressed on it.
struct Mensagem {
  QString texto;
  QMessageBox::Icon icone = QMessageBox::NoIcon;
  QMessageBox::StandardButtons botoes;
};

inline void responder(Mensagem& vista, QMessageBox::StandardButton botao) {
  aoMostrar<QMessageBox>([&vista, botao](QMessageBox* box) {
    vista = {box->text(), box->icon(), box->standardButtons()};
    QAbstractButton* b = box->button(botao);
    if (!b) {
      ADD_FAILURE() << "A mensagem \"" << box->text().toStdString() << "\" não tem o botão pedido";
      box->reject();
      return;
    }
    b->click();
  });
}

} // namespace qv::test
