#pragma once

#include <QHash>
#include <QMap>
#include <QWidget>

class QAction;
class QBoxLayout;
class QHBoxLayout;
class QLabel;
class QMenu;
class QStackedWidget;
class QTabBar;
class QToolButton;

namespace qv {

class RibbonGroup;

// A small ribbon: tabs of command groups, each group a row of large buttons and
// columns of up to three small ones over its caption. Tabs are declared in their
// order and stay hidden until a group is placed on them.
class Ribbon : public QWidget {
  Q_OBJECT
public:
  explicit Ribbon(const QStringList& tabs, QWidget* parent = nullptr);

  // Places a command button; groups appear in the order they are first named.
  QToolButton* addCommand(const QString& tab, const QString& group, QAction* action, bool large,
                          bool separatorBefore = false);
  QMenu* applicationMenu() const { return m_appMenu; }
  void setHelpAction(QAction* action);
  void setDocumentName(const QString& name);
  QString documentName() const { return m_documentName; }

  void setCurrentTab(const QString& tab);
  QString currentTab() const;
  // The tab and group a command sits on; empty when it is not on the ribbon.
  QString tabOf(const QAction* action) const;
  QString groupOf(const QAction* action) const;
  QToolButton* buttonOf(const QAction* action) const;
  QStringList visibleTabs() const;

private:
  RibbonGroup* group(const QString& tab, const QString& name);
  void atualizarVisibilidade();
  int tabIndex(const QString& tab) const;

  QStringList m_tabNames;
  QTabBar* m_tabs = nullptr;
  QStackedWidget* m_pages = nullptr;
  QList<QWidget*> m_paginas; // the commands of each tab, inside its scrolling area
  QToolButton* m_appButton = nullptr;
  QMenu* m_appMenu = nullptr;
  QToolButton* m_helpButton = nullptr;
  QLabel* m_document = nullptr;
  QString m_documentName;
  QList<QList<RibbonGroup*>> m_groups;
  QHash<const RibbonGroup*, QWidget*> m_linhas;
};

// One group of a ribbon tab: buttons above, caption below.
class RibbonGroup : public QWidget {
  Q_OBJECT
public:
  // Room for three small buttons or one large one with two text lines.
  static constexpr int kAltura = 92;
  RibbonGroup(const QString& caption, QWidget* parent);
  QToolButton* add(QAction* action, bool large, bool separatorBefore);
  QString caption() const { return m_caption; }
  QToolButton* buttonOf(const QAction* action) const;
  bool temComandoVisivel() const;

private:
  QString m_caption;
  QHBoxLayout* m_buttons = nullptr;
  QBoxLayout* m_column = nullptr;
  int m_inColumn = 0;
  QList<QToolButton*> m_all;
};

} // namespace qv
