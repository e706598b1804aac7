#pragma once

#include "masters/ui/KanaMasterBrowse.h"

class QAction;
class QComboBox;

namespace tamarack::masters {

// 隊員: the guards with the kana index, the employed/left filter and the search dialog
// TF_syain_sql; rows of guards with a leaving date in red, code and name kept in place while
// the other columns scroll. "印刷" drops down the list, the address book and address labels
// of the rows listed.
class TF_syain : public KanaMasterBrowse {
    Q_OBJECT
public:
    explicit TF_syain(QWidget *parent = nullptr);

    QComboBox *CB_FILTER;
    QAction *A_P_SYAIN;
    QAction *A_P_ADDRESS;
    QAction *A_P_LABEL;

protected:
    QString listSql(data::Params &params) override;
    Value runEditor(const QString &key, const QString &code) override;
};

} // namespace tamarack::masters
