#pragma once

#include "masters/RateCategory.h"
#include "ui/FormDialog.h"

class QLabel;

namespace tamarack::masters {

// "給与区分登録" / "請求区分登録" over a site's copies (pending changes of the site editor):
// the current row, stepping to the previous or next, deleting; closing posts and refuses an
// empty or repeated code.
class SiteCategoryEditor : public ui::FormDialog {
    Q_OBJECT
public:
    SiteCategoryEditor(RateSide side, data::DataSet &copies, QWidget *parent = nullptr);

    QAction *A_PRIOR;
    QAction *A_NEXT;
    QAction *A_DELETE;
    QLabel *position() const { return m_position; }

    void done(int result) override;

private:
    void prior();
    void next();
    void remove();
    void showPosition();
    bool postIfFilled();
    bool hasContent();
    bool inserting() const;

    RateSide m_side;
    data::DataSet &m_copies;
    QLabel *m_position;
    bool m_closing = false;
};

class TF_g_k_kubun_sub : public SiteCategoryEditor {
    Q_OBJECT
public:
    explicit TF_g_k_kubun_sub(data::DataSet &copies, QWidget *parent = nullptr)
        : SiteCategoryEditor(RateSide::Pay, copies, parent) {}
};

class TF_g_s_kubun_sub : public SiteCategoryEditor {
    Q_OBJECT
public:
    explicit TF_g_s_kubun_sub(data::DataSet &copies, QWidget *parent = nullptr)
        : SiteCategoryEditor(RateSide::Billing, copies, parent) {}
};

} // namespace tamarack::masters
