#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace qv {

// The one way the program informs, warns and asks. Windows get message boxes; hidden
// editors and the command line get answers fixed by their caller; tests script them.
class Prompter {
public:
  enum class Answer { Yes, No, Cancel };

  virtual ~Prompter() = default;

  virtual void information(const QString& text) = 0;
  virtual void warning(const QString& text) = 0;
  virtual void error(const QString& text) = 0;
  virtual bool askYesNo(const QString& text) = 0;
  // A warning with Yes and No (true on Yes): the confirmation of long or far-reaching work.
  virtual bool warnYesNo(const QString& text) = 0;
  // A question with OK and Cancel (true on OK): the confirmation of a deletion.
  virtual bool askOkCancel(const QString& text) = 0;
  virtual Answer askYesNoCancel(const QString& text) = 0;
  // Empty optional when the user cancels.
  virtual std::optional<QString> inputText(const QString& caption, const QString& prompt,
                                           const QString& initial) = 0;
  // File and folder choosers; an empty optional when the user cancels. A save dialog returns
  // the final name (a name typed without extension takes the chosen filter entry's) and asks
  // about that name before it replaces an existing file.
  virtual std::optional<QString> openFileName(const QString& caption, const QString& filter) = 0;
  virtual std::optional<QString> saveFileName(const QString& caption, const QString& suggested,
                                              const QString& filter) = 0;
  virtual std::optional<QString> folderName(const QString& caption, const QString& initial) = 0;
  // A save dialog that leaves the question about an existing file to its caller.
  virtual std::optional<QString> saveFileNameNoConfirm(const QString& caption, const QString& suggested,
                                                       const QString& filter) {
    return saveFileName(caption, suggested, filter);
  }
  // An open dialog that starts in a given folder.
  virtual std::optional<QString> openFileNameIn(const QString& caption, const QString& /*folder*/,
                                                const QString& filter) {
    return openFileName(caption, filter);
  }
  // A save dialog that also tells which entry of its ";;"-separated filter was chosen,
  // counted from 1 (0 when the dialog cannot tell).
  struct ArquivoSalvo {
    QString caminho;
    int filtro = 0;
  };
  virtual std::optional<ArquivoSalvo> saveFileNameFiltro(const QString& caption, const QString& suggested,
                                                         const QString& filter) {
    const auto c = saveFileName(caption, suggested, filter);
    return c ? std::optional<ArquivoSalvo>(ArquivoSalvo{*c, 0}) : std::nullopt;
  }
  // The system colour chooser, preset to a colour (0xRRGGBB); empty when cancelled.
  virtual std::optional<unsigned> colorChoice(unsigned initialRgb) = 0;
};

// Never shows anything: questions get the answers its owner set, messages are kept.
class SilentPrompter : public Prompter {
public:
  explicit SilentPrompter(bool yes = false, Answer yesNoCancel = Answer::Cancel)
      : m_yes(yes), m_yesNoCancel(yesNoCancel) {}

  void information(const QString& text) override { m_messages << text; }
  void warning(const QString& text) override { m_messages << text; }
  void error(const QString& text) override { m_messages << text; }
  bool askYesNo(const QString& text) override {
    m_messages << text;
    return m_yes;
  }
  bool warnYesNo(const QString& text) override { return askYesNo(text); }
  bool askOkCancel(const QString& text) override { return askYesNo(text); }
  Answer askYesNoCancel(const QString& text) override {
    m_messages << text;
    return m_yesNoCancel;
  }
  std::optional<QString> inputText(const QString&, const QString&, const QString&) override {
    return std::nullopt;
  }
  std::optional<QString> openFileName(const QString&, const QString&) override { return std::nullopt; }
  std::optional<QString> saveFileName(const QString&, const QString&, const QString&) override {
    return std::nullopt;
  }
  std::optional<QString> folderName(const QString&, const QString&) override { return std::nullopt; }
  std::optional<unsigned> colorChoice(unsigned) override { return std::nullopt; }

  const QStringList& messages() const { return m_messages; }

private:
  bool m_yes;
  Answer m_yesNoCancel;
  QStringList m_messages;
};

} // namespace qv
