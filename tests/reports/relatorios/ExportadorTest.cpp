/*
 * Exports a sample paginated report to each of the ten save-dialog formats and reads every output
 * back with an outside tool: pdfinfo and pdftotext, a LibreOffice conversion back to text, the
 * sheet reader, ImageMagick's identify or a plain read. The parameterised test takes one
 * CasoFormato per format, picks the TRecTipoArq entry from its 1-based index, writes into a
 * temporary folder, checks the returned paths and sizes, then runs the case's own checker. The
 * ExportadorFalha tests make the office conversion fail, check that nothing is left at the target
 * path, and check that the converter ends the processes it started. ExportadorDialogo covers the
 * filter text, proposed names, choosing a format from filter and extension, and the open and
 * e-mail hooks of TNdtmRptExpRB.
 */
#include "Ferramentas.h"
#include "RelatorioExemplo.h"
#include "data/EUserException.h"
#include "data/ScriptedPrompter.h"
#include "reports/ConversorOffice.h"
#include "reports/ExportadorRelatorio.h"
#include "reports/Paginador.h"
#include "reports/PintorRelatorio.h"
#include "reports/TNdtmRptExpRB.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLocale>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>
#include <QUrl>
#include <functional>
#include <gtest/gtest.h>

using namespace qv;
using namespace qv::teste;

namespace {

QString ler(const QString& caminho) {
  QFile f(caminho);
  // A file that cannot be opened reads as an empty string, so content checks fail instead of
  // throwing.
  return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// LibreOffice's conversion back to text, the reader of the office formats.
QString converterDeVolta(const QString& arquivo, const QString& filtro, const QString& pasta) {
  QTemporaryDir perfil;
  // A throwaway profile, passed as a file URL, keeps the run away from the user's LibreOffice
  // profile.
  const QString saida = QDir(pasta).filePath(QStringLiteral("volta"));
  rodar(QStringLiteral("soffice"),
        {QStringLiteral("-env:UserInstallation=") + QUrl::fromLocalFile(perfil.path()).toString(),
         "--headless", "--convert-to", filtro, "--outdir", saida, arquivo});
  // The output name is the input's base name plus the filter's part before the first colon, e.g.
  // "txt:Text (encoded):UTF8" gives volta/vendas.txt.
  return ler(QDir(saida).filePath(QFileInfo(arquivo).completeBaseName() + u'.' + filtro.section(u':', 0, 0)));
}

// Comma-separated, quoted with ", in UTF-8.
const QString kCsvUtf8 = QStringLiteral("csv:Text - txt - csv (StarCalc):44,34,76");

struct CasoFormato {
  int indice; // in the save dialog, from 1
  // Receives every file written, the paginated report and the temporary folder, and records its
  // own failures.
  std::function<void(const QStringList& arquivos, const RelatorioPaginado& r, const QString& pasta)> conferir;
};

class ExportadorTest : public ::testing::TestWithParam<CasoFormato> {
protected:
  void SetUp() override {
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    // The report is paginated once per test, and page counts in the checks come from it.
    m_rel = Paginador().paginar(teste::relatorioExemplo());
  }
  QTemporaryDir m_pasta;
  RelatorioPaginado m_rel;
};

TEST_P(ExportadorTest, CadaFormatoAbreNoSeuLeitor) {
  // indice 1 selects formatos().at(0).
  const TRecTipoArq& f = TRecTipoArq::formatos().at(static_cast<size_t>(GetParam().indice - 1));
  const QString caminho = m_pasta.filePath(QStringLiteral("vendas.") + f.ext);
  const QStringList arquivos = ExportadorRelatorio().gravar(m_rel, f, caminho);
  ASSERT_FALSE(arquivos.isEmpty());
  // The first returned path is always the requested one; image formats add one more file per page.
  EXPECT_EQ(arquivos.front(), caminho);
  for (const QString& a : arquivos)
    EXPECT_GT(QFileInfo(a).size(), 0) << a.toStdString();
  GetParam().conferir(arquivos, m_rel, m_pasta.path());
  guardarAmostras(arquivos);
}

void imagens(const QStringList& arquivos, const RelatorioPaginado& r, const char* tipo) {
  // One image per page, the second named with a "_2" suffix, each reported by identify with width
  // 1240 and the expected format name.
  ASSERT_EQ(arquivos.size(), r.quantidade());
  EXPECT_TRUE(arquivos.at(1).endsWith(QStringLiteral("vendas_2.") + QFileInfo(arquivos.at(0)).suffix()));
  for (const QString& a : arquivos)
    EXPECT_TRUE(rodar(QStringLiteral("identify"), {"-format", "%w %m", a})
                    .startsWith("1240 " + QString::fromLatin1(tipo)))
        << a.toStdString();
}

const CasoFormato kCasos[] = {
    {1,
     [](const QStringList& a, const RelatorioPaginado& r, const QString&) {
       // The PDF has as many pages as the paginated report.
       EXPECT_TRUE(rodar("pdfinfo", {a.front()})
                       .contains(QRegularExpression(QStringLiteral("Pages:\\s+%1\\n").arg(r.quantidade()))));
       const QString t = rodar("pdftotext", {"-layout", a.front(), "-"});
       EXPECT_TRUE(t.contains(QStringLiteral("Relatório de Vendas")));
       EXPECT_TRUE(t.contains(QStringLiteral("Maceió")));
       // The grand total in Brazilian format.
       EXPECT_TRUE(t.contains(QStringLiteral("13.050,00")));
       EXPECT_TRUE(t.contains(QStringLiteral("Página 1 de %1").arg(r.quantidade())));
     }},
    {2,
     [](const QStringList& a, const RelatorioPaginado&, const QString& pasta) {
       // The Word file is an OLE compound document, turned back into UTF-8 text by LibreOffice.
       EXPECT_TRUE(rodar("file", {a.front()}).contains("Composite Document File"));
       const QString t = converterDeVolta(a.front(), QStringLiteral("txt:Text (encoded):UTF8"), pasta);
       EXPECT_TRUE(t.contains(QStringLiteral("Relatório de Vendas")));
       EXPECT_TRUE(t.contains(QStringLiteral("13.050,00")));
     }},
    {3,
     [](const QStringList& a, const RelatorioPaginado&, const QString& pasta) {
       EXPECT_TRUE(rodar("file", {a.front()}).contains("Composite Document File"));
       // The report-style sheet is read back as CSV to find its total.
       const QString t = converterDeVolta(a.front(), kCsvUtf8, pasta);
       EXPECT_TRUE(t.contains(QStringLiteral("Total geral")));
       EXPECT_TRUE(t.contains(QStringLiteral("13.050,00")));
     }},
    {4,
     [](const QStringList& a, const RelatorioPaginado&, const QString&) {
       EXPECT_TRUE(rodar("file", {a.front()}).contains("Composite Document File"));
       const PlanilhaLida p = PlanilhaLida::ler(a.front());
       EXPECT_EQ(p.texto(0, 0), QStringLiteral("Vendas por Região"));
       EXPECT_EQ(p.sob(QStringLiteral("Região")).at(0)["v"].toString(), QStringLiteral("Nordeste"));
       // Numbers as numbers, shown as the report shows them.
       const auto valores = p.sob(QStringLiteral("Valor"));
       // Twenty-five value cells, stored as numbers with their display formats.
       ASSERT_EQ(valores.size(), 25u);
       EXPECT_EQ(valores.front()["tipo"].toString(), "n");
       EXPECT_EQ(valores.front()["v"].toDouble(), 10.0);
       EXPECT_EQ(valores.back()["v"].toDouble(), 250.0);
       EXPECT_EQ(valores.back()["fmt"].toString(), "0.00");
       const auto total = p.sob(QStringLiteral("Total geral"));
       ASSERT_EQ(total.size(), 1u);
       EXPECT_EQ(total.front()["tipo"].toString(), "n");
       EXPECT_EQ(total.front()["v"].toDouble(), 13050.0);
       EXPECT_EQ(total.front()["fmt"].toString(), "#,##0.00");
       // The cross table under its headings, after the total.
       const auto maceio = p.sob(QStringLiteral("Maceió"), p.achar(QStringLiteral("Total geral")).first);
       ASSERT_EQ(maceio.size(), 25u);
       EXPECT_EQ(maceio.front()["tipo"].toString(), "n");
       EXPECT_EQ(maceio.front()["v"].toDouble(), 10.0);
     }},
    {5, [](const QStringList& a, const RelatorioPaginado& r, const QString&) { imagens(a, r, "GIF"); }},
    {6, [](const QStringList& a, const RelatorioPaginado& r, const QString&) { imagens(a, r, "JPEG"); }},
    {7,
     [](const QStringList& a, const RelatorioPaginado& r, const QString&) {
       imagens(a, r, "PNG");
       // Compressed, without a pixel lost: an A4 page at 150 dpi holds 6.5 MB of pixels.
       for (int i = 0; i < a.size(); ++i) {
         // The size bound shows compression, and equality with the painter's image at the same dpi
         // shows nothing was lost.
         EXPECT_LT(QFileInfo(a.at(i)).size(), 1024 * 1024) << a.at(i).toStdString();
         const QImage lida(a.at(i));
         const QImage pintada = PintorRelatorio::imagemDaPagina(r, i, ExportadorRelatorio::kDpiImagem);
         // The loaded image is converted first, since its format need not match the painted one.
         EXPECT_EQ(lida.convertToFormat(QImage::Format_RGB32), pintada) << a.at(i).toStdString();
       }
     }},
    {8, [](const QStringList& a, const RelatorioPaginado& r, const QString&) { imagens(a, r, "BMP"); }},
    {9,
     [](const QStringList& a, const RelatorioPaginado&, const QString&) {
       const QString t = ler(a.front());
       // The tab-separated text keeps captions and values in pairs.
       EXPECT_TRUE(t.contains(QStringLiteral("Total geral\t13.050,00")));
       EXPECT_TRUE(t.contains(QStringLiteral("Região:\tNordeste")));
     }},
    {10,
     [](const QStringList& a, const RelatorioPaginado& r, const QString&) {
       const QString t = ler(a.front());
       // Pages are separated by form feeds, one fewer than there are pages.
       EXPECT_EQ(t.count(u'\f'), r.quantidade() - 1);
       const QStringList linhas = t.split(u'\n');
       const auto total = std::find_if(linhas.begin(), linhas.end(), [](const QString& l) {
         return l.startsWith(QStringLiteral("Total geral"));
       });
       ASSERT_NE(total, linhas.end());
       // The amounts stand right-aligned at the right edge of their band, under each other.
       EXPECT_TRUE(total->endsWith(QStringLiteral("13.050,00")));
       const auto item = std::find_if(linhas.begin(), linhas.end(), [](const QString& l) {
         return l.contains(QStringLiteral("Adubação 25 "));
       });
       ASSERT_NE(item, linhas.end());
       EXPECT_TRUE(item->endsWith(QStringLiteral("250,00")));
       // Lines of equal length that end in the amount mean the amounts are right-aligned to the
       // same column.
       EXPECT_EQ(item->size(), total->size());
       textoInteiroEmTexto(r);
     }},
};

INSTANTIATE_TEST_SUITE_P(Formatos, ExportadorTest, ::testing::ValuesIn(kCasos),
                         [](const auto& info) { return "formato" + std::to_string(info.param.indice); });

TEST(ExportadorFalha, ConversaoQueFalhaNaoDeixaNadaNoCaminho) {
  QTemporaryDir pasta;
  const RelatorioPaginado r = Paginador().paginar(teste::relatorioExemplo(3));
  // /bin/false exits with failure at once, so every office conversion fails.
  const ExportadorRelatorio exp{ConversorOffice(QStringLiteral("/bin/false"))};
  const QString novo = pasta.filePath(QStringLiteral("novo.doc"));
  const QString antigo = pasta.filePath(QStringLiteral("antigo.xls"));
  {
    QFile f(antigo);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // A previous file at the second target shows that a failed conversion leaves an existing file
    // untouched.
    f.write("conteúdo anterior");
  }
  for (const auto& [indice, caminho] : {std::pair{2, novo}, std::pair{4, antigo}}) {
    try {
      exp.gravar(r, TRecTipoArq::formatos().at(static_cast<size_t>(indice - 1)), caminho);
      // Reached only if gravar did not throw.
      ADD_FAILURE() << "a conversão deveria falhar";
    } catch (const EUserException& e) {
      EXPECT_TRUE(e.message().startsWith(QStringLiteral("A conversão para \""))) << e.what();
      EXPECT_TRUE(e.message().contains(caminho));
    }
  }
  EXPECT_FALSE(QFileInfo::exists(novo));
  EXPECT_EQ(ler(antigo), QStringLiteral("conteúdo anterior"));
  // Only the old file remains in the folder; hidden files are listed too, so no temporary leftover
  // is missed.
  EXPECT_EQ(QDir(pasta.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"antigo.xls"});
}

// Processes whose command line holds `marca`, the living ones only.
int processosCom(const QString& marca) {
  int n = 0;
  // Directories without a readable cmdline, such as non-process entries, fail to open and are
  // skipped.
  for (const QString& pid : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
    QFile f(QStringLiteral("/proc/%1/cmdline").arg(pid));
    // cmdline separates arguments with NUL bytes, but the mark is one argument, so contains still
    // finds it.
    if (f.open(QIODevice::ReadOnly) && QString::fromUtf8(f.readAll()).contains(marca))
      ++n;
  }
  return n;
}

// An office suite whose launcher leaves a worker behind, as LibreOffice's does: when the
// conversion ends, nothing it started is left running.
TEST(ExportadorFalha, NadaDaConversaoFicaRodandoDepoisDela) {
  QTemporaryDir pasta;
  // A duration nobody else sleeps: the worker's mark in the process table.
  const QString marca = QStringLiteral("%1.%2").arg(700 + QCoreApplication::applicationPid() % 200).arg(4711);
  const QString programa = pasta.filePath(QStringLiteral("office"));
  {
    QFile f(programa);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // Arguments: profile, --headless, --norestore, --convert-to, filter, --outdir, folder, input.
    f.write(
        QStringLiteral("#!/bin/sh\nsleep %1 &\nb=$(basename \"$8\")\nprintf x > \"$7/${b%.*}.${5%%:*}\"\n")
            .arg(marca)
            .toUtf8());
  }
  // The script must be executable for the converter to launch it.
  QFile::setPermissions(programa, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  const QString entrada = pasta.filePath(QStringLiteral("rel.html"));
  {
    QFile f(entrada);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("<html></html>");
  }
  QString erro;
  // converter returns the path of the written file and leaves any error text in erro.
  const QString saida =
      ConversorOffice(programa).converter(entrada, QStringLiteral("doc:MS Word 97"), pasta.path(), erro);
  EXPECT_EQ(saida, pasta.filePath(QStringLiteral("rel.doc"))) << erro.toStdString();
  // The worker is killed with the job; give the kernel a moment to take it away.
  for (int i = 0; i < 50 && processosCom(marca) > 0; ++i)
    QThread::msleep(100);
  EXPECT_EQ(processosCom(marca), 0);
}

TEST(ExportadorDialogo, FiltroNomeEFormatoNaoReconhecido) {
  EXPECT_TRUE(TRecTipoArq::filtro().startsWith(
      QStringLiteral("Documento Adobe Acrobat (*.pdf)|*.pdf|Documento do Microsoft Word (*.doc)|*.doc|")));
  EXPECT_TRUE(TRecTipoArq::filtro().endsWith(QStringLiteral("|Relatório em Texto (*.rpt)|*.rpt")));
  // Surrounding spaces and "/" are removed from the proposed name; the inner spaces stay.
  EXPECT_EQ(TNdtmRptExpRB::nomeProposto(QStringLiteral("  Soluções / Março  ")),
            QStringLiteral("Soluções  Março"));
  // Characters not allowed in file names are dropped.
  EXPECT_EQ(TNdtmRptExpRB::nomeProposto(QStringLiteral("a\"*:<>?\\|b")), QStringLiteral("ab"));
  using D = TRecTipoArq::Device;
  // The extension decides over the filter index, case-insensitively; the filter index only picks
  // between entries sharing an extension, and an empty name takes the filter's entry.
  const std::tuple<int, const char*, D> escolhas[] = {
      {4, "x.xls", D::XLSData}, {3, "x.XLS", D::XLSReport},       {0, "x.XLS", D::XLSReport},
      {1, "x.png", D::PNG},     {10, "x.Rpt", D::ReportTextFile}, {4, "", D::XLSData}};
  for (const auto& [filtro, nome, device] : escolhas)
    EXPECT_EQ(TRecTipoArq::escolher(filtro, QString::fromUtf8(nome))->DeviceType, device) << nome;
  // An extension no format has gives no entry.
  EXPECT_EQ(TRecTipoArq::escolher(1, QStringLiteral("x.xyz")), nullptr);

  QTemporaryDir pasta;
  const RelatorioPaginado r = Paginador().paginar(teste::relatorioExemplo(3));
  ScriptedPrompter prompter;
  TNdtmRptExpRB dtm(r, prompter, pasta.path(), pasta.path());
  QStringList abertos;
  // The hook records the path instead of opening the file.
  dtm.abrirArquivo = [&](const QString& c) { abertos << c; };
  prompter.push(pasta.filePath(QStringLiteral("saida.xyz")));
  EXPECT_FALSE(dtm.Exportar(QStringLiteral("Vendas"), QString()));
  // The save dialog and the error message are the two prompts shown.
  ASSERT_EQ(prompter.shown().size(), 2);
  EXPECT_EQ(prompter.shown().at(1).text, QStringLiteral("Formato não reconhecido: xyz"));
  prompter.push(pasta.filePath(QStringLiteral("saida.PDF")));
  EXPECT_TRUE(dtm.Exportar(QStringLiteral("Vendas"), QString()));
  EXPECT_EQ(abertos, QStringList{pasta.filePath(QStringLiteral("saida.PDF"))});
  EXPECT_TRUE(rodar("pdfinfo", {abertos.front()}).contains("Pages:"));
  // A name without extension takes the chosen entry's.
  prompter.push(QVariantList{pasta.filePath(QStringLiteral("sem_extensao")), 9});
  EXPECT_TRUE(dtm.Exportar(QStringLiteral("Vendas"), QString()));
  EXPECT_EQ(abertos.last(), pasta.filePath(QStringLiteral("sem_extensao.txt")));
  EXPECT_TRUE(ler(abertos.last()).contains(QStringLiteral("Relatório de Vendas")));

  QString enviado;
  // The hook stands in for sending and reports success.
  dtm.enviarArquivo = [&](const QString& c) {
    enviado = c;
    return true;
  };
  EXPECT_TRUE(dtm.EnviarEmail());
  // The e-mail attachment is written as rpt.pdf in the temporary folder.
  EXPECT_EQ(enviado, QDir(pasta.path()).filePath(QStringLiteral("rpt.pdf")));
  EXPECT_TRUE(rodar("pdfinfo", {enviado}).contains("Pages:"));
}

} // namespace
