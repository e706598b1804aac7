#pragma once

#include "masters/ui/SimpleMasterBrowse.h"
#include "masters/ui/SimpleMasterEditor.h"
#include "masters/ui/SimpleMasterPicker.h"

namespace tamarack::masters {

// Allowances: "手当" (F_teate), "手当登録" (F_teate_sub), "手当リスト" (F_teate_list). The picker
// may be limited to a kind of allowance and checks rights and an open editor for editing too.
class TF_teate_sub : public SimpleMasterEditor {
    Q_OBJECT
public:
    explicit TF_teate_sub(QWidget *parent = nullptr);
};

class TF_teate_list : public SimpleMasterPicker {
    Q_OBJECT
public:
    explicit TF_teate_list(QWidget *parent = nullptr);

protected:
    std::unique_ptr<SimpleMasterEditor> createEditor() override;
};

class TF_teate : public SimpleMasterBrowse {
    Q_OBJECT
public:
    explicit TF_teate(QWidget *parent = nullptr);

protected:
    std::unique_ptr<SimpleMasterEditor> createEditor() override;
};

} // namespace tamarack::masters
