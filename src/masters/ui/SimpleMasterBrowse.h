#pragma once

#include "data/dataset/DataSet.h"
#include "masters/MasterDef.h"
#include "masters/ui/MasterWindowDefs.h"

#include <memory>

namespace tamarack::masters {

class SimpleMasterEditor;

// The browse window of a simple master over its list CDS_Q_<table>: loading in the list
// order of the settings, add and edit through the master's editor, delete after asking,
// code renumbering; every change refreshes the lookup copy and the list.
class SimpleMasterBrowse : public ui::BrowseWindow {
    Q_OBJECT
public:
    SimpleMasterBrowse(SimpleMaster master, const MasterColumns &columns, QWidget *parent = nullptr);

    const MasterDef &def() const { return m_def; }
    data::DataSet &CDS_Q() { return m_list; }
    QAction *A_INS_COPY = nullptr; // browse windows that offer copy-insert

protected:
    virtual std::unique_ptr<SimpleMasterEditor> createEditor() = 0;

    void loadList() override;
    void insertRow() override;
    void editRow() override;
    void deleteRow() override;
    void renumberCodes() override;

    // "コピー" (F4): a new row prefilled from the current one.
    void offerCopyInsert(const QString &hint);

private:
    void runEditor(bool insert, bool copy = false);
    void refreshLookup();

    const MasterDef &m_def;
    data::DataSet m_list;
};

} // namespace tamarack::masters
