#pragma once

#include "data/NDBDicDomain.h"
#include "data/UpdateKind.h"

#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

namespace qv {

class TNDBDicField;

// What the dictionary needs to see and set on a dataset field; the dataset layer
// implements it so the dictionary stays free of any dataset class.
class TNDicFieldTarget {
public:
  enum class DicKind { Integer, Float, DateTime, Text, Other };

  virtual ~TNDicFieldTarget() = default;
  virtual QString FieldName() const = 0;
  virtual DicKind dicKind() const = 0;
  // The field's tag: its dictionary entry, or none.
  virtual void setDicField(const TNDBDicField* f) = 0;
  virtual void setDisplayLabel(const QString& label) = 0;
  virtual void setDisplayWidth(int width) = 0;
  virtual void setVisible(bool visible) = 0;
  virtual void setDisplayFormat(const QString& format) = 0;
  virtual void setEditMask(const QString& mask) = 0;
  virtual void setCurrency(bool currency) = 0;
};

// One known column: its domain and its own caption, width and format.
class TNDBDicField {
public:
  TNDBDicField(const QString& fieldName, const TNDBDicDomain& domain);

  const TNDBDicDomain* Domain() const { return m_domain; }
  void setDomain(const TNDBDicDomain& domain);
  const QString& FieldName() const { return m_fieldName; }

  QString DisplayLabel;
  TNResStr DisplayLabelPtr = nullptr;
  QString DisplayFormat;
  int DisplayWidth = 0;
  bool Currency = false;
  bool Visible = true;

  // The caption a list should show: the resource text, else the plain caption.
  QString caption() const { return DisplayLabelPtr ? DisplayLabelPtr() : DisplayLabel; }

private:
  const TNDBDicDomain* m_domain = nullptr;
  QString m_fieldName;
};

// One table: entity names and its known columns in registration order.
class TNDBDicTable {
public:
  TNDBDicTable(const QString& tableName, const QString& entity, const QString& entityPl);
  TNDBDicTable(const QString& tableName, TNResStr entity, TNResStr entityPl);

  const QString& TableName() const { return m_tableName; }
  QString GetEntity() const { return m_entityPtr ? m_entityPtr() : m_entity; }
  QString GetEntityPl() const { return m_entityPlPtr ? m_entityPlPtr() : m_entityPl; }

  // An empty caption or a width of 0 keeps the domain's value.
  TNDBDicField* AddField(const QString& fieldName, const TNDBDicDomain& domain,
                         const QString& displayLabel = {}, int displayWidth = 0);
  TNDBDicField* AddField(const QString& fieldName, const TNDBDicDomain& domain, TNResStr displayLabelPtr,
                         int displayWidth = 0);
  TNDBDicField* FindField(const QString& fieldName) const;
  int FieldCount() const { return static_cast<int>(m_fields.size()); }
  TNDBDicField* Fields(int i) const { return m_fields.at(i).get(); }

private:
  QString m_tableName;
  QString m_entity;
  QString m_entityPl;
  TNResStr m_entityPtr = nullptr;
  TNResStr m_entityPlPtr = nullptr;
  std::vector<std::unique_ptr<TNDBDicField>> m_fields;
};

// A named rule of the database with a description shown as the whole message.
class TNDBDicRestr {
public:
  TNDBDicRestr(const QString& restrName, const QString& restrDesc);
  virtual ~TNDBDicRestr() = default;
  const QString& RestrName() const { return m_restrName; }
  const QString& RestrDesc() const { return m_restrDesc; }

private:
  QString m_restrName;
  QString m_restrDesc;
};

// A constraint with one ready message per kind of change, computed when it is created.
class TNDBDicRecRestr : public TNDBDicRestr {
public:
  explicit TNDBDicRecRestr(const QString& restrName);
  QString GetMsg(UpdateKind kind) const;

protected:
  virtual QString GetAutoMsgErrInsert() const { return {}; }
  virtual QString GetAutoMsgErrUpdate() const { return {}; }
  virtual QString GetAutoMsgErrDelete() const { return {}; }
  // Each concrete class calls this last in its constructor, where its overrides are in force.
  void initMessages();

private:
  QString m_msgErrInsert;
  QString m_msgErrUpdate;
  QString m_msgErrDelete;
};

class TNDBDicUQ : public TNDBDicRecRestr {
public:
  TNDBDicUQ(const QString& indexName, const TNDBDicTable* table, const QStringList& fieldLabels);
  const TNDBDicTable* Table() const { return m_table; }
  const QStringList& FieldLabels() const { return m_fieldLabels; }
  // "A", "A e B", "A B e C".
  static QString joinLabels(const QStringList& labels);

protected:
  QString GetAutoMsgErrInsert() const override;
  QString GetAutoMsgErrUpdate() const override;
  QString GetAutoMsgErrDelete() const override;

private:
  const TNDBDicTable* m_table;
  QStringList m_fieldLabels;
};

class TNDBDicFK : public TNDBDicRecRestr {
public:
  TNDBDicFK(const QString& fkName, const TNDBDicTable* table, const TNDBDicTable* fkTable);
  const TNDBDicTable* Table() const { return m_table; }
  const TNDBDicTable* FKTable() const { return m_fkTable; }

protected:
  QString GetAutoMsgErrInsert() const override;
  QString GetAutoMsgErrUpdate() const override;
  QString GetAutoMsgErrDelete() const override;

private:
  const TNDBDicTable* m_table;
  const TNDBDicTable* m_fkTable;
};

class TNDBDicPK : public TNDBDicRecRestr {
public:
  TNDBDicPK(const QString& pkName, const TNDBDicTable* table);
  const TNDBDicTable* Table() const { return m_table; }

protected:
  QString GetAutoMsgErrInsert() const override;
  QString GetAutoMsgErrUpdate() const override;

private:
  const TNDBDicTable* m_table;
};

// In-memory description of the database as the user sees it: captions and formats of
// columns, and a Portuguese message for every named constraint.
class TNDBDic {
public:
  TNDBDic() = default;
  TNDBDic(const TNDBDic&) = delete;
  TNDBDic& operator=(const TNDBDic&) = delete;

  TNDBDicTable* AddTable(const QString& tableName, const QString& entity, const QString& entityPl);
  TNDBDicTable* AddTable(const QString& tableName, TNResStr entity, TNResStr entityPl);
  TNDBDicRestr* AddRestr(const QString& restrName, const QString& descr);
  TNDBDicUQ* AddUQ(const QString& indexName, const TNDBDicTable* table, const QStringList& fieldLabels);
  TNDBDicFK* AddFK(const QString& fkName, const TNDBDicTable* table, const TNDBDicTable* fkTable);
  TNDBDicPK* AddPK(const QString& pkName, const TNDBDicTable* table);

  TNDBDicTable* FindTable(const QString& tableName) const;
  TNDBDicField* FindField(const QString& fieldName) const;
  TNDBDicField* FindField(const QString& fieldName, const QString& tableName) const;
  TNDBDicRestr* FindRestr(const QString& name) const;
  TNDBDicUQ* FindUQ(const QString& name) const;
  TNDBDicFK* FindFK(const QString& name) const;
  TNDBDicPK* FindPK(const QString& name) const;
  QString GetFieldDisplayLabel(const QString& fieldName) const;

  void FormatField(TNDicFieldTarget& field) const;
  QString GetErrMsg(const QString& exceptMsg, UpdateKind kind) const;
  TNDBDicUQ* FindUQInMsg(const QString& msg) const;
  TNDBDicFK* FindFKInMsg(const QString& msg) const;
  TNDBDicPK* FindPKInMsg(const QString& msg) const;
  TNDBDicRestr* FindRestrInMsg(const QString& msg) const;

  int TableCount() const { return static_cast<int>(m_tables.size()); }
  int RestrCount() const { return static_cast<int>(m_restr.size()); }
  int UQCount() const { return static_cast<int>(m_uq.size()); }
  int FKCount() const { return static_cast<int>(m_fk.size()); }
  int PKCount() const { return static_cast<int>(m_pk.size()); }
  TNDBDicTable* Tables(int i) const { return m_tables.at(i).get(); }
  TNDBDicRestr* Restr(int i) const { return m_restr.at(i).get(); }
  TNDBDicUQ* UQ(int i) const { return m_uq.at(i).get(); }
  TNDBDicFK* FK(int i) const { return m_fk.at(i).get(); }
  TNDBDicPK* PK(int i) const { return m_pk.at(i).get(); }

private:
  std::vector<std::unique_ptr<TNDBDicTable>> m_tables;
  std::vector<std::unique_ptr<TNDBDicRestr>> m_restr;
  std::vector<std::unique_ptr<TNDBDicUQ>> m_uq;
  std::vector<std::unique_ptr<TNDBDicFK>> m_fk;
  std::vector<std::unique_ptr<TNDBDicPK>> m_pk;
};

// Fills a dictionary with the tables, columns and constraints of this program's database.
void InicializarDicionario(TNDBDic& dic);

} // namespace qv
