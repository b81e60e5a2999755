/*
 * Writes two listings of a model, variables and rows, each sorted without regard to case, and
 * deletes the model files left by earlier runs. The once-only deletion keeps a set of absolute
 * folder paths behind a mutex, so concurrent callers clean each folder at most once per process.
 */
#include "solutions/ModelListings.h"

#include "data/EUserException.h"
#include "engine/Solver.h"
#include "engine/WholeFile.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QStringList>
#include <algorithm>
#include <mutex>
#include <set>

namespace qv {

namespace {

void salvarOrdenado(QStringList linhas, const QString& path) {
  // Whole lines are compared, so entries sort by name first, and names that differ only in case
  // are ordered by what follows.
  std::sort(linhas.begin(), linhas.end(),
            [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
  // Every line ends with a newline, the last one included.
  const QByteArray text = linhas.join(QLatin1Char('\n')).append(QLatin1Char('\n')).toUtf8();
  // A failed write becomes an EUserException naming the path.
  if (writeWholeFile(path.toLocal8Bit().toStdString(), std::string_view(text.constData(), text.size())) !=
      FileWrite::Ok)
    throw EUserException(QStringLiteral("Não foi possível gravar o arquivo \"%1\".").arg(path));
}

} // namespace

void EscreverListagens(const TRestr& restr, const TVarList& vars, const QString& dir, const QString& suffix) {
  QStringList lv;
  lv.reserve(vars.Count());
  for (int j = 0; j < vars.Count(); ++j) {
    const TVar& v = vars[j];
    QStringList linhas;
    for (int k = 0; k < v.RestrNum(); ++k)
      linhas << QString::number(v.RestrLin(k) - 1);
    // Each line has the form "name<TAB>(column):[row numbers]".
    lv << QStringLiteral("%1\t(%2):[%3]")
              .arg(QString::fromStdString(v.Nome()))
              .arg(j)
              .arg(linhas.join(QStringLiteral(", ")));
  }
  const QLocale loc;
  QStringList lr;
  lr.reserve(restr.Count());
  for (int i = 0; i < restr.Count(); ++i)
    lr << QStringLiteral("%1\t(%2)\t%3\t%4")
              .arg(QString::fromStdString(restr.Nome[static_cast<std::size_t>(i)]))
              .arg(i)
              .arg(QString::fromStdString(SinalStr(restr.Dir[static_cast<std::size_t>(i)])))
              .arg(loc.toString(restr.RHS[static_cast<std::size_t>(i)], 'g', QLocale::FloatingPointShortest));
  salvarOrdenado(lv, dir + QStringLiteral("LstVar") + suffix + QStringLiteral(".txt"));
  salvarOrdenado(lr, dir + QStringLiteral("LstRestr") + suffix + QStringLiteral(".txt"));
}

void LimparArquivosModelo(const QString& dir) {
  const QDir d(dir);
  // Only plain files matching the patterns are removed; subfolders are left alone.
  for (const QString& name : d.entryList(
           {QStringLiteral("*.lp"), QStringLiteral("*.lp.txt"), QStringLiteral("*.lp.inv")}, QDir::Files))
    QFile::remove(d.filePath(name));
}

void LimparArquivosModeloUmaVez(const QString& dir) {
  static std::mutex guarda;
  static std::set<QString> limpas;
  const std::lock_guard<std::mutex> lock(guarda);
  // The absolute path makes relative and absolute spellings of one folder count once.
  // insert(...).second is false when the folder was already cleaned, and the cleaning runs while
  // the lock is held.
  if (limpas.insert(QDir(dir).absolutePath()).second)
    LimparArquivosModelo(dir);
}

} // namespace qv
