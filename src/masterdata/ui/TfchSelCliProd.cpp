/*
 * Builds the dialog for picking a client's raw materials on top of the TfchSelecao base. The
 * SelecaoCliProd owned here is opened in the constructor and handed to the base's grid through a
 * Fonte of callbacks. It is read again after the raw-material list closes. The two top buttons
 * tick or untick every row in the selection; saving is left to OK, Cancel and the save prompt.
 */
#include "masterdata/ui/TfchSelCliProd.h"

#include "data/NDBDicDomain.h"
#include "masterdata/SelecaoCliProd.h"
#include "masterdata/ui/TfchProd.h"
#include "masterdata/ui/TlstProd.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QVBoxLayout>

namespace qv {

namespace {

enum Coluna { kMateriaPrima, kFornecedor, kMacro, kMicro };

// The callbacks hold the raw pointer s, so they stay valid only while that SelecaoCliProd lives;
// here it lives as long as the dialog that owns it.
TRelFormSelGrid::Fonte fonte(SelecaoCliProd* s) {
  return {[s] { return s->count(); },
          [s](int r) { return s->cabecalho(r); },
          [s](int r) { return s->selecionado(r); },
          [s](int r) { return s->alternar(r); },
          {QStringLiteral("Matéria-Prima"), QStringLiteral("Fornecedor"), QStringLiteral("Macromineral"),
           QStringLiteral("Micromineral")},
          [s](int r, int c) -> QString {
            // kMicro and any column index above kMacro fall to the default branch and show the
            // micromineral text.
            switch (c) {
            case kMateriaPrima:
              return s->nome(r);
            case kFornecedor:
              return s->fornecedor(r);
            case kMacro:
              return TextoBOOL(s->macromineral(r), true);
            default:
              return TextoBOOL(s->micromineral(r), true);
            }
          }};
}

} // namespace

TfchSelCliProd::TfchSelCliProd(const TNContexto& ctx, int cliId, QWidget* parent)
    : TfchSelecao(ctx, parent), m_sel(std::make_unique<SelecaoCliProd>(ctx.conexao(), cliId)) {
  setWindowTitle(QStringLiteral("Seleção de Matérias-Primas do Cliente"));
  m_sel->Abrir();
  auto* topo = new QHBoxLayout;
  btnSelTodas = new QPushButton(QStringLiteral("Selecionar Todas"), this);
  btnLimpar = new QPushButton(QStringLiteral("Limpar Seleção"), this);
  for (QPushButton* b : {btnSelTodas, btnLimpar}) {
    b->setAutoDefault(false);
    topo->addWidget(b);
  }
  topo->addStretch();
  corpo->addLayout(topo);
  montar(*m_sel, m_sel->sdSel(), fonte(m_sel.get()));
  // The names share what the window gives; the yes/no columns keep their titles' width.
  QHeaderView* titulos = grid->horizontalHeader();
  titulos->setStretchLastSection(false);
  // Grid column 0 comes before the data columns, so Coluna c sits at grid column 1 + c; for
  // example kFornecedor (1) is grid column 2.
  for (const int c : {kMateriaPrima, kFornecedor})
    titulos->setSectionResizeMode(1 + c, QHeaderView::Stretch);
  for (const int c : {kMacro, kMicro}) {
    titulos->setSectionResizeMode(1 + c, QHeaderView::Fixed);
    grid->setColumnWidth(1 + c, 100);
  }
  btnCadProd = botaoNaBarra(QStringLiteral("Cadastro de Matérias-Primas"));
  connect(btnSelTodas, &QPushButton::clicked, this, [this] { SelecionarTodas(true); });
  connect(btnLimpar, &QPushButton::clicked, this, [this] { SelecionarTodas(false); });
  connect(btnCadProd, &QPushButton::clicked, this, &TfchSelCliProd::CadastroMateriasPrimas);
  setMinimumWidth(700);
  resize(760, 540);
}

TfchSelCliProd::~TfchSelCliProd() = default;

bool TfchSelCliProd::exb(const TNContexto& ctx, int cliId, QWidget* parent) {
  // The dialog is deleted when exb returns, whatever exibir reports.
  return std::make_unique<TfchSelCliProd>(ctx, cliId, parent)->exibir();
}

void TfchSelCliProd::SelecionarTodas(bool on) {
  m_sel->selecionarTodas(on);
}

void TfchSelCliProd::CadastroMateriasPrimas() {
  if (!confirmarSalvarAntes(QString::fromUtf8(kMsgSalvarAntes)))
    return;
  const TfchProdClass prod(contexto());
  TlstProd::exb(&prod, this);
  // The register may have added, renamed or removed raw materials, so the selection is read again
  // from the database.
  m_sel->Abrir();
}

} // namespace qv
