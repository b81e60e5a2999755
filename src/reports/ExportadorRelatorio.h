#pragma once

#include "reports/ConversorOffice.h"
#include "reports/Paginas.h"
#include "reports/TRecTipoArq.h"

#include <QStringList>

namespace qv {

// Writes a laid-out report to a file in one of the ten formats. A file is written
// beside its path and takes the path's name only when complete, so a failure leaves
// nothing (or the file that was there) at the path. Failures throw EUserException with
// the message for the user.
class ExportadorRelatorio {
public:
  explicit ExportadorRelatorio(ConversorOffice conversor = ConversorOffice()) : m_conversor(std::move(conversor)) {}

  // The files written: one, or for images one per page (the second page in
  // "nome_2.png" and so on).
  QStringList gravar(const RelatorioPaginado& rel, const TRecTipoArq& formato, const QString& caminho) const;

  static constexpr int kDpiImagem = 150;
  static constexpr int kDpiPdf = 1200;

private:
  void gravarPdf(const RelatorioPaginado& rel, const QString& caminho) const;
  QStringList gravarImagens(const RelatorioPaginado& rel, const TRecTipoArq& formato, const QString& caminho) const;
  void gravarConvertido(const RelatorioPaginado& rel, const TRecTipoArq& formato, const QString& caminho) const;

  ConversorOffice m_conversor;
};

} // namespace qv
