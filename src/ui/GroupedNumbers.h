#pragma once

#include <initializer_list>

namespace tamarack::data {
class DataSet;
}

namespace tamarack::ui {

// The amounts of these fields are shown with thousands separators ("1,234,567", decimals kept
// as they are); edited and stored as plain numbers.
void showGrouped(data::DataSet &ds, std::initializer_list<const char16_t *> fields);

} // namespace tamarack::ui
