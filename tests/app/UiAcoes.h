#pragma once

// What a user's hand does in the program's windows, for the program-level tests: typing,
// choosing in a lookup, a list's "Incluir", and a guard against unexpected message boxes.
#include "ProgramFixture.h"

#include "framework/NDBLookupComboBox.h"
#include "framework/NDataSetModel.h"
#include "framework/NdlgLista.h"

#include <QKeyEvent>
#include <QFileDialog>
#include <QLineEdit>
#include <QTest>

namespace qv::test {

inline void digitar(QLineEdit* e, const QString& texto) {
  e->setFocus();
  e->selectAll();
  if (texto.isEmpty())
    QTest::keyClick(e, Qt::Key_Delete);
  // Letters one by one, as a keyboard sends them (accents included).
  for (const QChar c : texto) {
    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
    QApplication::sendEvent(e, &press);
  }
  emit e->editingFinished();
}

// Chooses an entry of a lookup's drop-down, as a click on it does.
inline void escolher(TNDBLookupComboBox* lkp, const QVariant& chave) {
  lkp->setFocus();
  lkp->AbrirLista();
  ASSERT_TRUE(lkp->GridDataSet()->Locate(lkp->GridKeyField(), {chave}));
  lkp->FecharLista(true);
}

inline QModelIndex celula(TNDataSetModel* m, int row, const char* campo) {
  return m->index(row, m->columnOfField(QLatin1String(campo)));
}

// Types a file name into a file dialog and accepts it, as its button does: a selection made
// while the dialog still loads its folder can be replaced by the suggested name.
inline void escolherArquivo(QFileDialog* d, const QString& arquivo) {
  auto* nome = d->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
  ASSERT_NE(nome, nullptr);
  nome->setText(arquivo);
  static_cast<QDialog*>(d)->accept();
}

inline void fotografar(QWidget* w, const QString& nome) {
  const QString dir = qEnvironmentVariable("QV_SCREENSHOT_DIR");
  if (dir.isEmpty())
    return;
  w->resize(w->minimumSize());
  QApplication::processEvents();
  w->grab().save(dir + QLatin1Char('/') + nome + QStringLiteral(".png"));
}

// A message box the test did not expect fails the test with its text and is closed, so
// that it cannot hang the run.
class VigiaMensagens {
public:
  VigiaMensagens() {
    m_timer.setInterval(50);
    QObject::connect(&m_timer, &QTimer::timeout, [] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (!box || !box->isVisible() || box->property("esperada").toBool())
        return;
      ADD_FAILURE() << "Mensagem inesperada: " << box->text().toStdString();
      box->reject();
    });
    m_timer.start();
  }

private:
  QTimer m_timer;
};

// The list's "Incluir", then the record form of type F filled by `preencher` and saved
// with OK.
template <class F> void incluirPelaLista(TfrmMenu&, std::function<void(F*)> preencher) {
  aoMostrar<TNdlgLista>([preencher](TNdlgLista* l) {
    aoMostrar<F>([preencher](F* f) {
      preencher(f);
      f->btnOk->click();
      if (f->isVisible()) {
        ADD_FAILURE() << "a ficha não foi gravada";
        f->done(QDialog::Rejected);
      }
    });
    l->btnInc->click();
    if (!l->objectName().isEmpty())
      fotografar(l, l->objectName());
    l->reject();
  });
}

} // namespace qv::test
