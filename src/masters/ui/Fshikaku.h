#pragma once

#include "masters/ui/SimpleMasterBrowse.h"
#include "masters/ui/SimpleMasterEditor.h"
#include "masters/ui/SimpleMasterPicker.h"

namespace tamarack::masters {

// 資格: "資格" (F_shikaku), "資格登録" (F_shikaku_sub), "資格リスト" (F_shikaku_list).
class TF_shikaku_sub : public SimpleMasterEditor {
    Q_OBJECT
public:
    explicit TF_shikaku_sub(QWidget *parent = nullptr);

protected:
    // An examination qualification states both its kind and its grade.
    std::optional<Refusal> rowRefusal() override;
};

class TF_shikaku_list : public SimpleMasterPicker {
    Q_OBJECT
public:
    explicit TF_shikaku_list(QWidget *parent = nullptr);

protected:
    std::unique_ptr<SimpleMasterEditor> createEditor() override;
};

class TF_shikaku : public SimpleMasterBrowse {
    Q_OBJECT
public:
    explicit TF_shikaku(QWidget *parent = nullptr);

protected:
    std::unique_ptr<SimpleMasterEditor> createEditor() override;
};

} // namespace tamarack::masters
