#pragma once

#include "framework/TdlgParam.h"
#include "solutions/ui/TPar_MultiFormAct.h"

class QCheckBox;

namespace qv {

class TNGrupoRetratil;
class TfmParam_DBMultiSel;
class TfmParam_EnumComboBox;
class TfmParam_EnumComboBox_editNum;

// "Alteração em várias Formulações": the choices of the client's "Multi-Comandos" over
// several of its solutions. Running them is the client's.
class TdlgMultiFormAct : public TdlgParam {
  Q_OBJECT
public:
  static constexpr const char* kAvisoAtualizar =
      "A opção de Atualizar Matérias-Primas está ativada junto com alguma das opções de Aplicar nos "
      "Ingredientes as alterações de Solução de Inteiros ou de Ingredientes Opcionais. As definições de "
      "Solução de Inteiros e Ingredientes Opcionais nas Matérias-Primas do Cliente iram sobrepor as "
      "definições da janela. \r\nDeseja continuar?";

  TdlgMultiFormAct(const TNContexto& ctx, int cliId, QWidget* parent = nullptr);

  // Shows the dialog for a client; on OK fills `par` and returns true. Cancelled, `par`
  // is left as a fresh record and false returned.
  static bool Exb(const TNContexto& ctx, int cliId, TPar_MultiFormAct& par, QWidget* parent = nullptr);

  // The values "Não" (0) and "Sim" (1) of the three changes.
  static const QStringList& NaoSim();

  int Cli_Id() const { return m_cliId; }

  TNGrupoRetratil* grpAlterar;
  TNGrupoRetratil* grpForms;
  TNGrupoRetratil* grpOutras;
  TfmParam_EnumComboBox* fmPar_Opc;
  TfmParam_EnumComboBox* fmPar_SolInt;
  QCheckBox* chkPar_SolInt_MatPrm;
  QCheckBox* chkPar_Opc_MatPrm;
  TfmParam_EnumComboBox_editNum* fmPar_TolNutr;
  TfmParam_DBMultiSel* fmPar_Forms;
  QCheckBox* chkAtualizar_Prod;
  QCheckBox* chkOtimizar;

  // The choices as they stand.
  void Preencher(TPar_MultiFormAct& par) const;
  // Opens the client's solutions for choosing (the "..." button).
  void SelecionarFormulacoes();

  void accept() override;

protected:
  void resizeEvent(QResizeEvent* e) override;

private:
  void montarAlterar();
  void montarForms();
  void montarOutras();
  bool avisoAceito() const;

  int m_cliId;
};

} // namespace qv
