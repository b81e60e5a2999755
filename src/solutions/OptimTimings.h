#pragma once

namespace qv {

// Where the time of one optimisation went, in milliseconds.
struct OptimTimings {
  double leitura = 0;  // reading the solution's rows
  double montagem = 0; // building the model
  double solver = 0;   // the back-end call (including its own model and solution files)
  double arquivos = 0; // cleaning the temporary folder and writing the listings
  double gravacao = 0; // storing results, prices and status in one transaction
  double total() const { return leitura + montagem + solver + arquivos + gravacao; }
};

} // namespace qv
