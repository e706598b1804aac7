#pragma once

class QToolBar;

namespace tamarack::ui {

// A list window's tool bar shows its captions beside the icons while they fit; when the
// window is too narrow for that (a 1,024-pixel screen), the captions go under the icons,
// which is narrower, instead of the last buttons (印刷, 閉じる) hiding behind 「»」.
void fitToolBarToWidth(QToolBar *bar);

} // namespace tamarack::ui
