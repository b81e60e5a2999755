#pragma once

#include "reports/Paginas.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QString>
#include <QStringList>

namespace qv::teste {

// Runs a program to its end and gives what it wrote (both channels).
inline QString rodar(const QString& programa, const QStringList& args, int* codigo = nullptr) {
  QProcess p;
  p.setProcessChannelMode(QProcess::MergedChannels);
  p.start(programa, args);
  p.waitForFinished(240000);
  if (codigo)
    *codigo = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
  return QString::fromUtf8(p.readAll());
}

// QV_AMOSTRAS names a folder that keeps written files for a look at them.
inline void guardarAmostras(const QStringList& arquivos) {
  if (const QString amostras = qEnvironmentVariable("QV_AMOSTRAS"); !amostras.isEmpty())
    for (const QString& a : arquivos)
      QFile::copy(a, QDir(amostras).filePath(QFileInfo(a).fileName()));
}

inline QStringList textosDaPagina(const RelatorioPaginado& r, int pagina) {
  QStringList t;
  for (const ItemPagina& it : r.paginas.at(static_cast<size_t>(pagina)).itens)
    if (!it.texto.isEmpty())
      t << it.texto;
  return t;
}

} // namespace qv::teste
