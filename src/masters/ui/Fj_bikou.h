#pragma once

#include "masters/ui/SimpleMasterEditor.h"
#include "masters/ui/SimpleMasterPicker.h"

namespace tamarack::masters {

// Remark templates: no browse window; "備考登録" (F_j_bikou_sub) and "備考リスト"
// (F_j_bikou_list), whose selection is the remark text itself.
class TF_j_bikou_sub : public SimpleMasterEditor {
    Q_OBJECT
public:
    explicit TF_j_bikou_sub(QWidget *parent = nullptr);
};

class TF_j_bikou_list : public SimpleMasterPicker {
    Q_OBJECT
public:
    explicit TF_j_bikou_list(QWidget *parent = nullptr);

protected:
    std::unique_ptr<SimpleMasterEditor> createEditor() override;
};

} // namespace tamarack::masters
