#pragma once

#include <QDate>
#include <QString>
#include <QTime>
#include <QVariant>
#include <optional>
#include <vector>

namespace qv {

// One cell of a spreadsheet as the exports build it: the kind of its value and its look.
struct CelulaPlanilha {
  enum class Tipo { Vazia, Texto, Numero, Moeda, Percentual, Data, Hora };
  enum class Alinhamento { Padrao, Esquerda, Centro };
  enum Borda { kTopo = 1, kDireita = 2, kBase = 4, kEsquerda = 8, kTodas = 15 };
  static constexpr int kGeral = -1; // decimals left to the spreadsheet's general format

  Tipo tipo = Tipo::Vazia;
  QVariant valor;
  int decimais = kGeral;
  QString simbolo; // currency symbol, written before the number
  bool milhar = false;

  int tamanhoFonte = 0; // points; 0 keeps the default
  bool negrito = false;
  std::optional<unsigned> corFonte, corFundo; // 0xRRGGBB
  Alinhamento alinhamento = Alinhamento::Padrao;
  int bordas = 0; // thin lines on these sides
  int colSpan = 1, rowSpan = 1;
  int largura = 0; // width of the cell's column in pixels; 0 leaves it
  bool larguraAuto = false;
  bool quebra = false;
  QString comentario;

  static CelulaPlanilha vazia() { return {}; }
  static CelulaPlanilha texto(const QString& t);
  static CelulaPlanilha numero(double v, int decimais = kGeral);
  static CelulaPlanilha moeda(double v, const QString& simbolo, int decimais, bool milhar = false);
  static CelulaPlanilha percentual(double v, int decimais);
  static CelulaPlanilha data(const QDate& d);
  static CelulaPlanilha hora(const QTime& t);

  // An empty cell becomes a number, keeping its look.
  void tornarNumero(double v, int decimaisNumero = kGeral);

  // Chained setters of the look.
  CelulaPlanilha& fonte(int tamanho) {
    tamanhoFonte = tamanho;
    return *this;
  }
  CelulaPlanilha& emNegrito(bool b = true) {
    negrito = b;
    return *this;
  }
  CelulaPlanilha& fundo(unsigned rgb) {
    corFundo = rgb;
    return *this;
  }
  CelulaPlanilha& corTexto(unsigned rgb) {
    corFonte = rgb;
    return *this;
  }
  CelulaPlanilha& alinhar(Alinhamento a) {
    alinhamento = a;
    return *this;
  }
  CelulaPlanilha& comBordas(int lados = kTodas) {
    bordas = lados;
    return *this;
  }
  CelulaPlanilha& abranger(int colunas, int linhas = 1) {
    colSpan = colunas;
    rowSpan = linhas;
    return *this;
  }
  CelulaPlanilha& comLargura(int pixels) {
    largura = pixels;
    return *this;
  }
  CelulaPlanilha& comQuebra() {
    quebra = true;
    return *this;
  }
  CelulaPlanilha& comComentario(const QString& c) {
    comentario = c;
    return *this;
  }
};

// A row: its cells in column order, a cell standing as many columns as it spans.
struct LinhaPlanilha {
  std::vector<CelulaPlanilha> celulas;
  int altura = 0; // pixels; 0 leaves it

  CelulaPlanilha& adicionar(CelulaPlanilha c) { return celulas.emplace_back(std::move(c)); }
  // The column the i-th cell starts in, from 0.
  int coluna(size_t i) const;
  // The cell that starts in a column, or null.
  CelulaPlanilha* celulaNaColuna(int coluna);
  // The column after the last cell.
  int fim() const { return coluna(celulas.size()); }
};

// One work sheet: rows from the top.
struct FolhaPlanilha {
  QString nome = QStringLiteral("Principal");
  std::vector<LinhaPlanilha> linhas;

  LinhaPlanilha& novaLinha() { return linhas.emplace_back(); }
};

// Colours the sheets use.
namespace cores {
constexpr unsigned kLaranja = 0xE26B0A;
constexpr unsigned kLaranjaClaro = 0xFABF8F;
constexpr unsigned kPessego = 0xFCD5B4;
constexpr unsigned kAzulEscuro = 0x244062;
constexpr unsigned kVerdeClaro = 0xEBF1DE;
constexpr unsigned kOliva = 0xD8E4BC;
constexpr unsigned kVerde = 0xC4D79B;
constexpr unsigned kBranco = 0xFFFFFF;
} // namespace cores

} // namespace qv
