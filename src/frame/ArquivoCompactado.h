#pragma once

#include <QString>
#include <QStringList>
#include <functional>

namespace qv {

// A compressed archive of one file: 7z with PPMd at its highest level, the entry under a
// bare file name. Entry names travel as UTF-8 whatever the process's locale. Failures throw
// EUserException with a Portuguese text and leave no partial file behind.
class ArquivoCompactado {
public:
  // Percent (0 to 100) of the bytes packed or unpacked so far.
  using Progresso = std::function<void(int)>;

  // Packs `arquivo` as the entry `nomeEntrada` into `destino`. The archive is written beside
  // its destination and takes its name only when complete; an older file there is replaced then.
  static void compactar(const QString& arquivo, const QString& nomeEntrada, const QString& destino,
                        const Progresso& progresso = {});
  // The entry names; throws when `arquivo` is not a readable archive.
  static QStringList entradas(const QString& arquivo);
  // Writes the entry into `destino`, which takes it whole and on the disk or stays as it was;
  // throws when the entry is missing or damaged or the disk refuses it.
  static void extrair(const QString& arquivo, const QString& entrada, const QString& destino,
                      const Progresso& progresso = {});
};

} // namespace qv
