/*
 * Switches a tool bar's captions between beside and under the icons by comparing the measured
 * side-by-side width with the bar's width. fitToolBarToWidth attaches a fitter that the bar owns.
 * The fitter watches the bar's resize, show and action events and turns each burst of them into
 * one queued fit. Each fit re-measures only while the captions are beside the icons, so the
 * remembered width decides when they can go back beside.
 */
#include "ui/ToolBarFit.h"

#include <QEvent>
#include <algorithm>
#include <QLayout>
#include <QPointer>
#include <QTimer>
#include <QToolBar>

namespace tamarack::ui {

namespace {

// The width the bar's buttons take side by side in the bar's present style.
int neededWidth(QToolBar *bar)
{
    // Hidden actions, and actions without a widget, add neither width nor a gap.
    int width = 0;
    int items = 0;
    for (QAction *a : bar->actions()) {
        if (!a->isVisible())
            continue;
        if (QWidget *w = bar->widgetForAction(a)) {
            width += w->sizeHint().width();
            ++items;
        }
    }
    const QMargins m = bar->layout() ? bar->layout()->contentsMargins() : QMargins();
    const int spacing = bar->layout() ? bar->layout()->spacing() : 0;
    // Example: buttons 60, 70 and 80 wide, spacing 4 and margins 2 and 2 give 210 + 8 + 4 + 16 =
    // 238.
    return width + std::max(0, items - 1) * spacing + m.left() + m.right() + 16; // 16: the handle's room
}

class ToolBarFitter : public QObject {
public:
    // Parented to the bar, the fitter is deleted with it and needs no other owner.
    explicit ToolBarFitter(QToolBar *bar)
        : QObject(bar), m_bar(bar)
    {
        bar->installEventFilter(this);
    }

    bool eventFilter(QObject *, QEvent *e) override
    {
        switch (e->type()) {
        case QEvent::Resize:
        case QEvent::Show:
        case QEvent::ActionAdded:
        case QEvent::ActionChanged:
        case QEvent::ActionRemoved:
            // m_pending turns a burst of events into a single fit. The zero-delay timer runs that
            // fit after the current event, once the bar has processed it.
            if (!m_pending) {
                m_pending = true;
                QTimer::singleShot(0, this, [this] { fit(); });
            }
            break;
        default:
            break;
        }
        // Returning false lets the bar handle every event as usual.
        return false;
    }

private:
    void fit()
    {
        m_pending = false;
        if (!m_bar || !m_bar->isVisible())
            return;
        // The side-by-side width is measured while the bar shows that style, and remembered
        // while the captions are under the icons.
        if (m_bar->toolButtonStyle() == Qt::ToolButtonTextBesideIcon)
            m_besideWidth = neededWidth(m_bar);
        // Until a width has been measured, m_besideWidth is 0, so beside is chosen.
        const Qt::ToolButtonStyle wanted =
            m_besideWidth <= m_bar->width() ? Qt::ToolButtonTextBesideIcon : Qt::ToolButtonTextUnderIcon;
        if (wanted != m_bar->toolButtonStyle())
            m_bar->setToolButtonStyle(wanted);
    }

    // A QPointer, so fit sees a null bar instead of a dangling one.
    QPointer<QToolBar> m_bar;
    int m_besideWidth = 0;
    bool m_pending = false;
};

} // namespace

// Nothing keeps the returned object; a second call on the same bar attaches a second fitter.
void fitToolBarToWidth(QToolBar *bar)
{
    new ToolBarFitter(bar);
}

} // namespace tamarack::ui
