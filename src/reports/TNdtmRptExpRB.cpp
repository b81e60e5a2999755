/*
 * Exports one laid-out report, held by reference, through a save dialog or as a temporary PDF for
 * mail. Exportar proposes a path, settles the extension and format from the dialog's answer, then
 * gravarFormato writes through exportador and opens the first file written. EnviarEmail writes the
 * first format to "rpt.pdf" and passes it to enviarArquivo. An EUserException is shown through the
 * prompter and gives false.
 */
#include "reports/TNdtmRptExpRB.h"

#include "data/EUserException.h"
#include "data/Prompter.h"
#include "frame/AbrirArquivo.h"
#include "frame/ProgramaEmail.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QUrl>

namespace qv {

TNdtmRptExpRB::TNdtmRptExpRB(const RelatorioPaginado& rpt, Prompter& prompter, QString pastaPadrao,
                             QString pastaTemp)
    : abrirArquivo([&prompter](const QString& c) { AbrirArquivo(c, prompter); }),
      enviarArquivo([&prompter](const QString& c) { return ProgramaEmail().MailArq(c, prompter); }),
      m_rpt(rpt), m_prompter(prompter), m_pastaPadrao(std::move(pastaPadrao)),
      m_pastaTemp(std::move(pastaTemp)) {}

QString TNdtmRptExpRB::nomeProposto(const QString& NomeArq) {
  QString n = NomeArq.trimmed();
  // Example: "  a/b:c " becomes "abc"; a name made only of these characters gives the default
  // name.
  n.remove(QRegularExpression(QStringLiteral("[\"*/:<>?\\\\|]")));
  return n.isEmpty() ? QStringLiteral("Relatório Quorvane") : n;
}

bool TNdtmRptExpRB::Exportar(const QString& NomeArq, const QString& pasta) {
  const QString inicio =
      QDir(pasta.isEmpty() ? m_pastaPadrao : pasta).filePath(nomeProposto(NomeArq) + ".pdf");
  const auto escolha = m_prompter.saveFileNameFiltro(QStringLiteral("Exportar relatório"), inicio,
                                                     TRecTipoArq::filtroQtCompleto());
  if (!escolha)
    return false;
  QString alvo = escolha->caminho;
  // A name without extension takes the chosen entry's, or the dialog's default "pdf".
  if (QFileInfo(alvo).suffix().isEmpty()) {
    // With an empty path only the filter index counts: its entry, or null when the index is out of
    // range.
    const TRecTipoArq* doFiltro = TRecTipoArq::escolher(escolha->filtro, QString());
    alvo += u'.' + (doFiltro ? doFiltro->ext : QStringLiteral("pdf"));
  }
  // Chosen again with the final path, so a typed extension that differs from the filter's entry
  // picks the first format with that extension.
  const TRecTipoArq* formato = TRecTipoArq::escolher(escolha->filtro, alvo);
  if (!formato) {
    m_prompter.warning(QStringLiteral("Formato não reconhecido: ") + QFileInfo(alvo).suffix());
    return false;
  }
  return gravarFormato(*formato, alvo);
}

bool TNdtmRptExpRB::gravarFormato(const TRecTipoArq& formato, const QString& caminho) {
  try {
    const QStringList escritos = exportador.gravar(m_rpt, formato, caminho);
    if (abrirArquivo)
      abrirArquivo(escritos.front());
    return true;
  } catch (const EUserException& e) {
    m_prompter.error(e.message());
    return false;
  }
}

bool TNdtmRptExpRB::EnviarEmail() {
  const QString pdf = QDir(m_pastaTemp).filePath(QStringLiteral("rpt.pdf"));
  try {
    // The first entry of formatos() is the PDF one.
    exportador.gravar(m_rpt, TRecTipoArq::formatos().front(), pdf);
  } catch (const EUserException& e) {
    m_prompter.error(e.message());
    return false;
  }
  return enviarArquivo && enviarArquivo(pdf);
}

} // namespace qv
