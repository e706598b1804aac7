#pragma once

#include "masters/ui/KanaMasterList.h"

namespace tamarack::masters {

// 隊員リスト: the guards who have not left by today, filtered by code, name or reading and by
// the kana index; adding, editing and deleting need the main window's 隊員 to be enabled,
// and editing refuses while an employee editor is open.
class TF_syain_list : public KanaMasterList {
    Q_OBJECT
public:
    explicit TF_syain_list(QWidget *parent = nullptr);

    data::DataSet &CDS_SYAIN_LIST() { return list(); }

protected:
    QString listSql(const QString &filter, int filterColumn, data::Params &params) override;
    Value runEditor(const QString &key, const QString &code) override;
};

// The employee picker opened on a typed code: the chosen guard's key, nothing when none.
std::optional<QString> pickEmployeeKey(QWidget *parent, const QString &typed);

} // namespace tamarack::masters
