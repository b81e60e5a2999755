#pragma once

#include "framework/NDBControls.h"
#include "framework/NdlgFicha.h"

#include <QList>
#include <functional>
#include <memory>

class QGridLayout;
class QLabel;
class QPushButton;

namespace qv {

class TNframeGridDep;

// What the register forms share: the master row, labels, sizes and required fields.
namespace cadastro {

// The master row of a register's form: "select ... where Key = :Key", written to its table
// on the key only. Before it is sent, conferir (when given) may refuse it; then a new row takes its key
// from the generator. Once open, the required fields are named by their captions.
struct Mestre {
  QString sql, tabela, chave, gerador;
  QList<QPair<QString, QString>> obrigatorios; // field, caption
  std::function<void(TNDataSet&)> conferir = {};
  std::function<void(TNDataSet&)> aposAbrir = {};
};
TNSimpleDataSet* criarMestre(TNdlgBaseFicha& form, const Mestre& mestre);

QLabel* rotulo(const QString& text, QWidget* buddy);
// A labelled box in a grid of label/box column pairs; the box spans `span` columns.
void colocar(QGridLayout& grid, int row, int column, const QString& label, QWidget* box, int span = 1);
TNDBEdit* caixa(TNDataSource* src, const QString& field);

// One box of a register's page: its label and field; a whole row when `linha`, otherwise
// two boxes side by side.
struct Campo {
  QString rotulo;
  QString campo;
  bool linha = false;
};
// Lays the boxes out from `row` on, in two label/box column pairs; row ends after them.
void campos(QGridLayout& grid, int& row, TNDataSource* src, const QList<Campo>& lista);
// The notes of a record, in the rest of the page.
void observacoes(QGridLayout& grid, int& row, TNDataSource* src, const QString& field);

// The list window of a register, shown modally and closed.
template <class Lista> void exibirLista(const TNdlgFichaClass* ficha) {
  Lista dlg(ficha->contexto());
  dlg.Preparar(ficha);
  dlg.exec();
  dlg.cdsMestre->Close();
}

// A field the form requires, named in the message by its caption.
void exigir(TNDataSet& ds, const QString& field, const QString& caption);

} // namespace cadastro

// A page of the rows that depend on the form's record: read when the page is shown and
// closed when it is left, in a read-only grid whose Include, Edit and Delete open the rows'
// own record form; the grid is read again after each and stays on the row concerned.
// Made after the form's pages, it goes after them (and the grid over its rows).
class PaginaDependente : public QObject {
  Q_OBJECT
public:
  struct Coluna {
    QString campo;
    QString titulo;
    std::function<QString(const QVariant&)> texto = {};
    int largura = 0; // characters; 0 keeps the field's own
  };

  PaginaDependente(TNdlgFichaPags& form, const QString& titulo, const QString& sql,
                   const QString& campoMestre, const QString& chaveLinha, const QList<Coluna>& colunas);

  // The record form of the rows; without one the buttons stay hidden. An included row
  // starts with the values of the record's fields named in presets ("A; B").
  void setFicha(std::unique_ptr<TNdlgFichaClass> ficha, const QString& presets);

  QWidget* pagina;
  TNframeGridDep* frame;
  TNSimpleDataSet* ds;

  void incluir();
  void editar();
  void excluir();
  // Reads the rows again, staying on the current one (or on a new key).
  void reabrir(const QVariant& chave = {});
  // A command of the page beside Include, Edit and Delete, enabled exactly when Edit is.
  QPushButton* adicionarComando(const QString& caption, const QString& dica = {});
  // Runs after a row's record form returned (also when nothing was saved).
  std::function<void(const TCadRet&)> aposFicha;

private:
  void paginaMostrada(int index);
  void formatar();
  void executar(TDBFormAction acao);

  TNdlgFichaPags& m_form;
  QString m_campoMestre, m_chaveLinha;
  QList<Coluna> m_colunas;
  std::unique_ptr<TNdlgFichaClass> m_ficha;
  QString m_presets;
};

} // namespace qv
