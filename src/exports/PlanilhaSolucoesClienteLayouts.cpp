// The two layouts of the client solution sheet.
#include "exports/PlanilhaSolucoesCliente.h"

#include "data/CodeTables.h"

#include <algorithm>

namespace qv {

namespace {

using C = CelulaPlanilha;
using A = CelulaPlanilha::Alinhamento;

// The title rows span this many columns whatever the number of raw-material and nutrient columns.
constexpr int kColunasTitulo = 12;
constexpr int kFonteTitulo = 16;
constexpr int kFonteSubtitulo = 12;
constexpr int kAlturaCabecalhoOsvik = 50;
// Margins are stored as percent numbers, while a percent format multiplies by 100: a margin of 15
// becomes 0.15 and shows as 15.00%.
constexpr double kPorCento = 0.01;

const QString kReal = QStringLiteral("R$");
const QString kDolar = QStringLiteral("US$");

// NULL gives an empty cell; any other value gives a currency cell with 2 decimals and no thousands
// separator.
C moedaOuVazia(const QVariant& v, const QString& simbolo) {
  return v.isNull() ? C::vazia() : C::moeda(v.toDouble(), simbolo, 2);
}

// At least 1, so a group header still takes one column when its list is empty.
int largo(qsizetype n) {
  return std::max(1, static_cast<int>(n));
}

C cabecalhoOsvik(const QString& texto) {
  return C::texto(texto).comBordas().fundo(cores::kVerdeClaro).emNegrito().alinhar(A::Centro);
}

C grupoOsvik(const QString& texto, int colunas) {
  return C::texto(texto)
      .comBordas()
      .fundo(cores::kAzulEscuro)
      .corTexto(cores::kBranco)
      .emNegrito()
      .alinhar(A::Centro)
      .abranger(colunas);
}

// A solution's quantities in the raw-material columns that start at `inicio`.
void preencherQuantidades(LinhaPlanilha& l, int inicio, const PlanilhaSolucoesCliente::Solucao& s,
                          const QList<PlanilhaSolucoesCliente::ColunaProd>& prods) {
  // The row must already hold one single-column cell per raw material from inicio on, so each
  // lookup lands on a cell; raw materials the solution does not use keep their empty bordered
  // cell.
  for (qsizetype p = 0; p < prods.size(); ++p) {
    const auto it = s.quantidades.find(prods[p].prodId);
    if (it != s.quantidades.end())
      l.celulaNaColuna(inicio + static_cast<int>(p))->tornarNumero(it->second);
  }
}

const QString kComentarioCusto = QStringLiteral(
    "Custo da Fórmula (R$)\nVaria conforme o tipo de formulação:\n- Adubação: Custo Total da Adubação\n"
    "- Fórmula: Custo por Tonelada");
const QString kComentarioPreco = QStringLiteral(
    "Preço da Fórmula (R$)\nVaria conforme o tipo de formulação:\n- Adubação: Preço Total da Adubação\n"
    "- Fórmula: Preço por Tonelada");
const QString kComentarioCustoBase = QStringLiteral(
    "Custo base no Cliente (R$).\nPode variar nas Formulações, se não estiverem atualizadas com o Cliente.");
const QString kComentarioIngredientes =
    QStringLiteral("Inclusão dos Ingredientes:\n- Adubação: (kg)\n- Formulação: (kg/ton)");

} // namespace

FolhaPlanilha PlanilhaSolucoesCliente::montarPadrao() const {
  const Cliente cli = cliente();
  const QList<ColunaProd> prods = colunasProd();
  FolhaPlanilha folha;
  folha.novaLinha().adicionar(C::texto(QStringLiteral("Relatório de Fórmulas do Cliente"))
                                  .fonte(kFonteTitulo)
                                  .alinhar(A::Centro)
                                  .abranger(kColunasTitulo)
                                  .comBordas(C::kTopo | C::kDireita | C::kEsquerda));
  folha.novaLinha().adicionar(C::texto(QStringLiteral("Cliente / Grupo de Soluções: ") + cli.nome)
                                  .fonte(kFonteSubtitulo)
                                  .alinhar(A::Centro)
                                  .abranger(kColunasTitulo)
                                  .comBordas(C::kDireita | C::kEsquerda));
  folha.novaLinha().adicionar(C::texto(QStringLiteral("Descrição: ") + cli.razaoSocial)
                                  .fonte(kFonteSubtitulo)
                                  .alinhar(A::Centro)
                                  .abranger(kColunasTitulo)
                                  .comBordas(C::kDireita | C::kBase | C::kEsquerda));
  {
    // The blank spans the three columns of Fórmula, Custo and Preço de Venda, so Ingrediente
    // starts over the first raw material.
    LinhaPlanilha& l = folha.novaLinha();
    l.adicionar(C::vazia().abranger(3).comBordas().fundo(cores::kLaranja));
    l.adicionar(C::texto(QStringLiteral("Ingrediente"))
                    .comBordas()
                    .fundo(cores::kLaranja)
                    .emNegrito()
                    .alinhar(A::Centro)
                    .abranger(largo(prods.size())));
  }
  {
    LinhaPlanilha& l = folha.novaLinha();
    // Widths are in pixels.
    const std::pair<const char*, int> titulos[] = {{"Fórmula", 150}, {"Custo", 75}, {"Preço de Venda", 110}};
    for (const auto& [titulo, largura] : titulos)
      l.adicionar(C::texto(QString::fromUtf8(titulo))
                      .comLargura(largura)
                      .comBordas()
                      .fundo(cores::kLaranjaClaro)
                      .emNegrito());
    for (const ColunaProd& p : prods)
      l.adicionar(C::texto(p.nome).comBordas().fundo(cores::kPessego).emNegrito());
    // Only the last raw-material column is fitted, from every cell that starts in it, header and
    // quantities alike; quantities have general decimals, so they count as printed with 0
    // decimals.
    if (!prods.isEmpty())
      l.celulas.back().larguraAuto = true;
  }
  for (const Solucao& s : solucoes()) {
    LinhaPlanilha& l = folha.novaLinha();
    l.adicionar(C::texto(s.nome).comBordas().fundo(cores::kLaranjaClaro));
    l.adicionar(moedaOuVazia(s.custo, kReal).comBordas());
    l.adicionar(moedaOuVazia(s.preco, kReal).comBordas());
    // Each quantity lands under its own raw material's header.
    const int inicio = l.fim();
    for (qsizetype p = 0; p < prods.size(); ++p)
      l.adicionar(C::vazia().comBordas());
    preencherQuantidades(l, inicio, s, prods);
  }
  return folha;
}

FolhaPlanilha PlanilhaSolucoesCliente::montarOsvik() const {
  const Cliente cli = cliente();
  const QList<ColunaProd> prods = colunasProd();
  const QList<ColunaNutr> nutrs = colunasNutr();
  FolhaPlanilha folha;
  const std::pair<QString, int> titulos[] = {
      {QStringLiteral("Relatório Osvik de Fórmulas do Cliente"), kFonteTitulo},
      {QStringLiteral("Cliente / Grupo de Soluções: ") + cli.nome, kFonteSubtitulo},
      {QStringLiteral("Descrição: ") + cli.razaoSocial, kFonteSubtitulo}};
  for (const auto& [texto, fonte] : titulos)
    folha.novaLinha().adicionar(C::texto(texto).fonte(fonte).alinhar(A::Esquerda).abranger(kColunasTitulo));
  {
    LinhaPlanilha& l = folha.novaLinha();
    // The group spans, 1 + 2 + 4, cover the seven headings of the next row: Otimização; Código and
    // Fórmula; and Custo through Preço de Venda.
    l.adicionar(grupoOsvik(QStringLiteral("FECHAMENTO"), 1));
    l.adicionar(grupoOsvik(QStringLiteral("PRODUTOS"), 2));
    l.adicionar(grupoOsvik(QStringLiteral("COMPOSIÇÃO PREÇO"), 4));
    l.adicionar(grupoOsvik(QStringLiteral("INGREDIENTES"), largo(prods.size())));
    l.adicionar(grupoOsvik(QStringLiteral("GARANTIAS"), largo(nutrs.size())));
  }
  {
    LinhaPlanilha& l = folha.novaLinha();
    // A taller row for the wrapped headings.
    l.altura = kAlturaCabecalhoOsvik;
    struct Titulo {
      const char* texto;
      int largura;
      bool quebra;
      QString comentario;
    };
    const Titulo cols[] = {
        {"Otimização", 104, false, {}},
        {"Código", 89, false, {}},
        {"Fórmula", 192, false, {}},
        {"Custo", 89, false, kComentarioCusto},
        {"Acréscimo (US$)", 89, true,
         QStringLiteral("Acréscimo (US$) nas matérias-primas definido na Fórmula")},
        {"Margem (%)", 89, false, QStringLiteral("Margem (%) nas matérias-primas definida na Fórmula")},
        {"Preço de Venda", 89, true, kComentarioPreco}};
    for (const Titulo& t : cols) {
      // Each of the seven headings spans two rows, so the writer skips the cells in the first
      // seven columns of the row below; the nutrient headings do the same over their own columns.
      C c = cabecalhoOsvik(QString::fromUtf8(t.texto))
                .abranger(1, 2)
                .comLargura(t.largura)
                .comComentario(t.comentario);
      // Set directly because comQuebra can only turn wrapping on.
      c.quebra = t.quebra;
      l.adicionar(c);
    }
    for (const ColunaProd& p : prods)
      l.adicionar(C::texto(p.nome)
                      .comBordas()
                      .fundo(cores::kOliva)
                      .emNegrito()
                      .alinhar(A::Centro)
                      .comLargura(89)
                      .comQuebra());
    for (const ColunaNutr& n : nutrs)
      l.adicionar(C::texto(QStringLiteral("%1 (%2)").arg(n.nome, codeToText(codes::unidNutr(), n.unid)))
                      .comBordas()
                      .fundo(cores::kVerdeClaro)
                      .emNegrito()
                      .comLargura(76)
                      .abranger(1, 2)
                      .comQuebra());
  }
  {
    LinhaPlanilha& l = folha.novaLinha();
    // Placeholders for the seven columns covered by the headings above; they put the raw-material
    // costs at column 7, under their headers, and the writer never writes them.
    for (int i = 0; i < 7; ++i)
      l.adicionar(C::vazia());
    for (const ColunaProd& p : prods) {
      // Currency with a thousands separator; a raw material whose cost is NULL gets a blank cell
      // with the same look.
      C c = p.custoReal.isNull() ? C::vazia() : C::moeda(p.custoReal.toDouble(), kReal, 2, true);
      l.adicionar(c.comBordas().fundo(cores::kVerde).emNegrito());
    }
    if (!prods.isEmpty())
      l.celulaNaColuna(7)->comentario = kComentarioCustoBase;
  }
  bool primeira = true;
  for (const Solucao& s : solucoes()) {
    LinhaPlanilha& l = folha.novaLinha();
    // The status is turned into its text through the optimization code table.
    for (const QString& t : {codeToText(codes::otimizStatus(), s.status), s.cod, s.nome})
      l.adicionar(C::texto(t).comBordas().fundo(cores::kVerdeClaro));
    l.adicionar(moedaOuVazia(s.custo, kReal).comBordas());
    l.adicionar(moedaOuVazia(s.acrescimoDolar, kDolar).comBordas());
    l.adicionar(
        (s.margem.isNull() ? C::vazia() : C::percentual(s.margem.toDouble() * kPorCento, 2)).comBordas());
    l.adicionar(moedaOuVazia(s.preco, kReal).comBordas());
    const int inicioProd = l.fim();
    for (qsizetype p = 0; p < prods.size(); ++p)
      l.adicionar(C::vazia().comBordas());
    // Only the first solution row carries the inclusion note, on its first raw-material cell.
    if (primeira && !prods.isEmpty())
      l.celulaNaColuna(inicioProd)->comentario = kComentarioIngredientes;
    primeira = false;
    preencherQuantidades(l, inicioProd, s, prods);
    const int inicioNutr = l.fim();
    // Nutrient cells start empty on the green background, and tornarNumero keeps that background
    // when a value is filled in.
    for (qsizetype n = 0; n < nutrs.size(); ++n)
      l.adicionar(C::vazia().comBordas().fundo(cores::kVerdeClaro));
    // Nutrients the solution lacks keep the empty cell.
    for (qsizetype n = 0; n < nutrs.size(); ++n) {
      const auto it = s.nutrientes.find(nutrs[n].nutrId);
      if (it == s.nutrientes.end())
        continue;
      CelulaPlanilha* c = l.celulaNaColuna(inicioNutr + static_cast<int>(n));
      c->tornarNumero(it->second.prop);
      // A guaranteed nutrient's value is shown in bold.
      c->negrito = it->second.garantido;
    }
  }
  return folha;
}

} // namespace qv
