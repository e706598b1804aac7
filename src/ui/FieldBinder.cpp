/*
 * Keeps controls and the fields of one dataset's current row in step: each binding holds a read
 * function (control to text) and a show function (text to control). Text reaches the row through
 * store, which compares it with the field's edit text and writes it with setText, and comes back
 * through loadOne, which the dataset's row, reset, state and field-change signals set off.
 * m_storing names the field being written, so that reloads set off by that write, or by the edit()
 * that typing starts, pass over the control it came from. Line edits, memos, editable lists and
 * dates store when they lose the focus, through the event filter; fixed lists, check boxes, radio
 * groups and flags store as soon as they change.
 */
#include "ui/FieldBinder.h"

#include "core/DateText.h"
#include "data/dataset/DataSet.h"
#include "ui/Guarded.h"
#include "ui/Session.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpression>

namespace tamarack::ui {

FieldBinder::FieldBinder(data::DataSet &dataSet, QObject *parent)
    : QObject(parent), m_ds(&dataSet)
{
    // Moving to another row, or a reset of the rows, reloads every control except the one being
    // stored.
    connect(m_ds, &data::DataSet::currentRowChanged, this, &FieldBinder::load);
    connect(m_ds, &data::DataSet::rowsReset, this, &FieldBinder::load);
    // Going into edit changes no value, and reloading then would drop text typed elsewhere.
    connect(m_ds, &data::DataSet::stateChanged, this, [this] {
        if (m_ds->state() != data::DataSetState::Edit)
            load();
    });
    // A calculated or looked-up field (an age from the birth date, a customer's name beside
    // its code) follows every write to the row.
    connect(m_ds, &data::DataSet::fieldChanged, this, [this](int fieldIndex) {
        // A binding is reloaded when the write was to its own field. A field marked Calculated or
        // computed is reloaded on a write to any field, since its value cannot be traced back to
        // the field that changed.
        for (const Binding &b : std::as_const(m_bindings)) {
            const int bound = m_ds->fieldIndex(b.field);
            // Skipping m_storing keeps the control being written from having its text replaced
            // during the write. A field unknown to the dataset (index -1) would otherwise index
            // fieldDefs out of range.
            if (b.field == m_storing || bound < 0)
                continue;
            if (bound == fieldIndex || m_ds->fieldDefs()[bound].kind == data::FieldKind::Calculated || m_ds->isComputed(bound))
                loadOne(b);
        }
    });
}

void FieldBinder::add(QWidget *control, const QString &field, std::function<QString()> read,
                      std::function<void(const QString &)> show, bool storeOnFocusOut)
{
    // The binding is appended before the load, so the control shows the current row's value at
    // once. With storeOnFocusOut the binder filters the control's events, and a focus-out then
    // writes the control (see eventFilter).
    m_bindings.append({control, field, std::move(read), std::move(show)});
    if (storeOnFocusOut)
        control->installEventFilter(this);
    loadOne(m_bindings.last());
}

void FieldBinder::bind(QLineEdit *edit, const QString &field)
{
    // A field the dataset does not know gets no limit. A positive defined length caps typing: a
    // length of 8 stops at the eighth character.
    const int length = m_ds->fieldIndex(field) >= 0 ? m_ds->field(field).def().length : 0;
    if (length > 0)
        edit->setMaxLength(length);
    // A masked edit hands over its blanks too ("12:3 :  "): the field decides what they mean.
    // Nothing typed into the mask (blanks and separators only) reads as empty.
    add(edit, field,
        [edit] {
            // Without a mask the text is handed over as it is.
            if (edit->inputMask().isEmpty())
                return edit->text();
            // displayText holds the blanks and separators. It counts as typed only if it has a
            // character other than space, colon, slash, dot or hyphen, so "  :  :  " reads as
            // empty while "12:3 :  " is handed over whole.
            const QString shown = edit->displayText();
            static const QRegularExpression typed(QStringLiteral("[^ :/.-]"));
            return shown.contains(typed) ? shown : QString();
        },
        [edit](const QString &t) { edit->setText(t); }, true);
    // Typing puts the row into edit before the text is stored, so a cancel already finds edits.
    connect(edit, &QLineEdit::textEdited, this, [this, field] { startEditing(field); });
}

void FieldBinder::bind(QPlainTextEdit *memo, const QString &field)
{
    add(memo, field, [memo] { return memo->toPlainText(); },
        [memo](const QString &t) {
            // Setting the same text again would reset the cursor and clear the undo history, so it
            // is only replaced when it differs.
            if (memo->toPlainText() != t)
                memo->setPlainText(t);
        },
        true);
    connect(memo, &QPlainTextEdit::textChanged, this, [this, field] { startEditing(field); });
}

void FieldBinder::bind(QComboBox *combo, const QString &field)
{
    auto show = [combo](const QString &t) {
        // An editable list shows any text as it is, offered or not.
        if (combo->isEditable()) {
            combo->setEditText(t);
            return;
        }
        // An empty text not in the list gives index -1, and setCurrentIndex(-1) clears the
        // selection.
        int i = combo->findText(t);
        if (i < 0 && !t.isEmpty()) {
            combo->addItem(t); // a stored word the list does not offer still shows
            i = combo->count() - 1;
        }
        combo->setCurrentIndex(i);
    };
    // The focus-out filter is installed only for an editable list; a fixed list stores when an
    // item is activated.
    add(combo, field, [combo] { return combo->currentText(); }, show, combo->isEditable());
    if (combo->isEditable())
        connect(combo, &QComboBox::editTextChanged, this, [this, field] { startEditing(field); });
    else {
        // activated comes only from the user's choice, not from setCurrentIndex in show, so
        // loading never writes back.
        connect(combo, &QComboBox::activated, this, [this, combo] { storeControl(combo); });
    }
}

void FieldBinder::bind(QCheckBox *box, const QString &field, const QString &checkedValue,
                       const QString &uncheckedValue)
{
    // Any stored value other than checkedValue clears the box, including null or a third word.
    add(box, field, [box, checkedValue, uncheckedValue] { return box->isChecked() ? checkedValue : uncheckedValue; },
        [box, checkedValue](const QString &t) { box->setChecked(t == checkedValue); }, false);
    // loadOne blocks the box's signals, so only a toggle by the user reaches the store.
    connect(box, &QCheckBox::toggled, this, [this, box] { storeControl(box); });
}

void FieldBinder::bind(QButtonGroup *group, const QString &field, const QStringList &words)
{
    // The first button stands for the whole group in the binding. The others go into `also`, so
    // fieldOf and the signal blocking in loadOne cover them.
    QWidget *first = group->buttons().value(0);
    add(first, field,
        [group, words] {
            // The button id is used as the index into words, so the ids must follow word order
            // from 0. No button checked (-1), or an id past the words, reads as empty.
            const int i = group->checkedId();
            return i >= 0 && i < words.size() ? words[i] : QString();
        },
        [group, words](const QString &t) {
            const int i = words.indexOf(t);
            // A word the group does not offer leaves every button clear.
            group->setExclusive(false);
            for (QAbstractButton *b : group->buttons())
                b->setChecked(group->id(b) == i);
            group->setExclusive(true);
        },
        false);
    for (QAbstractButton *b : group->buttons())
        if (b != first)
            m_bindings.last().also.append(b);
    connect(group, &QButtonGroup::idClicked, this, [this, first] { storeControl(first); });
}

void FieldBinder::bind(const QVector<QCheckBox *> &boxes, const QString &field)
{
    add(boxes.first(), field,
        [boxes] {
            // Example: three boxes with the first and third ticked read "101".
            QString flags;
            for (QCheckBox *b : boxes)
                flags += b->isChecked() ? u'1' : u'0';
            return flags;
        },
        [boxes](const QString &t) {
            // Example: "10" over three boxes ticks the first and leaves the second and third
            // clear.
            for (int i = 0; i < boxes.size(); ++i)
                boxes[i]->setChecked(i < t.size() && t[i] == u'1');
        },
        false);
    for (QCheckBox *b : boxes) {
        if (b != boxes.first())
            m_bindings.last().also.append(b);
        // Every box stores through the first, because only the first holds the binding.
        connect(b, &QCheckBox::toggled, this, [this, first = boxes.first()] { storeControl(first); });
    }
}

void FieldBinder::storeControl(QWidget *control)
{
    // Only a binding's main control is matched here; a radio group's other buttons or later flag
    // boxes are not, which is why callers pass the first one.
    for (const Binding &b : std::as_const(m_bindings))
        if (b.control == control) {
            store(b);
            return;
        }
}

void FieldBinder::bind(QDateEdit *edit, const QString &field)
{
    // The minimum date stands for an empty field: the special-value text shows it as a blank, and
    // reading it gives an empty text.
    edit->setDisplayFormat(DateFormat.toString());
    edit->setSpecialValueText(QStringLiteral(" "));
    add(edit, field,
        [edit] { return edit->date() == edit->minimumDate() ? QString() : edit->date().toString(DateFormat); },
        [edit](const QString &t) {
            // A text parseDateText cannot read shows as the blank minimum date and reads back
            // empty.
            const QDate d = parseDateText(t);
            edit->setDate(d.isValid() ? d : edit->minimumDate());
        },
        true);
}

void FieldBinder::startEditing(const QString &field)
{
    // Nothing happens without an open, writable row that has a current row, or when the row is
    // already being edited, so edit() is entered once per round of editing.
    if (!m_ds || !m_ds->isOpen() || m_ds->isReadOnly() || m_ds->isEmpty() || m_ds->isEditing())
        return;
    // As soon as the user types, the row is being edited (a cancel asks first); the
    // control being typed in keeps its text.
    m_storing = field;
    m_ds->edit();
    m_storing.clear();
}

void FieldBinder::load()
{
    for (const Binding &b : std::as_const(m_bindings))
        if (b.field != m_storing)
            loadOne(b);
}

void FieldBinder::loadOne(const Binding &b)
{
    if (!b.control || !m_ds)
        return;
    // The signals of the control and its companions are blocked while the value is shown, so a
    // programmatic change does not start editing or store. Each control's earlier blocking state
    // is put back afterwards.
    QVector<QPointer<QWidget>> all = b.also;
    all.prepend(b.control);
    QVector<bool> blocked;
    for (const auto &c : all)
        blocked.append(c && c->blockSignals(true));
    // A derived value, never typed in, is shown as the lists show it (thousands separators).
    const auto *edit = qobject_cast<const QLineEdit *>(b.control.data());
    const bool shownOnly = edit && edit->isReadOnly();
    // Without an open dataset that has a current row, every control is cleared.
    if (m_ds->isOpen() && !m_ds->isEmpty())
        b.show(shownOnly ? m_ds->field(b.field).text() : m_ds->field(b.field).editText());
    else
        b.show(QString());
    for (int i = 0; i < all.size(); ++i)
        if (all[i])
            all[i]->blockSignals(blocked[i]);
}

bool FieldBinder::store(const Binding &b)
{
    // Nothing to write counts as success, so storeAll carries on.
    if (!b.control || !m_ds || !m_ds->isOpen() || m_ds->isReadOnly())
        return true;
    if (const auto *edit = qobject_cast<QLineEdit *>(b.control.data()); edit && edit->isReadOnly())
        return true; // a derived value is shown, never written back
    const QString text = b.read();
    const bool hasRow = !m_ds->isEmpty();
    // A text equal to the field's edit text is no change: leaving an unchanged control writes
    // nothing and raises no field change.
    if (hasRow && m_ds->field(b.field).editText() == text)
        return true;
    // With no current row, only a non-empty text goes on to setText.
    if (!hasRow && text.isEmpty())
        return true;
    QString why;
    // m_storing keeps the field-change reload from overwriting this control during its own write.
    // It is cleared before loadOne, so the control is then reloaded on purpose.
    m_storing = b.field;
    bool ok = false;
    // A false return with a reason and a thrown exception both count as a refusal; the exception's
    // message becomes the reason.
    try {
        ok = m_ds->field(b.field).setText(text, &why);
    } catch (const std::exception &e) {
        why = errorMessage(e); // a refusal, or a figure the calculation cannot hold
    }
    m_storing.clear();
    // The field may show differently from what was typed (a code for a key, upper case).
    if (ok)
        loadOne(b);
    else {
        messages().error(why);
        b.control->setFocus();
    }
    return ok;
}

bool FieldBinder::storeAll()
{
    // Bindings are stored in binding order, and the first refusal stops the loop, leaving later
    // controls unwritten.
    for (const Binding &b : std::as_const(m_bindings))
        if (!store(b))
            return false;
    return true;
}

QWidget *FieldBinder::controlOf(const QString &field) const
{
    // When a field is bound more than once, the first binding wins.
    for (const Binding &b : m_bindings)
        if (b.field == field)
            return b.control;
    return nullptr;
}

QString FieldBinder::fieldOf(const QWidget *control) const
{
    for (const Binding &b : m_bindings)
        if (b.control == control || b.also.contains(const_cast<QWidget *>(control)))
            return b.field;
    return {};
}

bool FieldBinder::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusOut) {
        for (const Binding &b : std::as_const(m_bindings))
            if (b.control == watched) {
                store(b);
                break;
            }
    }
    // The base filter returns false, so the focus-out still reaches the control after the store.
    return QObject::eventFilter(watched, event);
}

} // namespace tamarack::ui
