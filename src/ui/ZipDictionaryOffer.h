#pragma once

namespace tamarack::ui {

// The postal dictionary is empty until the national postal-code file is read in through
// 郵便番号辞書更新, and a postal code then fills nothing. Met empty, it is explained and the
// update window offered: once a run for what happens by the way (the first start, a postal
// code typed), at every asking when `everyTime` (the address search). Returns whether the
// dictionary is empty, so that a search says this instead of "nothing found".
bool offerZipDictionaryUpdate(bool everyTime = false);

} // namespace tamarack::ui
