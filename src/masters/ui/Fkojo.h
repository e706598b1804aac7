/*
 * Declares the three 控除 windows: an editor, a picker and a browse window. Each is a thin subclass
 * of the generic simple-master bases for SimpleMaster::Kojo. The picker and the browse window
 * override createEditor so that their add and change commands open TF_kojo_sub.
 */
#pragma once

#include "masters/ui/SimpleMasterBrowse.h"
#include "masters/ui/SimpleMasterEditor.h"
#include "masters/ui/SimpleMasterPicker.h"

namespace tamarack::masters {

// 控除: "控除" (F_kojo), "控除登録" (F_kojo_sub), "控除リスト" (F_kojo_list).
class TF_kojo_sub : public SimpleMasterEditor {
    Q_OBJECT
public:
    explicit TF_kojo_sub(QWidget *parent = nullptr);
};

class TF_kojo_list : public SimpleMasterPicker {
    Q_OBJECT
public:
    explicit TF_kojo_list(QWidget *parent = nullptr);

protected:
    std::unique_ptr<SimpleMasterEditor> createEditor() override;
};

class TF_kojo : public SimpleMasterBrowse {
    Q_OBJECT
public:
    explicit TF_kojo(QWidget *parent = nullptr);

protected:
    std::unique_ptr<SimpleMasterEditor> createEditor() override;
};

} // namespace tamarack::masters
