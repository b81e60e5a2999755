#pragma once

#include <QWidget>

class QToolButton;

namespace qv {

// A titled group whose contents fold away under a click on its title.
class TNGrupoRetratil : public QWidget {
  Q_OBJECT
public:
  explicit TNGrupoRetratil(const QString& titulo, QWidget* parent = nullptr);

  QToolButton* btnTitulo;
  // The contents; its layout is the owner's.
  QWidget* conteudo() const { return m_conteudo; }
  bool Aberto() const;
  void setAberto(bool aberto);

private:
  QWidget* m_conteudo;
};

} // namespace qv
