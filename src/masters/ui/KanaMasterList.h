#pragma once

#include "data/Provider.h"
#include "data/dataset/DataSet.h"
#include "masters/ui/CodedMaster.h"
#include "ui/PickerDialog.h"

#include <functional>
#include <optional>

namespace tamarack::masters {

class KanaTabs;

struct KanaListDef {
    ui::PickerDef picker; // caption, key and the code column come from the noun and the names
    CodedTable names;
    QString rightsAction; // "A_M_CUSTMOR": adding, editing and deleting need it enabled
    QString editorName;   // "F_custmor_sub": adding and editing refuse while it is open
    // The list's statement without a filter: the list takes its columns.
    std::function<QString(data::Params &params)> columnsSql;
};

// The pick list of a coded master with the kana index (customers, sites, guards): the list
// CDS_<key>_LIST reloads on every change of the filter, its column or the index tab. Adding,
// editing and deleting need the main window's action of the master; adding and editing
// refuse while the master's editor is open. A new row clears the filter so that it shows;
// every saved row is refreshed in the lookup copy and becomes the current row; deleting asks
// "<code> <name><suffix>" and runs the master's delete with its dependents.
class KanaMasterList : public ui::PickerDialog {
    Q_OBJECT
public:
    explicit KanaMasterList(const KanaListDef &def, QWidget *parent = nullptr);
    ~KanaMasterList() override;

    // Runs and gives the chosen row's key, nothing when none was chosen.
    std::optional<QString> runForKey();

    KanaTabs *TC_KANA;

protected:
    // The statement of the list filtered by `filter` in `filterColumn`, with its parameters.
    virtual QString listSql(const QString &filter, int filterColumn, data::Params &params) = 0;
    // Opens the editor: for a new row with an empty key; the saved row's key, null when not saved.
    virtual Value runEditor(const QString &key, const QString &code) = 0;

    data::DataSet &list() { return m_list; }
    const CodedTable &names() const { return m_def.names; }

    void loadList(const QString &filter, int filterColumn) override;
    void insertRow() override;
    void editRow() override;
    void deleteRow() override;

private:
    bool refusedForRights() const;
    bool refusedForOpenEditor() const;
    void showSaved(const Value &key, bool newRow);

    KanaListDef m_def;
    data::DataSet m_list;
};

} // namespace tamarack::masters
