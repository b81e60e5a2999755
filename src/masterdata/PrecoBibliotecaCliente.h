#pragma once

#include <QString>
#include <QVariant>

namespace qv {

// The selling price of a raw material in a client's library: its cost and the client's
// surcharge in reais, over one minus the client's margin. The client's terms come from
// the client record as it is being edited (not necessarily saved), so they are data here.
class PrecoBibliotecaCliente {
public:
  // The client's terms as the record holds them; NULL counts as 0. Raises EUserException
  // for a margin of 100 % or more, which has no price.
  PrecoBibliotecaCliente(double cotDolar, const QVariant& acresc, const QVariant& margem, const QVariant& moeda);

  // Reais per tonne of a row of the given cost and currency (NULL cost counts as 0).
  double preco(const QVariant& custo, const QVariant& moeda) const;

  // The client record's margin check: refuses 100 % or more with the user's message.
  static void validarMargem(const QVariant& margem);
  // "Acréscimo (R$)" or "Acréscimo (US$)" for the surcharge's currency (NULL reads as reais).
  static QString rotuloAcrescimo(const QVariant& moeda);

private:
  double m_cotDolar;
  double m_acrescReais;
  double m_margem;
};

} // namespace qv
