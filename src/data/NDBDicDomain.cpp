/*
 * Gives column values their display text and builds the program's fixed domains.
 * TNDBDicDomain::text takes the domain's own procedure first, then its code tables, then the
 * value's own text. The two procedures here serve as such procedures, and a file-local helper
 * fills every domain constant from a short argument list.
 */
#include "data/NDBDicDomain.h"

#include "data/CodeTables.h"

namespace qv {

// The upper-casing lets "t" and "f" count as well; a null or any other value gives an empty text,
// and the display flag is not read.
QString TextoBOOL(const QVariant& value, bool) {
  if (value.isNull())
    return {};
  const QString s = value.toString().toUpper();
  if (s == QLatin1String("T"))
    return QStringLiteral("Sim");
  if (s == QLatin1String("F"))
    return QStringLiteral("Não");
  return {};
}

// Unlike TextoBOOL there is no upper-casing, so "t", a null and any other value all give
// "não-atualizada".
QString TextoCliProdAtual(const QVariant& value, bool) {
  if (!value.isNull() && value.toString() == QLatin1String("T"))
    return QStringLiteral("atualizada");
  return QStringLiteral("não-atualizada");
}

// A domain with both a procedure and a code table uses only the procedure; ArrayString is tried
// before ArrayPtrResStr.
QString TNDBDicDomain::text(const QVariant& value, bool displayText) const {
  if (OnGetText)
    return OnGetText(value, displayText);
  if (ArrayString)
    return codeToText(ArrayString(), value);
  if (ArrayPtrResStr)
    return codeToText(ArrayPtrResStr(), value);
  return value.isNull() ? QString() : value.toString();
}

namespace {
// Leaves DisplayLabelPtr, Currency and ArrayPtrResStr at their defaults; a code list always lands
// in ArrayString.
TNDBDicDomain dom(const char* name, const QString& label, int width, bool visible = true,
                  const QString& format = {}, TNCodeList codes = nullptr,
                  TNFieldGetTextProc getText = nullptr) {
  TNDBDicDomain d;
  d.DomainName = QString::fromUtf8(name);
  d.DisplayLabel = label;
  d.DisplayWidth = width;
  d.Visible = visible;
  d.DisplayFormat = format;
  d.ArrayString = codes;
  d.OnGetText = getText;
  return d;
}
} // namespace

const TNDBDicDomain domCodigo = dom("Código", QStringLiteral("Código"), 12);
const TNDBDicDomain domBOOL = dom("BOOL", QStringLiteral("Sim / Não"), 4, true, {}, nullptr, &TextoBOOL);
// Hidden, with no caption and a width of 0, so a field of this domain shows nothing unless it sets
// its own.
const TNDBDicDomain domPKInt = dom("PKInt", {}, 0, false);
const TNDBDicDomain domInt = dom("Int", {}, 8);
const TNDBDicDomain domDH = dom("DH", {}, 17);
const TNDBDicDomain domNome = dom("Nome", QStringLiteral("Nome"), 30);
const TNDBDicDomain domRS = dom("RS", QStringLiteral("Razão Social"), 45);
const TNDBDicDomain domCidade = dom("Cidade", QStringLiteral("Cidade"), 20);
const TNDBDicDomain domCNPJ =
    dom("CNPJ", QStringLiteral("CNPJ"), 20, true, QStringLiteral("!00.000.000/0000-00;0; "));
const TNDBDicDomain domUF = dom("UF", QStringLiteral("Estado"), 2);
const TNDBDicDomain domFone = dom("Fone", QStringLiteral("Telefone"), 14);
const TNDBDicDomain domTipForm = dom("TipForm", QStringLiteral("Tipo"), 10, true, {}, &codes::tipoForm);
const TNDBDicDomain domOtimizStatus =
    dom("OtimizStatus", QStringLiteral("Otimização"), 13, true, {}, &codes::otimizStatus);
const TNDBDicDomain domUnid = dom("UnProp", QStringLiteral("Unid"), 10, true, {}, &codes::unidNutr);
const TNDBDicDomain domUnidAdub = dom("UnProp", QStringLiteral("Unid Adub"), 10, true, {}, &codes::unidAdub);
const TNDBDicDomain domMoney =
    dom("Money Multi Currency", QStringLiteral("Valor ($)"), 12, true, QStringLiteral("#,###,##0.00"));
// A currency code shown and chosen by its name.
const TNDBDicDomain domMoeda = dom("Moeda", QStringLiteral("Moeda"), 5, true, {}, &codes::moeda);
const TNDBDicDomain domCliProdAtual =
    dom("CliProdAtual", QStringLiteral("Biblioteca"), 13, true, {}, nullptr, &TextoCliProdAtual);

} // namespace qv
