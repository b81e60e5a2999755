#pragma once

#include <QList>
#include <QString>
#include <QVariant>
#include <optional>

namespace qv {

// The choice of a client and some of its solutions, shared by the exports that work on a
// client's solutions: the statements of its lists, when OK may close, and what it gives.
class SelecaoCliLotes {
public:
  // A row of the solution list as the user left it.
  struct Linha {
    int formId = 0;
    QString nome;
    int status = 0;
    bool marcada = false;
  };
  // What the choice gives back.
  struct Resultado {
    int Cli_Id = 0;
    QString Cli_Nome;
    QList<int> vetId;
    QString vetTexto;
  };

  // Every client by name with the number of its solutions (0 for none).
  static QString sqlClientes();
  // The client's solutions (parameter :Cli_Id), in the order the database gives them.
  static QString sqlSolucoes();

  // Whether a row shows while "exibir só atualizadas" is checked or not.
  static bool visivel(int status, bool soAtualizadas);
  // The message that keeps the dialog open, or none when OK may close it.
  static std::optional<QString> recusa(const QVariant& cliId, const QList<Linha>& linhas, bool soAtualizadas);
  // The checked rows that show, in list order.
  static Resultado resultado(int cliId, const QString& cliNome, const QList<Linha>& linhas,
                             bool soAtualizadas);
};

} // namespace qv
