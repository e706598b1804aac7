#pragma once

#include "masters/MasterDef.h"

#include <QString>
#include <memory>

class QWidget;

namespace tamarack::data { class Field; }

namespace tamarack::masters {

class SimpleMasterPicker;

// A fresh picker of a simple master (TF_buzai_list, TF_shikaku_list, ...).
std::unique_ptr<SimpleMasterPicker> createSimplePicker(SimpleMaster master, QWidget *parent = nullptr);

// Makes a key field of another window's row show and take the master's code:
// showing, the key's code from the lookup copy (empty for an empty or unknown key);
// typing, the text upper-cased: empty clears the key; a code that the list filtered by it
// has in its first row is taken at once; otherwise the picker opens with the text as its
// filter and the chosen row's key is stored, or the key is cleared when nothing is chosen.
// Allowances may be limited to a kind ("日別・業務別").
void attachCodeEntry(const data::Field &keyField, SimpleMaster master, const QString &kind = {});

} // namespace tamarack::masters
