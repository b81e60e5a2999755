#pragma once

#include <QString>

namespace qv {

class Prompter;

// Opens a file the program wrote in the program the desktop chooses for its type. When no
// installed program opens that type, or the desktop's opener is missing, says so through
// the prompter, naming where the file was written: the file is kept either way.
bool AbrirArquivo(const QString& caminho, Prompter& prompter);

// The type of a file, as the desktop's opener finds it.
QString TipoDoArquivo(const QString& caminho);
// The desktop entry that opens a type of file (or one of its parents), or empty.
QString ProgramaParaArquivo(const QString& caminho);

} // namespace qv
