#pragma once

#include "masters/ui/SimpleMasterBrowse.h"
#include "masters/ui/SimpleMasterEditor.h"
#include "masters/ui/SimpleMasterPicker.h"

namespace tamarack::masters {

// Materials: "資機材" (F_buzai), "資機材登録" (F_buzai_sub), "資機材リスト" (F_buzai_list).
class TF_buzai_sub : public SimpleMasterEditor {
    Q_OBJECT
public:
    explicit TF_buzai_sub(QWidget *parent = nullptr);

protected:
    void openData() override; // the unit list offers every unit in use
};

class TF_buzai_list : public SimpleMasterPicker {
    Q_OBJECT
public:
    explicit TF_buzai_list(QWidget *parent = nullptr);

protected:
    std::unique_ptr<SimpleMasterEditor> createEditor() override;
};

class TF_buzai : public SimpleMasterBrowse {
    Q_OBJECT
public:
    explicit TF_buzai(QWidget *parent = nullptr);

protected:
    std::unique_ptr<SimpleMasterEditor> createEditor() override;
};

} // namespace tamarack::masters
