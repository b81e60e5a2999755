#pragma once

#include <QString>

namespace qv {

class TRestr;
class TVarList;

// The model listings left beside the model files: "LstVar" + suffix + ".txt" (each variable
// with its column and the rows it enters) and "LstRestr" + suffix + ".txt" (each row with
// its position, direction and right-hand side), each sorted as text without regard to case.
void EscreverListagens(const TRestr& restr, const TVarList& vars, const QString& dir, const QString& suffix);

// Deletes the model files of an earlier run ("*.lp", "*.lp.txt", "*.lp.inv") from dir.
void LimparArquivosModelo(const QString& dir);
// The same, only the first time this process asks for the folder: what a run leaves there
// is rewritten by its next optimisation, so one cleaning per run is enough, however many
// solutions it optimises.
void LimparArquivosModeloUmaVez(const QString& dir);

} // namespace qv
