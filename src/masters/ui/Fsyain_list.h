#pragma once

#include "data/dataset/DataSet.h"
#include "ui/PickerDialog.h"

#include <optional>

namespace tamarack::masters {

class KanaTabs;

// 隊員リスト: the guards who have not left by today, filtered by code, name or reading and by
// the kana index; adding, editing and deleting need the main window's 隊員 to be enabled,
// and editing refuses while an employee editor is open.
class TF_syain_list : public ui::PickerDialog {
    Q_OBJECT
public:
    explicit TF_syain_list(QWidget *parent = nullptr);

    data::DataSet &CDS_SYAIN_LIST() { return m_list; }
    KanaTabs *TC_KANA;

protected:
    void loadList(const QString &filter, int filterColumn) override;
    void insertRow() override;
    void editRow() override;
    void deleteRow() override;

private:
    void afterSave(const QString &key);

    data::DataSet m_list{QStringLiteral("CDS_SYAIN_LIST")};
};

// The employee picker opened on a typed code: the chosen guard's key, nothing when none.
std::optional<QString> pickEmployeeKey(QWidget *parent, const QString &typed);

} // namespace tamarack::masters
