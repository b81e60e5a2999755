#pragma once

#include <QHash>
#include <QString>
#include <QVariant>
#include <utility>
#include <vector>

namespace qv {

// What the optimisation reads of one solution, taken from the document's rows in the
// editor's order. NULL numbers stay NULL here; the builder applies the rules for them.
struct ModelForm {
  QString nome;
  int tipo = 0; // 0 "Fórmula", 1 "Adubação"
  double cotDolar = 1.0;
  bool restrProd = false;
  bool restrProdOpc = false;
  bool restrProdInt = false;
  bool restrIcp = false;
  bool tolNutr = false;
  double tolMinMax = 0.0;
};

struct ModelProd {
  int prodId = 0;
  QString nome;
  QVariant grpProdId;
  double custo = 0.0;
  int moeda = 0;
  bool restr = false;
  QVariant min;
  QVariant max;
  bool opc = false;
  bool solInt = false;
};

struct ModelNutr {
  int nutrId = 0;
  QString nome;
  bool restr = false;
  QVariant min;
  QVariant max;
  int unid = 0;
  int unidAdub = 0;
};

inline std::size_t qHash(const std::pair<int, int>& k, std::size_t seed = 0) {
  return ::qHash(static_cast<quint64>(static_cast<quint32>(k.first)) << 32 | static_cast<quint32>(k.second),
                 seed);
}

struct ModelInput {
  ModelForm form;
  std::vector<ModelProd> prods;
  std::vector<ModelNutr> nutrs;
  QHash<std::pair<int, int>, double> composicao; // (Prod_Id, Nutr_Id) -> content; missing = 0
  std::vector<std::pair<int, int>> icp;          // incompatible group pairs

  double conteudo(int prodId, int nutrId) const { return composicao.value({prodId, nutrId}, 0.0); }
};

} // namespace qv
