#pragma once

#include "framework/NDBControls.h"

#include <QObject>
#include <functional>
#include <memory>

class QLabel;
class QPushButton;
class QToolButton;

namespace qv {

class BibliotecaCliente;
class ComposicaoCliProd;
class ModeloGrupos;
class PrecoBibliotecaCliente;
class TNDBGrid;
class TNDataSetModel;
class TNdlgFichaPags;

// The client form's page of the client's library: its raw materials with the client's own
// terms and selling prices beside the composition of the one in hand, and the client's
// price terms ("Ajuste de Preços") that price them. Rows are written as soon as they are
// saved, whatever the client form's own OK or Cancel.
class PaginaBibliotecaCli : public QObject {
  Q_OBJECT
public:
  // cotDolar: the configured exchange rate when the prices are computed.
  PaginaBibliotecaCli(TNdlgFichaPags& form, std::function<double()> cotDolar);
  ~PaginaBibliotecaCli() override;

  QWidget* pagina;
  QToolButton* btnOcultarGrupos;
  TNDBTextCombo* cmbMoeda;
  QLabel* lblAcresc;
  TNDBEdit *edtAcresc, *edtMargem;
  QPushButton *btnSelecionar, *btnNovaMatPrm, *btnSolMicro, *btnRptCliProd;
  TNDBGrid *grdProd, *grdComp;
  ModeloGrupos* mdlProd;
  TNDataSetModel* mdlComp;

  BibliotecaCliente& biblioteca() const { return *m_bib; }
  ComposicaoCliProd& composicao() const { return *m_comp; }
  bool aberta() const;

  // Reprices every raw material with the client's terms as they are typed.
  void Calcular_Precos();
  // The client's terms changed in the client record.
  void termosMudaram();
  // "Selecionar Matérias Primas" and "Nova Matéria-Prima".
  void Selecionar();
  void NovaMateriaPrima();
  // "Procurar Soluções de Micronutrientes": the quick search for this client, where the
  // program's optimiser offers it.
  void SolucoesMicronutrientes();
  void setOcultarGrupos(bool on);
  void MarcarTodos(const QString& campo, bool marcar);
  // The label of the surcharge follows its currency.
  void atualizarRotulo();

  void Abrir();
  void Fechar();

private:
  void paginaMostrada();
  void linhaMudou();
  void formatarBiblioteca(TNDataSet& ds);
  void formatarComposicao(TNDataSet& ds);
  PrecoBibliotecaCliente preco() const;
  int cliId() const;
  // Runs a change of the rows; a refusal is shown and the rows read again.
  void tentar(const std::function<void()>& f);

  TNdlgFichaPags& m_form;
  std::function<double()> m_cotDolar;
  std::unique_ptr<BibliotecaCliente> m_bib;
  std::unique_ptr<ComposicaoCliProd> m_comp;
  int m_prodComp = 0;
};

} // namespace qv
