#pragma once

#include "data/Prompter.h"

#include <QPointer>
#include <QWidget>

namespace qv {

// The program's prompter for windows: message boxes and the standard file dialogs,
// parented to the active window so they stay in front of it.
class QtPrompter : public Prompter {
public:
  explicit QtPrompter(QWidget* parent = nullptr) : m_parent(parent) {}

  void setParent(QWidget* parent) { m_parent = parent; }

  void information(const QString& text) override;
  void warning(const QString& text) override;
  void error(const QString& text) override;
  bool askYesNo(const QString& text) override;
  bool warnYesNo(const QString& text) override;
  bool askOkCancel(const QString& text) override;
  Answer askYesNoCancel(const QString& text) override;
  std::optional<QString> inputText(const QString& caption, const QString& prompt,
                                   const QString& initial) override;
  std::optional<QString> openFileName(const QString& caption, const QString& filter) override;
  std::optional<QString> saveFileNameNoConfirm(const QString& caption, const QString& suggested,
                                               const QString& filter) override;
  std::optional<QString> openFileNameIn(const QString& caption, const QString& folder,
                                        const QString& filter) override;
  std::optional<ArquivoSalvo> saveFileNameFiltro(const QString& caption, const QString& suggested,
                                                 const QString& filter) override;
  std::optional<QString> saveFileName(const QString& caption, const QString& suggested,
                                      const QString& filter) override;
  std::optional<QString> folderName(const QString& caption, const QString& initial) override;
  std::optional<unsigned> colorChoice(unsigned initialRgb) override;

private:
  QWidget* parentWidget() const;
  // The save dialog of every save: a name typed without extension gets the chosen filter
  // entry's, and the checks and the question about an existing file are about that final
  // name; a refused or kept name brings the dialog back.
  std::optional<ArquivoSalvo> salvar(const QString& caption, const QString& suggested, const QString& filter,
                                     bool confirmar);
  bool aceitarDestino(const QString& caminho);

  QPointer<QWidget> m_parent;
};

} // namespace qv
