/*
 * Builds the unit converter as an in-memory data set. Each of the seven listed conversions is
 * appended in both directions; the log is then merged and the loaded columns made read-only,
 * leaving only the typed value editable. DEST_VALOR is a calculated field recomputed from the
 * typed value and the hidden factor. Inserting is refused once loading is over, and deleting is
 * always refused.
 */
#include "masterdata/ConversorUnidades.h"

namespace qv {

namespace {

// One direction of a conversion: a value in origem multiplied by fator gives the value in destino.
struct Conversao {
  const char* origem;
  const char* destino;
  double fator;
};

// Oxide to element and percent to mass per mass; each is loaded with its reverse.
constexpr Conversao kConversoes[] = {
    {"P2O5", "P", 0.43642}, {"K2O", "K", 0.83015}, {"CaO", "Ca", 0.7147}, {"MgO", "Mg", 0.603},
    {"%", "Kg/t", 10},      {"%", "g/Kg", 10},     {"%", "mg/Kg", 10000},
};

} // namespace

ConversorUnidades::ConversorUnidades() : m_ds(std::make_unique<TNDataSet>()) {
  TNDataSet& ds = *m_ds;
  ds.AddField(QStringLiteral("Origem_Nome"), TNFieldType::String, 10)
      .setDisplayLabel(QStringLiteral("de unidade"));
  ds.AddField(QStringLiteral("Origem_Valor"), TNFieldType::Float)
      .setDisplayLabel(QStringLiteral("digite o valor"));
  TNField& fator = ds.AddField(QStringLiteral("Fator"), TNFieldType::Float);
  fator.setVisible(false);
  ds.AddField(QStringLiteral("Dest_Nome"), TNFieldType::String, 10)
      .setDisplayLabel(QStringLiteral("para unidade"));
  TNField& dest = ds.AddField(QStringLiteral("Dest_Valor"), TNFieldType::Float, 0, TNFieldKind::InternalCalc);
  dest.setDisplayLabel(QStringLiteral("resultado"));
  dest.setDisplayFormat(QStringLiteral("#,0.########"));
  // A cleared value gives a NULL result rather than 0; typing 2 in the P2O5 to P row gives 2 ×
  // 0.43642 = 0.87284.
  ds.events.OnCalcFields = [](TNDataSet& d) {
    const QVariant v = d.FieldByName(QStringLiteral("Origem_Valor")).Value();
    d.FieldByName(QStringLiteral("Dest_Valor"))
        .setValue(v.isNull()
                      ? QVariant()
                      : QVariant(v.toDouble() * d.FieldByName(QStringLiteral("Fator")).Value().toDouble()));
  };
  // Refused only after m_protegido is set, so the constructor's own Appends go through.
  ds.events.BeforeInsert = [this](TNDataSet&) {
    if (m_protegido)
      throw EAbort();
  };
  ds.events.BeforeDelete = [](TNDataSet&) { throw EAbort(); };
  ds.Open();
  for (const Conversao& c : kConversoes) {
    for (const bool inversa : {false, true}) {
      ds.Append();
      ds.FieldByName(QStringLiteral("Origem_Nome")).setValue(QLatin1String(inversa ? c.destino : c.origem));
      ds.FieldByName(QStringLiteral("Dest_Nome")).setValue(QLatin1String(inversa ? c.origem : c.destino));
      // The reverse row divides: P to P2O5 uses 1 / 0.43642, about 2.2914, and mg/Kg to % uses
      // 0.0001.
      ds.FieldByName(QStringLiteral("Fator")).setValue(inversa ? 1.0 / c.fator : c.fator);
      ds.Post();
    }
  }
  // Merging makes the loaded rows the data set's base, so they are not left as pending changes.
  ds.MergeChangeLog();
  m_protegido = true;
  for (const char* nome : {"Origem_Nome", "Dest_Nome", "Fator", "Dest_Valor"})
    ds.FieldByName(QLatin1String(nome)).setReadOnly(true);
  ds.First();
}

ConversorUnidades::~ConversorUnidades() = default;

// Columns 0 and 3 are Origem_Nome and Dest_Nome, in the order they were added; names must match
// exactly, case included, and the first match wins.
int ConversorUnidades::linha(const QString& origem, const QString& destino) const {
  for (int r = 0; r < m_ds->RecordCount(); ++r)
    if (m_ds->valueAt(r, 0).toString() == origem && m_ds->valueAt(r, 3).toString() == destino)
      return r;
  return -1;
}

void ConversorUnidades::digitar(int row, const QVariant& valor) {
  m_ds->MoveTo(row);
  m_ds->Edit();
  m_ds->FieldByName(QStringLiteral("Origem_Valor")).setValue(valor);
  m_ds->Post();
}

QVariant ConversorUnidades::resultadoAtual() {
  // Posts a value still being typed, so the result reflects it.
  m_ds->CheckBrowseMode();
  if (m_ds->IsEmpty())
    return {};
  return m_ds->FieldByName(QStringLiteral("Dest_Valor")).Value();
}

} // namespace qv
