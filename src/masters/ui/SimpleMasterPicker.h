#pragma once

#include "masters/MasterDef.h"
#include "masters/ui/MasterWindowDefs.h"

#include <memory>

namespace tamarack::masters {

class SimpleMasterEditor;

// Who may change a master from its picker: adding and deleting always need the master's
// main-window action to be enabled (remark templates have none); some pickers check editing
// too, and refuse to open a second editor.
struct PickerRules {
    bool editChecksRights = false;
    bool editChecksOpenEditor = false;
};

// The pick list of a simple master over DM_db_list, with add, edit and delete through the
// master's editor; every change refreshes the lookup copy and the list.
class SimpleMasterPicker : public ui::PickerDialog {
    Q_OBJECT
public:
    SimpleMasterPicker(SimpleMaster master, const MasterColumns &columns, PickerRules rules, QWidget *parent = nullptr);

    const MasterDef &def() const { return m_def; }
    // Allowances: the kind the list is limited to ("日別・業務別", "月別"); empty for all.
    void setKind(const QString &kind) { m_kind = kind; }

protected:
    virtual std::unique_ptr<SimpleMasterEditor> createEditor() = 0;

    void loadList(const QString &filter, int filterColumn) override;
    void insertRow() override;
    void editRow() override;
    void deleteRow() override;

private:
    bool refusedForRights();
    bool refusedForOpenEditor();
    void afterSave(const QString &key);

    const MasterDef &m_def;
    PickerRules m_rules;
    QString m_kind;
    QString m_editorName;
};

} // namespace tamarack::masters
