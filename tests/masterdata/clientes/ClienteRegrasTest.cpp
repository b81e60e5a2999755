#include "DbFixture.h"
#include "data/EUserException.h"
#include "frame/SqlTrace.h"
#include "framework/NDataSet.h"
#include "masterdata/PrecoBibliotecaCliente.h"

#include <QSqlError>
#include <QSqlQuery>
#include <gtest/gtest.h>

using namespace qv;

namespace {

constexpr int kReal = 0, kDolar = 1;

TEST(PrecoCliente, CostAndSurchargeInReaisOverOneMinusTheMargin) {
  struct Caso {
    QVariant custo, moeda;
    double cot;
    QVariant acresc, margem, moedaAcresc;
    double preco;
  };
  const QVariant nulo;
  const Caso casos[] = {
      {100, kDolar, 2, 10, 20, kReal, 262.5},   // (200 + 10) / 0.8
      {100, kReal, 2, 10, 20, kDolar, 150.0},   // (100 + 20) / 0.8
      {100, kReal, 3, nulo, nulo, nulo, 100.0}, // empty terms count as 0
      {nulo, kDolar, 3, 5, 50, kReal, 10.0},
      {80, kDolar, 1.5, 0, -25, kReal, 96.0},
  };
  for (const Caso& c : casos)
    EXPECT_DOUBLE_EQ(PrecoBibliotecaCliente(c.cot, c.acresc, c.margem, c.moedaAcresc).preco(c.custo, c.moeda),
                     c.preco)
        << c.custo.toDouble() << " " << c.margem.toDouble();
}

TEST(PrecoCliente, AMarginOfAHundredPercentOrMoreIsRefused) {
  for (const double m : {100.0, 100.5, 250.0}) {
    try {
      PrecoBibliotecaCliente(2, 10, m, kReal);
      ADD_FAILURE() << m;
    } catch (const EUserException& e) {
      EXPECT_TRUE(e.message().contains(QStringLiteral("inferior a 100 %"))) << e.message().toStdString();
    }
    EXPECT_THROW(PrecoBibliotecaCliente::validarMargem(m), EUserException);
  }
  EXPECT_NO_THROW(PrecoBibliotecaCliente::validarMargem(99.9));
  EXPECT_NO_THROW(PrecoBibliotecaCliente::validarMargem(QVariant()));
  EXPECT_EQ(PrecoBibliotecaCliente::rotuloAcrescimo(kDolar), "Acréscimo (US$)");
  EXPECT_EQ(PrecoBibliotecaCliente::rotuloAcrescimo(QVariant()), "Acréscimo (R$)");
}

} // namespace
