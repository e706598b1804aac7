#pragma once

#include "data/Provider.h"
#include "data/dataset/DataSet.h"
#include "masters/ui/CodedMaster.h"
#include "reports/AddressLabels.h"
#include "reports/MasterListReport.h"
#include "ui/BrowseWindow.h"
#include "ui/SearchConditionDialog.h"

class QAction;
class QMenu;

namespace tamarack::masters {

class KanaTabs;

struct SearchDef {
    QString windowName; // "F_custmor_sql"
    QString caption;    // "契約先抽出条件"
    QString text;       // "表示する契約先を絞り込む条件を指定してください。"
    QVector<ui::ConditionRow> rows;
};

struct KanaBrowseDef {
    ui::BrowseDef browse;
    CodedTable names;
    SearchDef search;
};

// The browse window of a master with a kana index and a search dialog (customers, sites):
// the list reloads on every change of the index tab (Shift+Left, Shift+Right) and after the
// search dialog ("抽出", F5) is executed; on the first showing the dialog opens by itself
// when it is set to. Deleting asks "<code> <name><suffix>" and runs the master's delete with
// its dependents; every change refreshes the lookup copy and the list. "印刷 ［F11］" sits
// before "閉じる"; with print actions set it drops them down.
class KanaMasterBrowse : public ui::BrowseWindow {
    Q_OBJECT
public:
    KanaMasterBrowse(const KanaBrowseDef &def, QVector<data::FieldDef> listFields, QWidget *parent = nullptr);
    ~KanaMasterBrowse() override;

    data::DataSet &CDS_Q() { return m_list; }
    ui::SearchConditionDialog &searchDialog();
    KanaTabs *TC_KANA;
    QAction *A_SQL;
    QAction *A_PRINT;

protected:
    // The statement of the list with its parameters (A_ALL).
    virtual QString listSql(data::Params &params) = 0;
    // Opens the editor: for a new row with an empty key; the saved row's key, null when not saved.
    virtual Value runEditor(const QString &key, const QString &code) = 0;
    // "印刷": drops down the print actions.
    virtual void print();
    // "印刷" drops down these actions.
    void setPrintActions(const QList<QAction *> &actions);
    // Previews the list report of the rows listed, coming back to the current row.
    void printMasterList(reports::MasterList list, const QString &siteWord = {});
    // Asks for the label sheet, then previews address labels of the rows listed.
    void printAddressLabels(reports::LabelSource source);

    void loadList() override;
    void insertRow() override;
    void editRow() override;
    void deleteRow() override;
    void renumberCodes() override;

    const CodedTable &names() const { return m_names; }
    // Runs `work` and goes back to the row that was current, by its key.
    void keepingRow(const std::function<void()> &work);

private:
    void afterEditor(const Value &key);
    void refreshLookup();

    CodedTable m_names;
    SearchDef m_search;
    data::DataSet m_list;
    QMenu *m_printMenu = nullptr;
    ui::SearchConditionDialog *m_searchDialog = nullptr;
    bool m_firstLoad = true;
};

} // namespace tamarack::masters
