/*
 * Converts the client's surcharge to reais once, when the object is built, and then prices each
 * row from its cost and currency against those terms. The constructor and the record form's static
 * check share the same margin test.
 */
#include "masterdata/PrecoBibliotecaCliente.h"

#include "data/CodeTables.h"
#include "solutions/PriceMath.h"

namespace qv {

// The surcharge is held in reais from here on, so preco only has to convert the row's cost.
PrecoBibliotecaCliente::PrecoBibliotecaCliente(double cotDolar, const QVariant& acresc, const QVariant& margem,
                                               const QVariant& moeda)
    : m_cotDolar(cotDolar), m_acrescReais(preco::acrescReais(acresc.toDouble(), moeda.toInt(), cotDolar)),
      m_margem(margem.toDouble()) {
  preco::validarMargem(m_margem);
}

double PrecoBibliotecaCliente::preco(const QVariant& custo, const QVariant& moeda) const {
  return preco::precoVenda(preco::custoReais(custo.toDouble(), moeda.toInt(), m_cotDolar), m_acrescReais, m_margem);
}

void PrecoBibliotecaCliente::validarMargem(const QVariant& margem) {
  preco::validarMargem(margem.toDouble());
}

QString PrecoBibliotecaCliente::rotuloAcrescimo(const QVariant& moeda) {
  // A NULL currency reads as 0, and an unknown code takes the symbol stored for code 0.
  return QStringLiteral("Acréscimo (%1)").arg(codes::moedaSimbolo().value(moeda.toInt(), codes::moedaSimbolo().value(0)));
}

} // namespace qv
