/*
 * Implements the data dictionary. Tables own their fields, and the dictionary owns the tables and
 * four lists of constraints (plain, unique, foreign, primary). Each key restriction builds its
 * insert, update and delete messages once, in its constructor, from the entities of the tables it
 * was given. When the engine rejects a change, GetErrMsg searches the error text for a registered
 * constraint name and returns that constraint's message for the kind of change.
 */
#include "data/NDBDic.h"

namespace qv {

namespace {
// Every name comparison here ignores case, so "cli" finds Cli.
bool sameName(const QString& a, const QString& b) {
  return a.compare(b, Qt::CaseInsensitive) == 0;
}

// Linear scan, in which the first of several entries with an equal name wins.
template <typename T> T* findByName(const std::vector<std::unique_ptr<T>>& list, const QString& name) {
  for (const auto& r : list)
    if (sameName(r->RestrName(), name))
      return r.get();
  return nullptr;
}

// The engine quotes constraint names: violation of ... constraint "UQ_CLI_NOME" on table ...
template <typename T> T* findQuotedInMsg(const std::vector<std::unique_ptr<T>>& list, const QString& msg) {
  // Both sides are upper-cased and the quotes are required, so a name like UQ_CLI would not match
  // inside "UQ_CLI_NOME".
  const QString upper = msg.toUpper();
  for (const auto& r : list)
    if (upper.contains(QLatin1Char('"') + r->RestrName().toUpper() + QLatin1Char('"')))
      return r.get();
  return nullptr;
}

} // namespace

// ---- fields and tables

TNDBDicField::TNDBDicField(const QString& fieldName, const TNDBDicDomain& domain) : m_fieldName(fieldName) {
  // Goes through setDomain so that a new field starts with all of its domain's display settings.
  setDomain(domain);
}

void TNDBDicField::setDomain(const TNDBDicDomain& domain) {
  // Setting the same domain again keeps any overrides. A different domain overwrites caption,
  // format, width, currency and visibility with its own values.
  if (m_domain == &domain)
    return;
  m_domain = &domain;
  DisplayLabel = domain.DisplayLabel;
  DisplayLabelPtr = domain.DisplayLabelPtr;
  DisplayFormat = domain.DisplayFormat;
  DisplayWidth = domain.DisplayWidth;
  Currency = domain.Currency;
  Visible = domain.Visible;
}

TNDBDicTable::TNDBDicTable(const QString& tableName, const QString& entity, const QString& entityPl)
    : m_tableName(tableName), m_entity(entity), m_entityPl(entityPl) {}

TNDBDicTable::TNDBDicTable(const QString& tableName, TNResStr entity, TNResStr entityPl)
    : m_tableName(tableName), m_entityPtr(entity), m_entityPlPtr(entityPl) {}

TNDBDicField* TNDBDicTable::AddField(const QString& fieldName, const TNDBDicDomain& domain,
                                     const QString& displayLabel, int displayWidth) {
  auto f = std::make_unique<TNDBDicField>(fieldName, domain);
  // An empty label or a zero width means the domain's value is kept, so neither an empty caption
  // nor width 0 can be forced here.
  if (!displayLabel.isEmpty())
    f->DisplayLabel = displayLabel;
  if (displayWidth != 0)
    f->DisplayWidth = displayWidth;
  m_fields.push_back(std::move(f));
  return m_fields.back().get();
}

TNDBDicField* TNDBDicTable::AddField(const QString& fieldName, const TNDBDicDomain& domain,
                                     TNResStr displayLabelPtr, int displayWidth) {
  // Delegates with an empty label so the domain's text stays, then sets the pointer only when one
  // is given.
  TNDBDicField* f = AddField(fieldName, domain, QString(), displayWidth);
  if (displayLabelPtr)
    f->DisplayLabelPtr = displayLabelPtr;
  return f;
}

TNDBDicField* TNDBDicTable::FindField(const QString& fieldName) const {
  for (const auto& f : m_fields)
    if (sameName(f->FieldName(), fieldName))
      return f.get();
  return nullptr;
}

// ---- restrictions

TNDBDicRestr::TNDBDicRestr(const QString& restrName, const QString& restrDesc)
    : m_restrName(restrName), m_restrDesc(restrDesc) {}

// The description starts out equal to the name.
TNDBDicRecRestr::TNDBDicRecRestr(const QString& restrName) : TNDBDicRestr(restrName, restrName) {}

// Each key type calls this in its own constructor after storing its tables, so the three messages
// are fixed from then on.
void TNDBDicRecRestr::initMessages() {
  m_msgErrInsert = GetAutoMsgErrInsert();
  m_msgErrUpdate = GetAutoMsgErrUpdate();
  m_msgErrDelete = GetAutoMsgErrDelete();
}

QString TNDBDicRecRestr::GetMsg(UpdateKind kind) const {
  switch (kind) {
  case UpdateKind::Modify:
    return m_msgErrUpdate;
  case UpdateKind::Insert:
    return m_msgErrInsert;
  case UpdateKind::Delete:
    return m_msgErrDelete;
  }
  // Reached only for a value outside the three cases, and it gives an empty text.
  return {};
}

TNDBDicUQ::TNDBDicUQ(const QString& indexName, const TNDBDicTable* table, const QStringList& fieldLabels)
    : TNDBDicRecRestr(indexName), m_table(table), m_fieldLabels(fieldLabels) {
  initMessages();
}

// Joins the labels so that only the last pair is separated by " e " and earlier ones by a space:
// {A, B, C} gives "A B e C". One label stands alone, and none gives an empty text.
QString TNDBDicUQ::joinLabels(const QStringList& labels) {
  QString s;
  for (qsizetype i = 0; i < labels.size(); ++i) {
    if (i > 0)
      s += (i == labels.size() - 1) ? QStringLiteral(" e ") : QStringLiteral(" ");
    s += labels.at(i);
  }
  return s;
}

QString TNDBDicUQ::GetAutoMsgErrInsert() const {
  // Without a table there is no entity to name, so the message is empty.
  if (!m_table)
    return {};
  return QStringLiteral("Já existe um outro registro de %1, com os mesmos valores para %2.")
      .arg(m_table->GetEntity(), joinLabels(m_fieldLabels));
}

QString TNDBDicUQ::GetAutoMsgErrUpdate() const {
  // An update that collides on the key is reported exactly like an insert.
  return GetAutoMsgErrInsert();
}

QString TNDBDicUQ::GetAutoMsgErrDelete() const {
  if (!m_table)
    return {};
  // Names the singular entity and the index itself, for example "Erro de exclusão de Cliente /
  // Grupo de Soluções, com o índice UQ_CLI_NOME".
  return QStringLiteral("Erro de exclusão de %1, com o índice %2").arg(m_table->GetEntity(), RestrName());
}

TNDBDicFK::TNDBDicFK(const QString& fkName, const TNDBDicTable* table, const TNDBDicTable* fkTable)
    : TNDBDicRecRestr(fkName), m_table(table), m_fkTable(fkTable) {
  initMessages();
}

QString TNDBDicFK::GetAutoMsgErrInsert() const {
  if (!m_table || !m_fkTable)
    return {};
  // Names the referenced side. Inserting a Prod whose Forn is missing says the reference of
  // Fornecedor was not found.
  return QStringLiteral("A referencia de %1 não foi encontrada.").arg(m_fkTable->GetEntity());
}

QString TNDBDicFK::GetAutoMsgErrUpdate() const {
  return GetAutoMsgErrInsert();
}

QString TNDBDicFK::GetAutoMsgErrDelete() const {
  if (!m_table || !m_fkTable)
    return {};
  // Takes the plural of the referencing table and the singular of the referenced one.
  return QStringLiteral("Exclusão não permitida. Há registros de %1 relacionados ao registro de %2")
      .arg(m_table->GetEntityPl(), m_fkTable->GetEntity());
}

TNDBDicPK::TNDBDicPK(const QString& pkName, const TNDBDicTable* table)
    : TNDBDicRecRestr(pkName), m_table(table) {
  initMessages();
}

QString TNDBDicPK::GetAutoMsgErrInsert() const {
  if (!m_table)
    return {};
  return QStringLiteral("Já existe um outro registro de %1, com a mesma identificação primária.")
      .arg(m_table->GetEntity());
}

QString TNDBDicPK::GetAutoMsgErrUpdate() const {
  return GetAutoMsgErrInsert();
}

// ---- dictionary: registration

TNDBDicTable* TNDBDic::AddTable(const QString& tableName, const QString& entity, const QString& entityPl) {
  // No duplicate check: a repeated name is appended and FindTable keeps returning the earlier
  // table. The pointer returned stays valid as more are added, because the vector moves only the
  // unique_ptrs.
  m_tables.push_back(std::make_unique<TNDBDicTable>(tableName, entity, entityPl));
  return m_tables.back().get();
}

TNDBDicTable* TNDBDic::AddTable(const QString& tableName, TNResStr entity, TNResStr entityPl) {
  m_tables.push_back(std::make_unique<TNDBDicTable>(tableName, entity, entityPl));
  return m_tables.back().get();
}

TNDBDicRestr* TNDBDic::AddRestr(const QString& restrName, const QString& descr) {
  // Plain restrictions carry only a description, which GetErrMsg returns whatever the kind of
  // change.
  m_restr.push_back(std::make_unique<TNDBDicRestr>(restrName, descr));
  return m_restr.back().get();
}

TNDBDicUQ* TNDBDic::AddUQ(const QString& indexName, const TNDBDicTable* table, const QStringList& labels) {
  m_uq.push_back(std::make_unique<TNDBDicUQ>(indexName, table, labels));
  return m_uq.back().get();
}

TNDBDicFK* TNDBDic::AddFK(const QString& fkName, const TNDBDicTable* table, const TNDBDicTable* fkTable) {
  m_fk.push_back(std::make_unique<TNDBDicFK>(fkName, table, fkTable));
  return m_fk.back().get();
}

TNDBDicPK* TNDBDic::AddPK(const QString& pkName, const TNDBDicTable* table) {
  m_pk.push_back(std::make_unique<TNDBDicPK>(pkName, table));
  return m_pk.back().get();
}

// ---- dictionary: look-up

TNDBDicTable* TNDBDic::FindTable(const QString& tableName) const {
  for (const auto& t : m_tables)
    if (sameName(t->TableName(), tableName))
      return t.get();
  return nullptr;
}

TNDBDicField* TNDBDic::FindField(const QString& fieldName) const {
  // Tables are searched in registration order, so a column name present in two tables resolves to
  // the earlier table's field.
  for (const auto& t : m_tables)
    if (TNDBDicField* f = t->FindField(fieldName))
      return f;
  return nullptr;
}

TNDBDicField* TNDBDic::FindField(const QString& fieldName, const QString& tableName) const {
  const TNDBDicTable* t = FindTable(tableName);
  // An unknown table gives null rather than a search over all tables.
  return t ? t->FindField(fieldName) : nullptr;
}

TNDBDicRestr* TNDBDic::FindRestr(const QString& name) const {
  return findByName(m_restr, name);
}
TNDBDicUQ* TNDBDic::FindUQ(const QString& name) const {
  return findByName(m_uq, name);
}
TNDBDicFK* TNDBDic::FindFK(const QString& name) const {
  return findByName(m_fk, name);
}
TNDBDicPK* TNDBDic::FindPK(const QString& name) const {
  return findByName(m_pk, name);
}

QString TNDBDic::GetFieldDisplayLabel(const QString& fieldName) const {
  const TNDBDicField* f = FindField(fieldName);
  // An unknown field gives an empty caption.
  return f ? f->caption() : QString();
}

// ---- dictionary: applying and messages

void TNDBDic::FormatField(TNDicFieldTarget& field) const {
  const TNDBDicField* f = FindField(field.FieldName());
  // The target is told its dictionary entry, null included, before any formatting, and a field
  // without an entry keeps all its own settings.
  field.setDicField(f);
  if (!f)
    return;
  const QString label = f->caption();
  // An empty caption or a zero width leaves the target's own value.
  if (!label.isEmpty())
    field.setDisplayLabel(label);
  if (f->DisplayWidth != 0)
    field.setDisplayWidth(f->DisplayWidth);
  field.setVisible(f->Visible);
  const auto kind = field.dicKind();
  // DisplayFormat serves two purposes: a display format for integer, float and date-time fields,
  // and an edit mask for text. Other kinds ignore it.
  if (!f->DisplayFormat.isEmpty()) {
    if (kind == TNDicFieldTarget::DicKind::Integer || kind == TNDicFieldTarget::DicKind::Float ||
        kind == TNDicFieldTarget::DicKind::DateTime)
      field.setDisplayFormat(f->DisplayFormat);
    else if (kind == TNDicFieldTarget::DicKind::Text)
      field.setEditMask(f->DisplayFormat);
  }
  // Currency applies only to float fields and is only ever switched on here, never off.
  if (f->Currency && kind == TNDicFieldTarget::DicKind::Float)
    field.setCurrency(true);
}

TNDBDicUQ* TNDBDic::FindUQInMsg(const QString& msg) const {
  return findQuotedInMsg(m_uq, msg);
}
TNDBDicFK* TNDBDic::FindFKInMsg(const QString& msg) const {
  return findQuotedInMsg(m_fk, msg);
}
TNDBDicPK* TNDBDic::FindPKInMsg(const QString& msg) const {
  return findQuotedInMsg(m_pk, msg);
}

TNDBDicRestr* TNDBDic::FindRestrInMsg(const QString& msg) const {
  // Unlike the key searches, plain restriction names are matched without quotes, as any substring
  // of the message.
  const QString upper = msg.toUpper();
  for (const auto& r : m_restr)
    if (upper.contains(r->RestrName().toUpper()))
      return r.get();
  return nullptr;
}

QString TNDBDic::GetErrMsg(const QString& exceptMsg, UpdateKind kind) const {
  // Searches unique, foreign and primary keys first, then plain restrictions; the first list with
  // a match decides.
  if (const TNDBDicRecRestr* r = FindUQInMsg(exceptMsg))
    return r->GetMsg(kind);
  if (const TNDBDicRecRestr* r = FindFKInMsg(exceptMsg))
    return r->GetMsg(kind);
  if (const TNDBDicRecRestr* r = FindPKInMsg(exceptMsg))
    return r->GetMsg(kind);
  // A plain restriction gives its description whatever the kind of change.
  if (const TNDBDicRestr* r = FindRestrInMsg(exceptMsg))
    return r->RestrDesc();
  // With no known constraint in the text, the engine's message comes back unchanged.
  return exceptMsg;
}


} // namespace qv
