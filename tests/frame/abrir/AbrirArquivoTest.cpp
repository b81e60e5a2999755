// Opening a written file in the desktop's program, with the desktop's own xdg-utils over a
// desktop made for the test: a type no program opens is told, naming where the file is;
// a type with a program opens in it.
#include "frame/AbrirArquivo.h"
#include "data/ScriptedPrompter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

using namespace qv;

namespace {

// A desktop of the test's own: the variables xdg-utils reads point into a folder that
// holds only what the test puts there.
class Desktop {
public:
  Desktop() {
    for (const char* v : {"XDG_DATA_HOME", "XDG_DATA_DIRS", "XDG_CONFIG_HOME", "XDG_CONFIG_DIRS", "DISPLAY",
                          "XDG_CURRENT_DESKTOP", "DESKTOP_SESSION", "HOME"})
      m_antes.append({v, qgetenv(v)});
    qputenv("XDG_DATA_HOME", m_raiz.filePath("data").toUtf8());
    qputenv("XDG_DATA_DIRS", m_raiz.filePath("data").toUtf8());
    qputenv("XDG_CONFIG_HOME", m_raiz.filePath("config").toUtf8());
    qputenv("XDG_CONFIG_DIRS", m_raiz.filePath("config").toUtf8());
    qputenv("HOME", m_raiz.path().toUtf8());
    // xdg-open runs a desktop entry only where there is a display to show it on.
    qputenv("DISPLAY", ":97");
    qunsetenv("XDG_CURRENT_DESKTOP");
    qunsetenv("DESKTOP_SESSION");
    QDir(m_raiz.path()).mkpath("data/applications");
    QDir(m_raiz.path()).mkpath("config");
  }
  ~Desktop() {
    for (const auto& [v, valor] : m_antes)
      valor.isNull() ? qunsetenv(v) : qputenv(v, valor);
  }
  QString pasta() const { return m_raiz.path(); }
  // A viewer for PDF files that writes the path it was given into `marca`.
  void instalarVisor(const QString& marca) const {
    const QString script = m_raiz.filePath("visor.sh");
    escrever(script,
             QStringLiteral("#!/bin/sh\nprintf '%s' \"$1\" > '%1.tmp' && mv '%1.tmp' '%1'\n").arg(marca));
    QFile::setPermissions(script, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    escrever(m_raiz.filePath("data/applications/visor-teste.desktop"),
             QStringLiteral(
                 "[Desktop Entry]\nType=Application\nName=Visor\nExec=%1 %f\nMimeType=application/pdf;\n")
                 .arg(script));
    escrever(m_raiz.filePath("config/mimeapps.list"),
             QStringLiteral("[Default Applications]\napplication/pdf=visor-teste.desktop\n"));
  }
  static void escrever(const QString& caminho, const QString& texto) {
    QFile f(caminho);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(texto.toUtf8());
  }

private:
  QTemporaryDir m_raiz;
  QList<QPair<const char*, QByteArray>> m_antes;
};

QString umPdf(const QString& pasta) {
  const QString caminho = QDir(pasta).filePath("Relatório.pdf");
  Desktop::escrever(caminho, "%PDF-1.4\n%%EOF\n");
  return caminho;
}

TEST(AbrirArquivo, ATypeNoProgramOpensIsToldWithWhereTheFileIs) {
  Desktop d;
  const QString pdf = umPdf(d.pasta());
  ScriptedPrompter pr;
  EXPECT_FALSE(AbrirArquivo(pdf, pr));
  ASSERT_EQ(pr.shown().size(), 1);
  EXPECT_EQ(pr.shown()[0].kind, "warning");
  EXPECT_EQ(
      pr.shown()[0].text,
      QStringLiteral(
          "Nenhum programa instalado abre arquivos .pdf (application/pdf).\nO arquivo foi gravado em %1.")
          .arg(pdf));
  EXPECT_TRUE(QFileInfo::exists(pdf));
}

TEST(AbrirArquivo, ATypeWithAProgramOpensInIt) {
  Desktop d;
  const QString pdf = umPdf(d.pasta());
  const QString marca = QDir(d.pasta()).filePath("aberto");
  d.instalarVisor(marca);
  EXPECT_EQ(ProgramaParaArquivo(pdf), "visor-teste.desktop");
  ScriptedPrompter pr;
  EXPECT_TRUE(AbrirArquivo(pdf, pr));
  EXPECT_TRUE(pr.shown().isEmpty());
  // The viewer starts on its own, detached: wait for it a while.
  for (int i = 0; i < 100 && !QFileInfo::exists(marca); ++i)
    QThread::msleep(100);
  QFile f(marca);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(QString::fromUtf8(f.readAll()), pdf);
}

} // namespace
