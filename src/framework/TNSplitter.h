#pragma once

#include <QSplitter>
#include <QSplitterHandle>

namespace qv {

// A splitter whose handle is either a bevel or a dotted grip.
class TNSplitter : public QSplitter {
  Q_OBJECT
public:
  explicit TNSplitter(Qt::Orientation o, QWidget* parent = nullptr);
  bool Beveled() const { return m_beveled; }
  void setBeveled(bool on);

protected:
  QSplitterHandle* createHandle() override;

private:
  bool m_beveled = false;
};

class TNSplitterHandle : public QSplitterHandle {
  Q_OBJECT
public:
  TNSplitterHandle(Qt::Orientation o, TNSplitter* parent) : QSplitterHandle(o, parent), m_splitter(parent) {}
  // The grip's two dot colours: each channel 51 lighter or darker, within 0..255.
  static QColor clara(const QColor& c);
  static QColor escura(const QColor& c);

protected:
  void paintEvent(QPaintEvent* e) override;

private:
  TNSplitter* m_splitter;
};

} // namespace qv
