/*
 * Implements the kana index tab bar. The tabs come from kanaTabs(), and two actions with
 * Shift+Left and Shift+Right shortcuts are added to the owning window to step one tab at a time.
 * currentChanged is forwarded as indexChosen. placeAbove moves the bar into the layout of a given
 * widget.
 */
#include "masters/ui/KanaTabs.h"

#include "masters/KanaIndex.h"
#include "ui/WindowState.h"

#include <QAction>
#include <QBoxLayout>

namespace tamarack::masters {

KanaTabs::KanaTabs(QWidget *window)
    : QTabBar(window)
{
    setObjectName(QStringLiteral("TC_KANA"));
    setToolTip(QStringLiteral("ふりがなでリストを絞り込みます。"));
    setShape(QTabBar::RoundedNorth);
    setExpanding(false);
    // The bar never takes keyboard focus, so the arrow keys stay with the grid; the tabs are
    // stepped with the Shift shortcuts.
    setFocusPolicy(Qt::NoFocus);
    for (const QString &tab : kanaTabs())
        addTab(tab);
    A_PAGE_LEFT = ui::makeAction(window, QStringLiteral("A_PAGE_LEFT"), QString());
    A_PAGE_RIGHT = ui::makeAction(window, QStringLiteral("A_PAGE_RIGHT"), QString());
    A_PAGE_LEFT->setShortcut(QKeySequence(Qt::SHIFT | Qt::Key_Left));
    A_PAGE_RIGHT->setShortcut(QKeySequence(Qt::SHIFT | Qt::Key_Right));
    connect(A_PAGE_LEFT, &QAction::triggered, this, [this] {
        // Stepping stops at the first and last tab; it does not wrap around.
        if (currentIndex() > 0)
            setCurrentIndex(currentIndex() - 1);
    });
    connect(A_PAGE_RIGHT, &QAction::triggered, this, [this] {
        if (currentIndex() < count() - 1)
            setCurrentIndex(currentIndex() + 1);
    });
    connect(this, &QTabBar::currentChanged, this, &KanaTabs::indexChosen);
}

void KanaTabs::placeAbove(QWidget *below, QWidget *beside)
{
    // Works only when the parent of below has a box layout; otherwise the bar stays where it is.
    auto *box = below && below->parentWidget() ? qobject_cast<QBoxLayout *>(below->parentWidget()->layout()) : nullptr;
    if (!box)
        return;
    // The bar is removed first, so calling this again never inserts it twice and the index of
    // below is counted without it.
    box->removeWidget(this);
    const int at = box->indexOf(below);
    if (!beside) {
        // If below is not in the box, the bar goes to the top.
        box->insertWidget(at < 0 ? 0 : at, this);
        return;
    }
    auto *line = new QHBoxLayout;
    line->setContentsMargins(0, 0, 0, 0);
    line->addWidget(this);
    line->addStretch();
    line->addWidget(beside);
    box->insertLayout(at < 0 ? 0 : at, line);
}

} // namespace tamarack::masters
