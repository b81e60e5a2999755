#pragma once

#include "solutions/GraficoSolucao.h"

#include <QFrame>

class QChart;
class QChartView;

namespace qv {

// A frame filled by one result chart, drawn from the data it was given.
class TframeGrafico : public QFrame {
  Q_OBJECT
public:
  TframeGrafico(DadosGrafico dados, QWidget* parent = nullptr);

  const DadosGrafico& dados() const { return m_dados; }
  QChart* chart() const;

private:
  DadosGrafico m_dados;
  QChartView* m_view;
};

// The raw materials' shares of the blend, from the editor's result list.
class TframeFormSolRFP_Prop : public TframeGrafico {
  Q_OBJECT
public:
  TframeFormSolRFP_Prop(const TNDataSet& resultado, double cotDolar, QWidget* parent = nullptr)
      : TframeGrafico(DadosDoResultado(resultado, TipoGrafico::Prop, cotDolar), parent) {}
};

// The raw materials' shares of the cost, in reais, from the editor's result list.
class TframeFormSolRFP_Custo : public TframeGrafico {
  Q_OBJECT
public:
  TframeFormSolRFP_Custo(const TNDataSet& resultado, double cotDolar, QWidget* parent = nullptr)
      : TframeGrafico(DadosDoResultado(resultado, TipoGrafico::Custo, cotDolar), parent) {}
};

} // namespace qv
