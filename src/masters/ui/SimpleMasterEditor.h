#pragma once

#include "data/dataset/DataSet.h"
#include "masters/MasterDef.h"
#include "masters/MasterOps.h"
#include "ui/EditorDialog.h"

namespace tamarack::masters {

// The editor of one simple-master row (CDS_BUZAI and its siblings): opening by key or as a
// new row, code numbering (F4), the checks before saving, trimming of code and name, and
// the save. A new remark template draws its key when appended; the coded masters draw
// theirs at every save attempt of a new row.
class SimpleMasterEditor : public ui::EditorDialog {
    Q_OBJECT
public:
    // "<noun>登録" over the master's row.
    SimpleMasterEditor(SimpleMaster master, const QVector<ui::EditorField> &fields, QWidget *parent = nullptr);
    SimpleMasterEditor(SimpleMaster master, const ui::EditorForm &form, QWidget *parent = nullptr);

    // Insert mode prefilled from the source's current row: the name followed by " (コピー)"
    // and what copyColumns takes; the code stays empty.
    void setCopySource(data::DataSet *source) { m_copySource = source; }

    // Code, name and remark: the editors of qualifications and deductions, and the start of
    // the allowances' ("この資格のコード番号を入力します。…").
    static QVector<ui::EditorField> codeAndName(SimpleMaster master);
    static ui::EditorField remark();

    const MasterDef &def() const { return m_def; }
    data::DataSet &CDS() { return m_row; }
    // The key of the row being edited (after a save: the saved row's).
    QString rowKey();

protected:
    void openData() override;
    bool commitRow() override;
    void numberCode(const QString &field) override;
    virtual void copyColumns(data::DataSet &source) { Q_UNUSED(source); }
    // A master's own check of the row after the code and name have passed.
    virtual std::optional<Refusal> rowRefusal() { return std::nullopt; }

private:
    const MasterDef &m_def;
    data::DataSet m_row;
    data::DataSet *m_copySource = nullptr;
};

} // namespace tamarack::masters
