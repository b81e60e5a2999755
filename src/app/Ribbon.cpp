/*
 * Builds the ribbon: a top row with the application menu button, the tab bar, the document name
 * and an optional help button, above a stack holding one sideways-scrolling page per declared tab.
 * addCommand finds or creates the named group on the tab's page and lets RibbonGroup lay out the
 * button. Visibility flows upward from actions: each button follows its action, each group and its
 * separator line follow their buttons, and each tab follows its groups. Lookups by action search
 * the tabs in order and the groups in order of creation.
 */
#include "app/Ribbon.h"

#include <QAction>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTabBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace qv {

namespace {

// A column holds at most this many small buttons; the next one opens a new column.
constexpr int kSmallPerColumn = 3;
constexpr int kLargeIcon = 32;
constexpr int kSmallIcon = 16;

QFrame* verticalLine(QWidget* parent) {
  auto* line = new QFrame(parent);
  line->setFrameShape(QFrame::VLine);
  line->setFrameShadow(QFrame::Sunken);
  return line;
}

} // namespace

// A tab's position in the given list is its index in m_tabs, m_pages, m_paginas and m_groups,
// which are filled together and stay aligned.
Ribbon::Ribbon(const QStringList& tabs, QWidget* parent) : QWidget(parent), m_tabNames(tabs) {
  setObjectName(QStringLiteral("Ribbon1"));
  m_appMenu = new QMenu(this);
  m_appButton = new QToolButton(this);
  m_appButton->setObjectName(QStringLiteral("btnMenuAplicativo"));
  m_appButton->setText(QStringLiteral("Arquivo"));
  m_appButton->setMenu(m_appMenu);
  m_appButton->setPopupMode(QToolButton::InstantPopup);
  m_appButton->setToolButtonStyle(Qt::ToolButtonTextOnly);
  m_appButton->setStyleSheet(QStringLiteral(
      "QToolButton { background: #1E6FB8; color: white; border: none; border-radius: 3px; padding: 3px 12px; "
      "}"
      "QToolButton:hover { background: #2A82D0; } QToolButton::menu-indicator { image: none; }"));
  m_tabs = new QTabBar(this);
  m_tabs->setDrawBase(false);
  m_tabs->setExpanding(false);
  m_pages = new QStackedWidget(this);
  m_pages->setObjectName(QStringLiteral("ribbonPages"));
  for (const QString& name : tabs) {
    // Each tab starts hidden; atualizarVisibilidade shows it once one of its groups has a visible
    // command.
    m_tabs->setTabVisible(m_tabs->addTab(name), false);
    // A narrow window scrolls the commands sideways rather than cutting their captions.
    auto* rolagem = new QScrollArea(m_pages);
    rolagem->setFrameShape(QFrame::NoFrame);
    rolagem->setWidgetResizable(true);
    rolagem->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    rolagem->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("ribbonPage"));
    auto* row = new QHBoxLayout(page);
    row->setContentsMargins(4, 2, 4, 2);
    row->setSpacing(2);
    // The trailing stretch keeps the groups packed to the left; group() inserts each new group
    // before it.
    row->addStretch();
    rolagem->setWidget(page);
    // The room is one group plus the row's 2+2 margins plus the scroll bar, so a shown bar does
    // not cover the buttons; with a 16-pixel bar the page is at least 112 high.
    rolagem->setMinimumHeight(RibbonGroup::kAltura + 4 + rolagem->horizontalScrollBar()->sizeHint().height());
    m_pages->addWidget(rolagem);
    m_paginas.append(page);
    m_groups.append(QList<RibbonGroup*>());
  }
  // Works because tab indices and page indices match.
  connect(m_tabs, &QTabBar::currentChanged, m_pages, &QStackedWidget::setCurrentIndex);
  m_document = new QLabel(this);
  m_document->setObjectName(QStringLiteral("lblDocumento"));
  m_document->setStyleSheet(QStringLiteral("color: #505050;"));
  m_helpButton = new QToolButton(this);
  m_helpButton->setObjectName(QStringLiteral("btnAjudaRibbon"));
  m_helpButton->setAutoRaise(true);
  // It stays hidden until setHelpAction gives it an action.
  m_helpButton->setVisible(false);

  auto* top = new QHBoxLayout;
  top->setContentsMargins(4, 4, 4, 0);
  top->addWidget(m_appButton);
  top->addSpacing(6);
  top->addWidget(m_tabs);
  top->addStretch();
  top->addWidget(m_document);
  top->addWidget(m_helpButton);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addLayout(top);
  layout->addWidget(m_pages);
  m_pages->setAutoFillBackground(true);
  m_pages->setStyleSheet(QStringLiteral("#ribbonPage { background: #F3F6FA; } "
                                        "#ribbonPages { background: #F3F6FA; border-top: 1px solid #B8C7D9; "
                                        "border-bottom: 1px solid #B8C7D9; }"));
  // The height is fixed, so the ribbon does not grow when the window does.
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

int Ribbon::tabIndex(const QString& tab) const {
  // -1 for a name not declared; with a repeated name, the first position is used.
  return static_cast<int>(m_tabNames.indexOf(tab));
}

RibbonGroup* Ribbon::group(const QString& tab, const QString& name) {
  const int t = tabIndex(tab);
  // The tab must be one declared at construction.
  Q_ASSERT(t >= 0);
  // Groups are matched by caption, so naming a group again returns the existing one.
  for (RibbonGroup* g : m_groups[t])
    if (g->caption() == name)
      return g;
  QWidget* page = m_paginas[t];
  auto* row = static_cast<QHBoxLayout*>(page->layout());
  auto* g = new RibbonGroup(name, page);
  // Before the closing stretch, with a line between groups.
  const int at = row->count() - 1;
  row->insertWidget(at, g);
  QWidget* linha = verticalLine(page);
  row->insertWidget(at + 1, linha);
  m_linhas.insert(g, linha);
  m_groups[t].append(g);
  return g;
}

QToolButton* Ribbon::addCommand(const QString& tab, const QString& groupName, QAction* action, bool large,
                                bool separatorBefore) {
  QToolButton* b = group(tab, groupName)->add(action, large, separatorBefore);
  connect(action, &QAction::changed, this, &Ribbon::atualizarVisibilidade);
  // Runs at once, so a command whose action starts hidden leaves its group and tab hidden.
  atualizarVisibilidade();
  return b;
}

// A group shows while one of its commands does, a tab while one of its groups does: the
// commands keep their places and appear as their windows arrive.
void Ribbon::atualizarVisibilidade() {
  for (int t = 0; t < m_groups.size(); ++t) {
    bool algum = false;
    for (RibbonGroup* g : m_groups[t]) {
      const bool v = g->temComandoVisivel();
      g->setVisible(v);
      // value() gives null for a group without a line.
      if (QWidget* linha = m_linhas.value(g))
        linha->setVisible(v);
      algum = algum || v;
    }
    m_tabs->setTabVisible(t, algum);
  }
}

void Ribbon::setHelpAction(QAction* action) {
  m_helpButton->setDefaultAction(action);
  m_helpButton->setToolButtonStyle(Qt::ToolButtonIconOnly);
  m_helpButton->setVisible(true);
}

void Ribbon::setDocumentName(const QString& name) {
  m_documentName = name;
  m_document->setText(name);
  m_document->setToolTip(name);
}

void Ribbon::setCurrentTab(const QString& tab) {
  const int t = tabIndex(tab);
  if (t >= 0)
    m_tabs->setCurrentIndex(t);
}

QString Ribbon::currentTab() const {
  // value() gives an empty string for an index outside the list.
  return m_tabs->currentIndex() >= 0 ? m_tabNames.value(m_tabs->currentIndex()) : QString();
}

QStringList Ribbon::visibleTabs() const {
  QStringList out;
  // The tabs are listed in their declared order.
  for (int i = 0; i < m_tabs->count(); ++i)
    if (m_tabs->isTabVisible(i))
      out << m_tabNames[i];
  return out;
}

// The first match wins, in tab order and then in group order.
QToolButton* Ribbon::buttonOf(const QAction* action) const {
  for (const auto& groups : m_groups)
    for (RibbonGroup* g : groups)
      if (QToolButton* b = g->buttonOf(action))
        return b;
  return nullptr;
}

QString Ribbon::tabOf(const QAction* action) const {
  for (int t = 0; t < m_groups.size(); ++t)
    for (RibbonGroup* g : m_groups[t])
      if (g->buttonOf(action))
        return m_tabNames[t];
  return {};
}

QString Ribbon::groupOf(const QAction* action) const {
  for (const auto& groups : m_groups)
    for (RibbonGroup* g : groups)
      if (g->buttonOf(action))
        return g->caption();
  return {};
}

RibbonGroup::RibbonGroup(const QString& caption, QWidget* parent) : QWidget(parent), m_caption(caption) {
  m_buttons = new QHBoxLayout;
  m_buttons->setSpacing(2);
  m_buttons->setContentsMargins(2, 2, 2, 0);
  auto* label = new QLabel(caption, this);
  label->setAlignment(Qt::AlignCenter);
  label->setStyleSheet(QStringLiteral("color: #3C4D63;"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(2, 0, 2, 2);
  layout->setSpacing(2);
  // The button row takes the spare height (stretch 1), so the caption stays at the bottom.
  layout->addLayout(m_buttons, 1);
  layout->addWidget(label);
  // Every group is at least the height the ribbon reserves for its pages.
  setMinimumHeight(kAltura);
}

bool RibbonGroup::temComandoVisivel() const {
  // A button without an action counts as hidden.
  for (const QToolButton* b : m_all)
    if (b->defaultAction() && b->defaultAction()->isVisible())
      return true;
  return false;
}

QToolButton* RibbonGroup::add(QAction* action, bool large, bool separatorBefore) {
  // A separator goes only between buttons, never before the first one, and it closes the current
  // column so the next small button starts a new one.
  if (separatorBefore && !m_all.isEmpty()) {
    m_buttons->addWidget(verticalLine(this));
    m_column = nullptr;
  }
  auto* button = new QToolButton(this);
  button->setDefaultAction(action);
  // A tool button does not follow its action's visibility by itself.
  const auto seguir = [button, action] { button->setHidden(!action->isVisible()); };
  // The connection has the button as context, so it ends when the button is destroyed.
  connect(action, &QAction::changed, button, seguir);
  seguir();
  button->setAutoRaise(true);
  if (large) {
    button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    button->setIconSize(QSize(kLargeIcon, kLargeIcon));
    button->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Expanding);
    button->setMinimumWidth(64);
    m_buttons->addWidget(button);
    // A large button closes the open column, so later small buttons start a fresh column to its
    // right.
    m_column = nullptr;
  } else {
    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    button->setIconSize(QSize(kSmallIcon, kSmallIcon));
    button->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);
    // Example: the fourth small button in a row finds m_inColumn at 3 and opens a new column.
    if (!m_column || m_inColumn == kSmallPerColumn) {
      m_column = new QVBoxLayout;
      m_column->setSpacing(0);
      m_column->addStretch();
      m_buttons->addLayout(m_column);
      m_inColumn = 0;
    }
    // The column starts as a lone stretch, and each button is inserted just before it, so the
    // buttons stack from the top in the order they are added.
    m_column->insertWidget(m_column->count() - 1, button);
    ++m_inColumn;
  }
  // m_all keeps every button in order for the visibility check and the lookups.
  m_all.append(button);
  return button;
}

QToolButton* RibbonGroup::buttonOf(const QAction* action) const {
  for (QToolButton* b : m_all)
    if (b->defaultAction() == action)
      return b;
  return nullptr;
}

} // namespace qv
