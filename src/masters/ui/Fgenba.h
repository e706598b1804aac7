#pragma once

#include "masters/ui/KanaMasterBrowse.h"

class QComboBox;

namespace tamarack::masters {

// 業務: every site with its customer and duty category, by contract state (CB_FILTER), kana
// index and the search dialog TF_genba_sql; new and edit open the site editor; "印刷" prints
// the sites listed.
class TF_genba : public KanaMasterBrowse {
    Q_OBJECT
public:
    explicit TF_genba(QWidget *parent = nullptr);

    QComboBox *CB_FILTER;

protected:
    QString listSql(data::Params &params) override;
    Value runEditor(const QString &key, const QString &code) override;
    void print() override;

private:
    QString m_word; // the company's word for a site
};

} // namespace tamarack::masters
