#pragma once

#include "masters/ui/KanaMasterBrowse.h"

class QAction;

namespace tamarack::masters {

// 契約先: every customer with the kana index and the search dialog TF_custmor_sql;
// "印刷" drops down the customer list and the address labels of the rows listed.
class TF_custmor : public KanaMasterBrowse {
    Q_OBJECT
public:
    explicit TF_custmor(QWidget *parent = nullptr);

    QAction *A_P_ICHIRAN;
    QAction *A_P_LABEL;

protected:
    QString listSql(data::Params &params) override;
    Value runEditor(const QString &key, const QString &code) override;
};

} // namespace tamarack::masters
