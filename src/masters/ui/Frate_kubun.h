/*
 * Declares one editor and one browse class parameterised by RateSide, plus four fixed-side
 * subclasses that only pass Pay or Billing to them. In each class, m_side is set once in the
 * constructor and decides which master, form, list columns and editor apply. masterOf maps a side
 * to its SimpleMaster and is also used by the catalogue read dialog.
 */
#pragma once

#include "masters/RateCategory.h"
#include "masters/ui/SimpleMasterBrowse.h"
#include "masters/ui/SimpleMasterEditor.h"

namespace tamarack::masters {

// The catalogue editor of either side: "給与区分登録" / "請求区分登録".
class RateCategoryEditor : public SimpleMasterEditor {
    Q_OBJECT
public:
    RateCategoryEditor(RateSide side, QWidget *parent = nullptr);

protected:
    // Fills this editor's dataset with the rate columns of the source row, using the editor's own
    // side, when a copy is inserted.
    void copyColumns(data::DataSet &source) override;

private:
    RateSide m_side;
};

class TF_k_kubun_sub : public RateCategoryEditor {
    Q_OBJECT
public:
    explicit TF_k_kubun_sub(QWidget *parent = nullptr) : RateCategoryEditor(RateSide::Pay, parent) {}
};

class TF_s_kubun_sub : public RateCategoryEditor {
    Q_OBJECT
public:
    explicit TF_s_kubun_sub(QWidget *parent = nullptr) : RateCategoryEditor(RateSide::Billing, parent) {}
};

// The catalogue browse windows "給与区分" / "請求区分", with copy-insert.
class RateCategoryBrowse : public SimpleMasterBrowse {
    Q_OBJECT
public:
    RateCategoryBrowse(RateSide side, QWidget *parent = nullptr);

protected:
    std::unique_ptr<SimpleMasterEditor> createEditor() override;

private:
    RateSide m_side;
};

class TF_k_kubun : public RateCategoryBrowse {
    Q_OBJECT
public:
    explicit TF_k_kubun(QWidget *parent = nullptr) : RateCategoryBrowse(RateSide::Pay, parent) {}
};

class TF_s_kubun : public RateCategoryBrowse {
    Q_OBJECT
public:
    explicit TF_s_kubun(QWidget *parent = nullptr) : RateCategoryBrowse(RateSide::Billing, parent) {}
};

SimpleMaster masterOf(RateSide side);

} // namespace tamarack::masters
