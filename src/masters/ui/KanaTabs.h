#pragma once

#include <QTabBar>

class QAction;

namespace tamarack::masters {

// The kana index tabs TC_KANA ("全", "あ" … "わ") of the customer and site lists, with
// A_PAGE_LEFT and A_PAGE_RIGHT (Shift+Left, Shift+Right) on the owning window. Every change
// of the tab is reported once by indexChosen.
class KanaTabs : public QTabBar {
    Q_OBJECT
public:
    explicit KanaTabs(QWidget *window);

    QAction *A_PAGE_LEFT;
    QAction *A_PAGE_RIGHT;

    // Puts the tabs in the layout of `below`, just above it, with `beside` at their right.
    void placeAbove(QWidget *below, QWidget *beside = nullptr);

signals:
    void indexChosen(int tab);
};

} // namespace tamarack::masters
