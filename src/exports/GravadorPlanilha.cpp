/*
 * Writes a FolhaPlanilha to disk through libxlsxwriter. gravar checks the extension and
 * destination, has gravarXlsx write an XLSX into a temporary folder and, for ".xls", converts it
 * there. It then reads the finished bytes and hands them to GravacaoSegura for the final path.
 * gravarXlsx lets an Escritor lay out the rows; the Escritor shares formats through a Formatos
 * cache, tracks the positions that merged spans cover and sets column widths once every row is
 * written. Each failure that gravar checks reaches the caller as an EUserException naming the
 * path.
 */
#include "exports/GravadorPlanilha.h"

#include "data/EUserException.h"
#include "frame/GravacaoSegura.h"
#include "frame/DestinoSaida.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QTemporaryDir>
#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <xlsxwriter.h>

namespace qv {

namespace {

using Tipo = CelulaPlanilha::Tipo;

// Deleter for the workbook handle, so an early return from gravarXlsx still closes and frees it.
struct FecharPasta {
  void operator()(lxw_workbook* w) const { workbook_close(w); }
};
using Pasta = std::unique_ptr<lxw_workbook, FecharPasta>;

// Pixels per character of the default font, and the margin, for the fitted widths.
constexpr int kPixelsPorCaractere = 7;
// A fitted width is characters × 7 + 12 pixels, so 11 characters give 89.
constexpr int kMargemAjuste = 12;

[[noreturn]] void falhar(const QString& caminho, const QString& motivo) {
  throw EUserException(
      QStringLiteral("Não foi possível salvar a planilha em \"%1\": %2").arg(caminho, motivo));
}

QByteArray utf8(const QString& s) {
  return s.toUtf8();
}

// The decimal part of a number format: 2 gives ".00", while 0 or kGeral gives nothing.
QString casas(int decimais) {
  return decimais > 0 ? QStringLiteral(".") + QString(decimais, u'0') : QString();
}

// The number format of a cell's kind; empty for the general one.
QString formatoNumero(const CelulaPlanilha& c) {
  // A Moeda with symbol "R$", thousands and 2 decimals gives "\"R$\" #,##0.00"; a Percentual with
  // 2 gives "0.00%"; a Numero with kGeral stays empty so the general format applies.
  switch (c.tipo) {
  case Tipo::Numero:
    return c.decimais == CelulaPlanilha::kGeral ? QString() : QStringLiteral("0") + casas(c.decimais);
  case Tipo::Moeda:
    return QStringLiteral("\"%1\" ").arg(c.simbolo) +
           (c.milhar ? QStringLiteral("#,##0") : QStringLiteral("0")) + casas(c.decimais);
  case Tipo::Percentual:
    return QStringLiteral("0") + casas(c.decimais) + u'%';
  case Tipo::Data:
    return QStringLiteral("dd/mm/yyyy");
  case Tipo::Hora:
    return QStringLiteral("hh:mm:ss");
  default:
    return {};
  }
}

// Formats belong to the workbook; cells that look alike share one.
class Formatos {
public:
  explicit Formatos(lxw_workbook* pasta) : m_pasta(pasta) {}

  // The key joins the number format and each look field that changes the format, so two cells
  // share one lxw_format when all of these match; the currency symbol is covered through the
  // number format.
  lxw_format* de(const CelulaPlanilha& c) {
    const QString numero = formatoNumero(c);
    const QString chave = QStringList{numero,
                                      QString::number(c.tamanhoFonte),
                                      QString::number(c.negrito),
                                      c.corFonte ? QString::number(*c.corFonte) : QString(),
                                      c.corFundo ? QString::number(*c.corFundo) : QString(),
                                      QString::number(static_cast<int>(c.alinhamento)),
                                      QString::number(c.bordas),
                                      QString::number(c.quebra)}
                              .join(u'|');
    // A cell with no look of its own takes the sheet's default.
    if (chave == QLatin1String("|0|0|||0|0|0"))
      return nullptr;
    auto it = m_cache.find(chave);
    if (it != m_cache.end())
      return it->second;
    // Built once per key; the workbook owns the format, so the cache only keeps pointers, which
    // are valid while the workbook lives.
    lxw_format* f = workbook_add_format(m_pasta);
    if (!numero.isEmpty())
      format_set_num_format(f, utf8(numero).constData());
    if (c.tamanhoFonte > 0)
      format_set_font_size(f, c.tamanhoFonte);
    if (c.negrito)
      format_set_bold(f);
    if (c.corFonte)
      format_set_font_color(f, *c.corFonte);
    if (c.corFundo)
      format_set_bg_color(f, *c.corFundo);
    // Padrao sets no alignment and leaves the spreadsheet's own choice for each kind.
    if (c.alinhamento == CelulaPlanilha::Alinhamento::Esquerda)
      format_set_align(f, LXW_ALIGN_LEFT);
    else if (c.alinhamento == CelulaPlanilha::Alinhamento::Centro)
      format_set_align(f, LXW_ALIGN_CENTER);
    // bordas is a bit mask of the Borda values; kTodas sets all four sides.
    if (c.bordas & CelulaPlanilha::kTopo)
      format_set_top(f, LXW_BORDER_THIN);
    if (c.bordas & CelulaPlanilha::kDireita)
      format_set_right(f, LXW_BORDER_THIN);
    if (c.bordas & CelulaPlanilha::kBase)
      format_set_bottom(f, LXW_BORDER_THIN);
    if (c.bordas & CelulaPlanilha::kEsquerda)
      format_set_left(f, LXW_BORDER_THIN);
    if (c.quebra)
      format_set_text_wrap(f);
    m_cache.emplace(chave, f);
    return f;
  }

private:
  lxw_workbook* m_pasta;
  std::map<QString, lxw_format*> m_cache;
};

// Days since 1899-12-30, the spreadsheets' day 0.
double serial(const Tipo tipo, const QVariant& v) {
  // Dates count whole days; a time is the fraction of a day, so 12:00 is 43200000 ms / 86400000 =
  // 0.5. Any kind other than Data is read as a time.
  if (tipo == Tipo::Data)
    return static_cast<double>(QDate(1899, 12, 30).daysTo(v.toDate()));
  return v.toTime().msecsSinceStartOfDay() / 86400000.0;
}

// Dates and times go in as numbers, and the format from formatoNumero makes the spreadsheet show
// them as dates and times.
void escreverValor(lxw_worksheet* ws, lxw_row_t r, lxw_col_t c, const CelulaPlanilha& cel, lxw_format* f) {
  switch (cel.tipo) {
  case Tipo::Texto:
    worksheet_write_string(ws, r, c, utf8(cel.valor.toString()).constData(), f);
    break;
  case Tipo::Numero:
  case Tipo::Moeda:
  case Tipo::Percentual:
    worksheet_write_number(ws, r, c, cel.valor.toDouble(), f);
    break;
  case Tipo::Data:
  case Tipo::Hora:
    worksheet_write_number(ws, r, c, serial(cel.tipo, cel.valor), f);
    break;
  case Tipo::Vazia:
    worksheet_write_blank(ws, r, c, f);
    break;
  }
}

// The characters a cell shows, for a fitted column width.
int comprimento(const CelulaPlanilha& c) {
  // Text counts its longest line. A number is printed with its decimals (kGeral as 0), then the
  // symbol's length and 2 are added: 1234.5 as R$ with 2 decimals is 7 + 2 + 2 = 11.
  switch (c.tipo) {
  case Tipo::Vazia:
    return 0;
  case Tipo::Texto: {
    int maior = 0;
    for (const QString& l : c.valor.toString().split(u'\n'))
      maior = std::max(maior, static_cast<int>(l.size()));
    return maior;
  }
  default:
    return static_cast<int>(QString::number(c.valor.toDouble(), 'f', std::max(0, c.decimais)).size() +
                            c.simbolo.size() + 2);
  }
}

// Lays the rows out: spans merged, the cells they cover left alone, widths, heights
// and comments set.
class Escritor {
public:
  Escritor(lxw_workbook* pasta, lxw_worksheet* ws) : m_formatos(pasta), m_ws(ws) {}

  // Rows are written top to bottom, so a span records the positions it covers before the rows
  // below are reached; widths are set last, once every explicit and fitted width is known.
  void escrever(const FolhaPlanilha& folha) {
    for (size_t r = 0; r < folha.linhas.size(); ++r)
      escreverLinha(folha.linhas[r], static_cast<lxw_row_t>(r));
    ajustarLarguras(folha);
    for (const auto& [col, px] : m_larguras)
      worksheet_set_column_pixels(m_ws, col, col, px, nullptr);
  }

private:
  void escreverLinha(const LinhaPlanilha& linha, lxw_row_t r) {
    if (linha.altura > 0)
      worksheet_set_row_pixels(m_ws, r, static_cast<uint32_t>(linha.altura), nullptr);
    for (size_t i = 0; i < linha.celulas.size(); ++i) {
      const CelulaPlanilha& cel = linha.celulas[i];
      // A covered position is skipped even when the cell there is blank, so a placeholder under a
      // row span never writes over the merge.
      const auto c = static_cast<lxw_col_t>(linha.coluna(i));
      if (m_cobertas.count({r, c}))
        continue;
      escreverCelula(cel, r, c);
    }
  }

  void escreverCelula(const CelulaPlanilha& cel, lxw_row_t r, lxw_col_t c) {
    lxw_format* f = m_formatos.de(cel);
    const int cs = std::max(1, cel.colSpan), rs = std::max(1, cel.rowSpan);
    // The merge writes an empty string with the format over the whole range; the value then goes
    // into the top-left cell, and a blank span keeps only the merge.
    if (cs > 1 || rs > 1) {
      const auto r2 = static_cast<lxw_row_t>(r + rs - 1);
      const auto c2 = static_cast<lxw_col_t>(c + cs - 1);
      worksheet_merge_range(m_ws, r, c, r2, c2, "", f);
      // Every position of the range except its top-left is marked covered, including positions in
      // later rows for a rowSpan.
      for (lxw_row_t rr = r; rr <= r2; ++rr)
        for (lxw_col_t cc = c; cc <= c2; ++cc)
          if (rr != r || cc != c)
            m_cobertas.insert({rr, cc});
      if (cel.tipo != Tipo::Vazia)
        escreverValor(m_ws, r, c, cel, f);
    } else {
      escreverValor(m_ws, r, c, cel, f);
    }
    if (!cel.comentario.isEmpty())
      worksheet_write_comment(m_ws, r, c, utf8(cel.comentario).constData());
    // A later cell in the same column with its own width replaces an earlier one.
    if (cel.largura > 0)
      m_larguras[c] = static_cast<uint32_t>(cel.largura);
    if (cel.larguraAuto)
      m_ajustar.insert(c);
  }

  void ajustarLarguras(const FolhaPlanilha& folha) {
    // A fitted width replaces any explicit width for the same column because it is set after them.
    // Only cells that start in the column and span one column count, and they come from every row
    // of the sheet.
    for (const lxw_col_t col : m_ajustar) {
      int maior = 0;
      for (const LinhaPlanilha& l : folha.linhas)
        for (size_t i = 0; i < l.celulas.size(); ++i)
          if (l.coluna(i) == static_cast<int>(col) && l.celulas[i].colSpan <= 1)
            maior = std::max(maior, comprimento(l.celulas[i]));
      m_larguras[col] = static_cast<uint32_t>(maior * kPixelsPorCaractere + kMargemAjuste);
    }
  }

  Formatos m_formatos;
  lxw_worksheet* m_ws;
  std::set<std::pair<lxw_row_t, lxw_col_t>> m_cobertas;
  std::set<lxw_col_t> m_ajustar;
  std::map<lxw_col_t, uint32_t> m_larguras;
};

// Empty when the file cannot be opened, which gravar reports the same way as an empty file.
QByteArray lerArquivo(const QString& caminho) {
  QFile f(caminho);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

void GravadorPlanilha::conferirExtensao(const QString& caminho) {
  const QString ext = QFileInfo(caminho).suffix().toLower();
  if (ext != QLatin1String("xlsx") && ext != QLatin1String("xls"))
    falhar(caminho, QStringLiteral("a extensão \"%1\" não é de planilha; use .xlsx ou .xls.")
                        .arg(QFileInfo(caminho).suffix()));
}

bool GravadorPlanilha::gravarXlsx(const FolhaPlanilha& folha, const QString& caminho) {
  // The path goes through the file-system encoding, not UTF-8, because it names a file.
  Pasta pasta(workbook_new(QFile::encodeName(caminho).constData()));
  if (!pasta)
    return false;
  lxw_worksheet* ws = workbook_add_worksheet(pasta.get(), utf8(folha.nome).constData());
  if (!ws)
    return false;
  Escritor(pasta.get(), ws).escrever(folha);
  // release hands the handle to workbook_close so the deleter does not close it a second time; the
  // file is complete only after this close.
  return workbook_close(pasta.release()) == LXW_NO_ERROR;
}

void GravadorPlanilha::gravar(const FolhaPlanilha& folha, const QString& caminho) const {
  // Extension and destination are checked before anything is built.
  conferirExtensao(caminho);
  DestinoSaida().conferir(caminho);
  // The XLSX and any conversion are made in a temporary folder that is removed with it when gravar
  // returns, so a failure here leaves no partial file at the path.
  QTemporaryDir pasta;
  if (!pasta.isValid())
    falhar(caminho, QStringLiteral("a pasta temporária não pôde ser criada."));
  QString pronto = pasta.filePath(QStringLiteral("planilha.xlsx"));
  if (!gravarXlsx(folha, pronto))
    falhar(caminho, QStringLiteral("a planilha não pôde ser montada."));
  // Only a ".xls" path is converted; the converted file's path replaces pronto, and an empty
  // result means the conversion failed, with the converter's message in erro.
  if (QFileInfo(caminho).suffix().toLower() == QLatin1String("xls")) {
    const QString saida = pasta.filePath(QStringLiteral("saida"));
    QDir().mkpath(saida);
    QString erro;
    pronto = m_conversor.converter(pronto, QStringLiteral("xls:MS Excel 97"), saida, erro);
    if (pronto.isEmpty())
      throw EUserException(QStringLiteral("A conversão para Excel 97 falhou; nada foi gravado em \"%1\".\n%2")
                               .arg(caminho, erro));
  }
  // The finished bytes are read into memory so the final write is a single call; an empty read
  // counts as a failure.
  const QByteArray bytes = lerArquivo(pronto);
  if (bytes.isEmpty())
    falhar(caminho, QStringLiteral("a planilha montada não pôde ser lida."));
  // GravacaoSegura reports a failure as a non-empty message.
  if (const QString erro = GravacaoSegura::gravar(caminho, bytes); !erro.isEmpty())
    falhar(caminho, erro);
}

} // namespace qv
