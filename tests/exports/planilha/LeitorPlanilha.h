#pragma once

// A written workbook as openpyxl reads it back (python3-openpyxl), for the spreadsheet tests.

#include "DbFixture.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <gtest/gtest.h>

namespace qv::test {

// {"folhas", "celulas": {"A1": {"v", "tipo", "fmt", "negrito", "fonte", "cor", "fundo",
// "alinhamento", "quebra", "bordas"}}, "mescladas", "comentarios", "larguras", "alturas"}
inline QJsonObject lerPlanilha(const QString& caminho) {
  QProcess p;
  p.start(QStringLiteral("/usr/bin/python3"),
          {sourceDir() + QStringLiteral("/tests/exports/planilha/ler_planilha.py"), caminho});
  if (!p.waitForFinished(60000) || p.exitCode() != 0) {
    ADD_FAILURE() << "openpyxl não leu " << caminho.toStdString() << ": "
                  << p.readAllStandardError().toStdString();
    return {};
  }
  return QJsonDocument::fromJson(p.readAllStandardOutput()).object();
}

// One cell's entry ("A1").
inline QJsonObject celula(const QJsonObject& planilha, const char* ref) {
  return planilha["celulas"].toObject()[QLatin1String(ref)].toObject();
}

} // namespace qv::test
