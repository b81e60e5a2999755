#pragma once

#include "data/Prompter.h"

#include <QList>
#include <QVariant>
#include <stdexcept>

namespace qv {

// A prompter for tests: answers are queued in order and every text shown is recorded
// with its kind, so a test can check both what was asked and what was said.
class ScriptedPrompter : public Prompter {
public:
  struct Shown {
    QString
        kind; // "information", "warning", "error", "yesno", "warnyesno", "okcancel", "yesnocancel", "input", "open", "save", "folder"
    QString text;
  };

  // Queue answers: bool for Yes/No, Answer for Yes/No/Cancel, QString for inputs and
  // files, an invalid QVariant for a cancelled input or file dialog.
  void push(const QVariant& answer) { m_answers << answer; }
  void pushAnswer(Answer a) { m_answers << QVariant::fromValue(static_cast<int>(a)); }

  void information(const QString& text) override { m_shown.push_back({"information", text}); }
  void warning(const QString& text) override { m_shown.push_back({"warning", text}); }
  void error(const QString& text) override { m_shown.push_back({"error", text}); }
  bool askYesNo(const QString& text) override {
    m_shown.push_back({"yesno", text});
    return next().toBool();
  }
  bool warnYesNo(const QString& text) override {
    m_shown.push_back({"warnyesno", text});
    return next().toBool();
  }
  bool askOkCancel(const QString& text) override {
    m_shown.push_back({"okcancel", text});
    return next().toBool();
  }
  Answer askYesNoCancel(const QString& text) override {
    m_shown.push_back({"yesnocancel", text});
    return static_cast<Answer>(next().toInt());
  }
  std::optional<QString> inputText(const QString&, const QString& prompt, const QString&) override {
    m_shown.push_back({"input", prompt});
    return text(next());
  }
  std::optional<QString> openFileName(const QString& caption, const QString&) override {
    m_shown.push_back({"open", caption});
    return text(next());
  }
  std::optional<QString> saveFileName(const QString& caption, const QString&, const QString&) override {
    m_shown.push_back({"save", caption});
    return text(next());
  }
  // Answered with a QVariantList {path, filter entry from 1}, or like saveFileName.
  std::optional<ArquivoSalvo> saveFileNameFiltro(const QString& caption, const QString&, const QString&) override {
    m_shown.push_back({"save", caption});
    const QVariant v = next();
    if (v.typeId() == QMetaType::QVariantList)
      return ArquivoSalvo{v.toList().value(0).toString(), v.toList().value(1).toInt()};
    const auto c = text(v);
    return c ? std::optional<ArquivoSalvo>(ArquivoSalvo{*c, 0}) : std::nullopt;
  }
  std::optional<QString> folderName(const QString& caption, const QString&) override {
    m_shown.push_back({"folder", caption});
    return text(next());
  }
  // Answered with an unsigned 0xRRGGBB, or an invalid QVariant for Cancel.
  std::optional<unsigned> colorChoice(unsigned initialRgb) override {
    m_shown.push_back({"color", QString::number(initialRgb, 16)});
    const QVariant v = next();
    if (!v.isValid())
      return std::nullopt;
    return v.toUInt();
  }

  const QList<Shown>& shown() const { return m_shown; }
  void clearShown() { m_shown.clear(); }
  int pendingAnswers() const { return static_cast<int>(m_answers.size()); }

private:
  QVariant next() {
    if (m_answers.isEmpty())
      throw std::logic_error("ScriptedPrompter: a question was asked that the test did not answer");
    return m_answers.takeFirst();
  }
  static std::optional<QString> text(const QVariant& v) {
    if (!v.isValid())
      return std::nullopt;
    return v.toString();
  }

  QList<QVariant> m_answers;
  QList<Shown> m_shown;
};

} // namespace qv
