#include "solutions/ui/TfchRelFormNutr.h"

#include "solutions/RelFormNutrSel.h"

#include <QAbstractTableModel>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPointer>
#include <QVBoxLayout>

namespace qv {

namespace {

constexpr int kPontosCelula = 8;

class TRelFormSelModel : public QAbstractTableModel {
public:
  TRelFormSelModel(TNDataSet& ds, const TRelFormSelGrid::Fonte& fonte, QFont base, QObject* parent)
      : QAbstractTableModel(parent), m_ds(&ds), m_fonte(fonte), m_base(std::move(base)), m_cabecalho(m_base) {
    m_cabecalho.setBold(true);
    m_cabecalho.setItalic(true);
    auto reset = [this] {
      beginResetModel();
      endResetModel();
    };
    connect(&ds, &TNDataSet::layoutChanged, this, reset);
    connect(&ds, &QObject::destroyed, this, reset);
    connect(&ds, &TNDataSet::rowChanged, this, [this](int r) {
      if (r >= 0 && r < rowCount())
        emit dataChanged(index(r, 0), index(r, columnCount() - 1));
    });
  }

  // The rows go with their dataset, which may die before the view is hidden.
  int rowCount(const QModelIndex& parent = {}) const override {
    return parent.isValid() || !m_ds ? 0 : m_fonte.linhas();
  }
  int columnCount(const QModelIndex& parent = {}) const override {
    return parent.isValid() ? 0 : static_cast<int>(m_fonte.titulos.size()) + 1;
  }

  QVariant data(const QModelIndex& index, int role) const override {
    if (!index.isValid() || !m_ds)
      return {};
    const int r = index.row();
    const bool cab = m_fonte.cabecalho(r);
    switch (role) {
    case Qt::DisplayRole:
      return index.column() == 0 ? QVariant() : QVariant(m_fonte.texto(r, index.column() - 1));
    case Qt::CheckStateRole:
      if (index.column() != 0 || cab)
        return {};
      return m_fonte.marcado(r) ? Qt::Checked : Qt::Unchecked;
    case Qt::FontRole:
      return cab ? m_cabecalho : m_base;
    default:
      return {};
    }
  }

  QVariant headerData(int section, Qt::Orientation o, int role) const override {
    if (o != Qt::Horizontal || role != Qt::DisplayRole || section == 0)
      return {};
    return m_fonte.titulos.value(section - 1);
  }

  // Ticks change through the grid's click, never through an editor.
  Qt::ItemFlags flags(const QModelIndex& index) const override {
    if (!index.isValid() || !m_ds)
      return Qt::NoItemFlags;
    return m_fonte.cabecalho(index.row()) ? Qt::ItemIsEnabled : Qt::ItemIsEnabled | Qt::ItemIsSelectable;
  }

private:
  QPointer<TNDataSet> m_ds;
  const TRelFormSelGrid::Fonte& m_fonte;
  QFont m_base, m_cabecalho;
};

} // namespace

TRelFormSelGrid::TRelFormSelGrid(TNDataSet& ds, Fonte fonte, QWidget* parent)
    : QTableView(parent), m_ds(&ds), m_fonte(std::move(fonte)) {
  QFont f = font();
  f.setPointSize(kPontosCelula);
  setFont(f);
  setModel(new TRelFormSelModel(ds, m_fonte, f, this));
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setWordWrap(false);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  verticalHeader()->hide();
  verticalHeader()->setDefaultSectionSize(QFontMetrics(f).height() + 6);
  horizontalHeader()->setHighlightSections(false);
  horizontalHeader()->setSectionResizeMode(0, QHeaderView::Fixed);
  horizontalHeader()->setStretchLastSection(true);
  setColumnWidth(0, 24);
  connect(this, &QAbstractItemView::clicked, this, [this](const QModelIndex& i) {
    if (i.column() == 0)
      alternar(i.row());
  });
}

void TRelFormSelGrid::alternar(int row) {
  if (!m_ds || row < 0 || row >= m_fonte.linhas() || m_fonte.cabecalho(row))
    return;
  try {
    m_fonte.alternar(row);
  } catch (const EUserException& e) {
    PrompterFichas().error(e.message());
  }
}

void TRelFormSelGrid::keyPressEvent(QKeyEvent* e) {
  if (e->key() == Qt::Key_Space && currentIndex().isValid()) {
    alternar(currentIndex().row());
    return;
  }
  QTableView::keyPressEvent(e);
}

TfchRelFormNutr::TfchRelFormNutr(QSqlDatabase db, int formId, QWidget* parent)
    : TNdlgFicha(parent), m_sel(std::make_unique<RelFormNutrSel>(std::move(db), formId)) {
  setWindowTitle(QStringLiteral("Nutrientes da Formulação"));
  m_sel->Abrir();
  dtsMestre->setDataSet(&m_sel->sdRFN());
  RelFormNutrSel* s = m_sel.get();
  TRelFormSelGrid::Fonte f{
      [s] { return s->count(); },
      [s](int r) { return s->cabecalho(r); },
      [s](int r) { return s->selecionado(r); },
      [s](int r) { return s->alternar(r); },
      {QStringLiteral("Nutriente"), QStringLiteral("Abreviação"), QStringLiteral("Obrigatório")},
      [s](int r, int c) -> QString {
        switch (c) {
        case 0:
          return s->nome(r);
        case 1:
          return s->abreviacao(r);
        default:
          return s->cabecalho(r) ? QString()
                                 : (s->obrigatorio(r) ? QStringLiteral("Sim") : QStringLiteral("Não"));
        }
      }};
  grid = new TRelFormSelGrid(m_sel->sdRFN(), std::move(f), this);
  grid->setColumnWidth(1, 190);
  grid->setColumnWidth(2, 80);
  corpo->addWidget(grid);
  btnApl->hide();
  Dic = DicAplicacao();
  // A refused row keeps the window open with the ticks as they were.
  btnOk->OnAction = [this] {
    if (salvar())
      done(QDialog::Accepted);
  };
  resize(440, 460);
}

TfchRelFormNutr::~TfchRelFormNutr() = default;

bool TfchRelFormNutr::salvar() {
  try {
    m_sel->Salvar();
    return true;
  } catch (const EDatabaseError& e) {
    PrompterFichas().error(Dic ? Dic->GetErrMsg(e.message(), m_sel->ultimaGravacao()) : e.message());
    return false;
  }
}

bool TfchRelFormNutr::Exb(QSqlDatabase db, int formId, QWidget* parent) {
  const auto dlg = std::make_unique<TfchRelFormNutr>(std::move(db), formId, parent);
  return dlg->exec() == QDialog::Accepted;
}

} // namespace qv
