/*
 * Turns the quorvane-cli command line into a CliArgs and checks it. parse walks the arguments
 * once, records the first message it meets and stops there. It then runs the checks that need the
 * whole line: batch options, client name length and the back-end name. The remaining members read
 * --forms as solution codes, throwing EUserException for a bad code, and read --tol-value as a
 * number.
 */
#include "CliArgs.h"

#include "data/EUserException.h"

#include <cmath>
#include <utility>

namespace {

// The longest client name accepted on --client. parse refuses a longer name before any database is
// opened.
constexpr int kMaiorNomeCliente = 60;

// The match is exact and case-sensitive, so "Sim" or "não" are refused.
bool simOuNao(const QString& v) {
  return v == QLatin1String("sim") || v == QLatin1String("nao");
}

} // namespace

double CliArgs::tolerancia() const {
  bool ok = false;
  // A comma is taken as the decimal mark, so "2,5" reads as 2.5. The replacement works on a copy,
  // and tolValue keeps the text as typed.
  const double v = QString(tolValue).replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
  // "nan" and "inf" read as numbers, and a NaN passes every comparison of a range check.
  return ok && std::isfinite(v) ? v : -1.0;
}

bool CliArgs::soClienteEArquivo() const {
  return !client.isEmpty() && !out.isEmpty() && form.isEmpty() && !all && arguments.isEmpty();
}

// Keeps the first appearance of each code, in order: --forms 5,3,5 gives 5,3. Without --forms the
// list is empty. A bad code throws from formIds.
QList<int> CliArgs::formIdsDistintos() const {
  QList<int> ids;
  for (const int id : formIds())
    if (!ids.contains(id))
      ids << id;
  return ids;
}

// tolValue counts on its own, so --tol-value without --tol still marks the line as using batch
// options.
bool CliArgs::temOpcoesDeLote() const {
  return !forms.isEmpty() || !solInt.isEmpty() || !opc.isEmpty() || !tol.isEmpty() || !tolValue.isEmpty() ||
         noRefresh || noOptimise;
}

// Each bad sim/nao value overwrites error, so the message names the last bad option in the order
// --sol-int, --opc, --tol.
void CliArgs::conferirOpcoesDeLote() {
  const std::pair<const char*, QString> escolhas[] = {{"--sol-int", solInt}, {"--opc", opc}, {"--tol", tol}};
  for (const auto& [opcao, valor] : escolhas)
    if (!valor.isEmpty() && !simOuNao(valor))
      error = QStringLiteral("A opção %1 aceita sim ou nao, não '%2'.").arg(QLatin1String(opcao), valor);
  // The pairing and range checks below run only once the sim/nao values are good.
  if (!error.isEmpty())
    return;
  // --tol and --tol-value must be given together. tolerancia returns -1 for text it cannot read,
  // including nan and inf, so the 0 to 100 check below also refuses those.
  if (!tol.isEmpty() && tolValue.isEmpty())
    error = QStringLiteral("A opção --tol precisa de --tol-value com a tolerância em pontos percentuais.");
  else if (tol.isEmpty() && !tolValue.isEmpty())
    error = QStringLiteral("A opção --tol-value só vale com --tol sim|nao.");
  else if (!tolValue.isEmpty() && (tolerancia() < 0 || tolerancia() > 100))
    error = QStringLiteral("O valor de --tol-value precisa ser um número de 0 a 100 (pontos percentuais), "
                           "não '%1'.")
                .arg(tolValue);
}

// Options may stand anywhere on the line. The first argument that does not start with "--" becomes
// the command, and every later one becomes one of its arguments.
CliArgs CliArgs::parse(const QStringList& argv) {
  CliArgs a;
  // Points at the flag of the most recent --sol-int or --opc. For example, "--opc sim
  // --in-materials" sets opcMatPrm, and a later --sol-int turns the pointer to solIntMatPrm.
  bool* aplicarNosIngredientes = nullptr; // the change --in-materials belongs to
  // Starts at 1 to skip the program name.
  for (qsizetype i = 1; i < argv.size(); ++i) {
    const QString& s = argv.at(i);
    auto missing = [&](const QString& option) {
      a.error = QStringLiteral("A opção %1 precisa de um valor.").arg(option);
    };
    // Takes the next argument even when it starts with "--", so "--db --json" stores "--json" as
    // the database. When no argument follows, it sets the missing-value message instead.
    auto value = [&](QString& target) {
      if (i + 1 >= argv.size())
        return missing(s);
      target = argv.at(++i);
    };
    // "--db=" with nothing after the sign is as incomplete as "--db" at the end.
    auto inlineValue = [&](const QString& option, QString& target) {
      // Skips the option and its '=' sign: with option "--db", the text "--db=x.qv" gives "x.qv".
      target = s.mid(option.size() + 1);
      if (target.isEmpty())
        missing(option);
    };
    // "-debug", in any letter case, is passed over here. Any other single-dash word except -h is
    // taken as the command or one of its arguments.
    if (s == QLatin1String("--help") || s == QLatin1String("-h"))
      a.help = true;
    else if (s == QLatin1String("--db"))
      value(a.database);
    else if (s.startsWith(QLatin1String("--db=")))
      inlineValue(QStringLiteral("--db"), a.database);
    else if (s == QLatin1String("--backend"))
      value(a.backend);
    else if (s.startsWith(QLatin1String("--backend=")))
      inlineValue(QStringLiteral("--backend"), a.backend);
    else if (s == QLatin1String("--json"))
      a.json = true;
    else if (s == QLatin1String("--demo"))
      a.demo = true;
    else if (s == QLatin1String("--if-absent"))
      a.ifAbsent = true;
    else if (s == QLatin1String("--form"))
      value(a.form);
    else if (s == QLatin1String("--client"))
      value(a.client);
    else if (s == QLatin1String("--all"))
      a.all = true;
    else if (s == QLatin1String("--refresh"))
      a.refresh = true;
    else if (s == QLatin1String("--update-rate"))
      a.updateRate = true;
    else if (s == QLatin1String("--forms"))
      value(a.forms);
    else if (s == QLatin1String("--out"))
      value(a.out);
    else if (s == QLatin1String("--layout"))
      value(a.layout);
    else if (s == QLatin1String("--format")) {
      // When the number is missing, value has already set its message, and the error.isEmpty()
      // test keeps that message instead of the range message.
      QString n;
      value(n);
      bool ok = false;
      a.format = n.toInt(&ok);
      if (a.error.isEmpty() && (!ok || a.format < 1 || a.format > 10))
        a.error = QStringLiteral("--format precisa de um número de 1 a 10.");
    }
    else if (s == QLatin1String("--sol-int")) {
      value(a.solInt);
      // Remembers which flag a following --in-materials should set.
      aplicarNosIngredientes = &a.solIntMatPrm;
    } else if (s == QLatin1String("--opc")) {
      value(a.opc);
      aplicarNosIngredientes = &a.opcMatPrm;
    } else if (s == QLatin1String("--in-materials")) {
      if (aplicarNosIngredientes)
        *aplicarNosIngredientes = true;
      else
        a.error = QStringLiteral("A opção --in-materials precisa vir depois de --sol-int ou --opc.");
    } else if (s == QLatin1String("--tol"))
      value(a.tol);
    else if (s == QLatin1String("--tol-value"))
      value(a.tolValue);
    else if (s == QLatin1String("--no-refresh"))
      a.noRefresh = true;
    else if (s == QLatin1String("--no-optimise"))
      a.noOptimise = true;
    else if (s == QLatin1String("--to"))
      value(a.to);
    else if (s == QLatin1String("--replace"))
      a.replace = true;
    else if (s.compare(QLatin1String("-debug"), Qt::CaseInsensitive) == 0)
      continue;
    else if (s.startsWith(QLatin1String("--")))
      a.error = QStringLiteral("Opção desconhecida: %1").arg(s);
    else if (a.command.isEmpty())
      a.command = s;
    else
      a.arguments << s;
    // Stopping at the first error keeps later arguments from replacing its message.
    if (!a.error.isEmpty())
      break;
  }
  // The word "help" as the command works the same as --help.
  if (a.command == QLatin1String("help"))
    a.help = true;
  // The batch and client-name checks run only while no earlier error is set.
  if (a.error.isEmpty())
    a.conferirOpcoesDeLote();
  // No client has a longer name (the size of Cli_Nome); the engine would only refuse the
  // parameter with its own text.
  if (a.error.isEmpty() && a.client.size() > kMaiorNomeCliente)
    a.error = QStringLiteral("O nome do cliente em --client tem %1 caracteres; um nome de cliente tem no "
                             "máximo %2.")
                  .arg(a.client.size())
                  .arg(kMaiorNomeCliente);
  // This check runs last and does not look at error. Back-end names must be exact and in lower
  // case.
  if (!a.backend.isEmpty() && a.backend != QLatin1String("mosek") && a.backend != QLatin1String("glpk"))
    a.error = QStringLiteral("Otimizador desconhecido: %1 (use mosek ou glpk).").arg(a.backend);
  return a;
}

// Refuses text that toInt cannot read, such as "12a", as well as zero and negative numbers.
int formIdOf(const QString& text) {
  bool ok = false;
  const int id = text.toInt(&ok);
  if (!ok || id <= 0)
    throw qv::EUserException(QStringLiteral("Código de solução inválido: '%1'.").arg(text));
  return id;
}

// Empty parts are skipped, so "3,,4," gives 3 and 4, and repeated codes are kept. A --forms made
// only of commas gives no codes and throws. An absent --forms returns an empty list.
std::vector<int> CliArgs::formIds() const {
  std::vector<int> ids;
  for (const QString& id : forms.split(QLatin1Char(','), Qt::SkipEmptyParts))
    ids.push_back(formIdOf(id.trimmed()));
  if (!forms.isEmpty() && ids.empty())
    throw qv::EUserException(QStringLiteral("--forms precisa de códigos de solução separados por vírgula."));
  return ids;
}
