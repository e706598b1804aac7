/*
 * Applies the business windows' keyboard and focus behaviour through one application-wide event
 * filter. The filter is created on the first installInputConventions call and acts only on widgets
 * inside a window marked with a property. On focus-in it paints input fields in the configured
 * entry colour, keeping their own palette in a property, and applies the control's input-method
 * mode; focus-out puts that palette back. Key presses become synthetic Tab or Backtab presses sent
 * to the control, so focus follows each window's normal focus chain. The colour functions read the
 * session's configuration, or the settings' defaults without a session.
 */
#include "ui/InputConventions.h"

#include "data/settings/Config.h"
#include "ui/Colors.h"
#include "ui/ImeMode.h"
#include "ui/Session.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QToolTip>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTextEdit>

namespace tamarack::ui {

namespace {

// Set on each window passed to installInputConventions; underConventions looks for it up the
// parent chain.
constexpr char kWindowProperty[] = "tamarackInputConventions";
// Holds a control's palette from before its first focus-in, so that palette can be put back on
// focus-out.
constexpr char kSavedPalette[] = "tamarackNormalPalette";

bool takesInputColour(QWidget *w)
{
    return qobject_cast<QLineEdit *>(w) || qobject_cast<QComboBox *>(w) || qobject_cast<QPlainTextEdit *>(w)
        || qobject_cast<QTextEdit *>(w) || qobject_cast<QAbstractSpinBox *>(w);
}

bool isMemo(QWidget *w)
{
    return qobject_cast<QPlainTextEdit *>(w) || qobject_cast<QTextEdit *>(w);
}

// A line edit inside a combo box or spin box stands for its owner.
QWidget *controlOf(QWidget *w)
{
    QWidget *p = w->parentWidget();
    if (qobject_cast<QLineEdit *>(w) && p && (qobject_cast<QComboBox *>(p) || qobject_cast<QAbstractSpinBox *>(p)))
        return p;
    return w;
}

// Business windows inside the main window are not top-level, so look up the parents.
bool underConventions(QWidget *w)
{
    for (; w; w = w->parentWidget()) {
        if (w->property(kWindowProperty).toBool())
            return true;
        if (w->isWindow())
            return false;
    }
    return false;
}

// The cell editor of a grid that handles Enter, Up and Down in its cells itself (property
// "ownsCellKeys"): other grids' cell editors move on like any edit.
bool isCellEditorOfOwningGrid(QWidget *w)
{
    for (QWidget *p = w->parentWidget(); p && !p->isWindow(); p = p->parentWidget()) {
        if (qobject_cast<QAbstractItemView *>(p))
            return p->property("ownsCellKeys").toBool();
    }
    return false;
}

// Tab as the control sees it: the focus chain of its window (or child window) moves on.
void move(QWidget *from, bool forward)
{
    QKeyEvent tab(QEvent::KeyPress, forward ? Qt::Key_Tab : Qt::Key_Backtab,
                  forward ? Qt::NoModifier : Qt::ShiftModifier);
    QCoreApplication::sendEvent(from, &tab);
}

class Conventions : public QObject {
public:
    bool eventFilter(QObject *obj, QEvent *ev) override
    {
        const QEvent::Type t = ev->type();
        // Every event of the application passes through here, so all other types leave at once and
        // are never consumed.
        if (t != QEvent::FocusIn && t != QEvent::FocusOut && t != QEvent::KeyPress)
            return false;
        auto *w = qobject_cast<QWidget *>(obj);
        if (!w || !underConventions(w))
            return false;
        QWidget *control = controlOf(w);
        if (t == QEvent::FocusIn) {
            if (takesInputColour(control))
                paintFocused(control, true);
            // The mode is read from the owning control (a grid gives its current column's), but it
            // is applied to the widget that actually has the focus.
            Imeset(w, GetImeMode(control));
            return false;
        }
        if (t == QEvent::FocusOut) {
            // A control that still holds the focus after one of its parts lost it keeps the entry
            // colour.
            if (takesInputColour(control) && !control->hasFocus())
                paintFocused(control, false);
            return false;
        }
        // Key presses in those grids' cell editors are left to the grid.
        if (isCellEditorOfOwningGrid(control))
            return false;
        return onKey(control, static_cast<QKeyEvent *>(ev));
    }

private:
    static void paintFocused(QWidget *w, bool focused)
    {
        if (focused) {
            // Saved only once: a second focus-in without a focus-out would otherwise save the
            // entry colour as the normal palette.
            if (!w->property(kSavedPalette).isValid())
                w->setProperty(kSavedPalette, QVariant::fromValue(w->palette()));
            QPalette p = w->palette();
            p.setColor(QPalette::Base, enterColor());
            if (auto *combo = qobject_cast<QComboBox *>(w); combo && !combo->isEditable())
                p.setColor(QPalette::Button, enterColor());
            w->setPalette(p);
        } else if (w->property(kSavedPalette).isValid()) {
            w->setPalette(w->property(kSavedPalette).value<QPalette>());
            w->setProperty(kSavedPalette, QVariant());
        }
    }

    static bool onKey(QWidget *control, QKeyEvent *key)
    {
        // The keypad flag is dropped so that Enter on the numeric keypad counts as an unmodified
        // Enter; Enter with Shift or Ctrl is left to the control.
        const auto mods = key->modifiers() & ~Qt::KeypadModifier;
        const int k = key->key();
        if ((k == Qt::Key_Return || k == Qt::Key_Enter) && mods == Qt::NoModifier) {
            // Memos need Enter for new lines and item views handle it themselves, so the key
            // passes through.
            if (isMemo(control) || qobject_cast<QAbstractItemView *>(control))
                return false;
            if (auto *button = qobject_cast<QPushButton *>(control)) {
                button->click(); // Enter presses the focused button, as Space does
                return true;
            }
            // Any other control moves forward as if Tab had been pressed; returning true consumes
            // the original Enter.
            move(control, true);
            return true;
        }
        if ((k == Qt::Key_Down || k == Qt::Key_Up) && mods == Qt::NoModifier) {
            // Only these kinds move; any other control, such as a spin box or a memo, keeps Up and
            // Down for its own use.
            const bool moves = qobject_cast<QLineEdit *>(control) || qobject_cast<QComboBox *>(control)
                || qobject_cast<QCheckBox *>(control) || qobject_cast<QRadioButton *>(control)
                || qobject_cast<QPushButton *>(control);
            if (!moves)
                return false;
            // Down moves forward and Up moves backward.
            move(control, k == Qt::Key_Down);
            return true;
        }
        return false;
    }
};

} // namespace

void installInputConventions(QWidget *window)
{
    // Built and installed on the application once, on the first call; later calls only mark their
    // window. The filter lives until the program ends.
    static Conventions *filter = [] {
        auto *f = new Conventions;
        qApp->installEventFilter(f);
        return f;
    }();
    Q_UNUSED(filter);
    window->setProperty(kWindowProperty, true);
}

QColor enterColor()
{
    // Without a session, the defaults of KankyoSettings give the colour.
    return fromWindowsColor(Session::exists() ? Session::current().config.kankyo.ENTER_COLOR
                                              : settings::KankyoSettings{}.ENTER_COLOR);
}

QColor gridColor()
{
    return fromWindowsColor(Session::exists() ? Session::current().config.kankyo.GRID_COLOR
                                              : settings::KankyoSettings{}.GRID_COLOR);
}

QColor readOnlyColor()
{
    return fromWindowsColor(Session::exists() ? Session::current().config.kankyo.READ_ONLY_COLOR
                                              : settings::KankyoSettings{}.READ_ONLY_COLOR);
}

void explainRefusedInput(QLineEdit *edit, const QString &label, bool number)
{
    QObject::connect(edit, &QLineEdit::inputRejected, edit, [edit, label, number] {
        // A masked edit (a time) is always full: what it refused was a character, not length.
        const bool full = edit->inputMask().isEmpty() && edit->text().size() >= edit->maxLength();
        // Example: with maxLength 50, no mask and 50 characters already in the edit, the edit is
        // full, so the length message is shown even for a number field. A mask makes full false,
        // so the number message is shown.
        const QString text = (number || !edit->inputMask().isEmpty()) && !full ? QStringLiteral("%1には数値を入力してください。").arg(label)
                                             : QStringLiteral("%1は%2文字までです。").arg(label).arg(edit->maxLength());
        // The text is also kept on the edit as a property, besides the tooltip shown just below
        // the edit.
        edit->setProperty("refusedInputText", text);
        QToolTip::showText(edit->mapToGlobal(QPoint(0, edit->height())), text, edit);
    });
}

} // namespace tamarack::ui
