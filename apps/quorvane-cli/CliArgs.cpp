#include "CliArgs.h"

CliArgs CliArgs::parse(const QStringList& argv) {
  CliArgs a;
  for (qsizetype i = 1; i < argv.size(); ++i) {
    const QString& s = argv.at(i);
    auto missing = [&](const QString& option) {
      a.error = QStringLiteral("A opção %1 precisa de um valor.").arg(option);
    };
    auto value = [&](QString& target) {
      if (i + 1 >= argv.size())
        return missing(s);
      target = argv.at(++i);
    };
    // "--db=" with nothing after the sign is as incomplete as "--db" at the end.
    auto inlineValue = [&](const QString& option, QString& target) {
      target = s.mid(option.size() + 1);
      if (target.isEmpty())
        missing(option);
    };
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
    else if (s.compare(QLatin1String("-debug"), Qt::CaseInsensitive) == 0)
      continue;
    else if (s.startsWith(QLatin1String("--")))
      a.error = QStringLiteral("Opção desconhecida: %1").arg(s);
    else if (a.command.isEmpty())
      a.command = s;
    else
      a.arguments << s;
    if (!a.error.isEmpty())
      break;
  }
  if (a.command == QLatin1String("help"))
    a.help = true;
  if (!a.backend.isEmpty() && a.backend != QLatin1String("mosek") && a.backend != QLatin1String("glpk"))
    a.error = QStringLiteral("Otimizador desconhecido: %1 (use mosek ou glpk).").arg(a.backend);
  return a;
}
