/*
 * Builds the controls of an EditorForm over one row and binds them through its own FieldBinder.
 * The constructor groups sections and grids by tab, in the order of first use, and stacks each
 * into the column its declaration names; the untabbed part sits above the tab widget. Each field
 * becomes a control in makeControl, is wrapped with its button and unit in fieldLine, and is
 * placed by sectionWidget on a line whose layout is kept per field, so buttons or widgets can be
 * added beside it later. Grid actions given through setGridActions are enabled only while the
 * focus is in their grid, which followFocus tracks on each application focus change.
 */
#include "ui/FormPanel.h"

#include "core/DateText.h"
#include "data/dataset/DataSet.h"
#include "data/dataset/DataSetModel.h"
#include "ui/DataGrid.h"
#include "ui/DateField.h"
#include "ui/FieldBinder.h"
#include "ui/InputConventions.h"
#include "ui/LabelPanel.h"
#include "ui/PictureField.h"
#include "ui/Session.h"

#include <QButtonGroup>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QAction>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace tamarack::ui {

namespace {

void upperCaseAsTyped(QLineEdit *edit)
{
    // setText moves the cursor to the end, so its position is put back afterwards.
    QObject::connect(edit, &QLineEdit::textEdited, edit, [edit](const QString &text) {
        const QString upper = text.toUpper();
        if (upper != text) {
            const int at = edit->cursorPosition();
            edit->setText(upper);
            edit->setCursorPosition(at);
            // The re-emitted signal reaches this handler again with text already in upper case,
            // which ends the round; other textEdited listeners, such as the binder's, see both
            // emissions.
            emit edit->textEdited(upper);
        }
    });
}

bool standsAlone(const EditorField &f)
{
    // A check box carries its own caption, so it always stands alone. A radio group, flags or
    // picture stands alone only without a label.
    return f.kind == EditKind::Check
           || (f.label.isEmpty() && (f.kind == EditKind::Radio || f.kind == EditKind::Flags || f.kind == EditKind::Picture));
}

// Tab names in the order of their first use; the untabbed part ("") first.
QStringList tabsOf(const EditorForm &form)
{
    // Example: sections on "A" and then "", and a grid on "B", give "", "A", "B". With no untabbed
    // part, no "" entry appears.
    QStringList tabs;
    auto note = [&tabs](const QString &tab) {
        if (!tabs.contains(tab))
            tabs.append(tab);
    };
    for (const EditorSection &s : form.sections)
        note(s.tab);
    for (const EditorGrid &g : form.grids)
        note(g.tab);
    if (tabs.removeAll(QString()) > 0)
        tabs.prepend(QString());
    return tabs;
}

// The box layout (among `layout` and the layouts inside it) that holds `widget`, and where.
QBoxLayout *layoutHolding(QLayout *layout, const QWidget *widget, int *at)
{
    // Depth first over the items and nested layouts. A widget found in a layout that is not a box
    // layout yields null there, and the search goes on with the later items.
    for (int i = 0; layout && i < layout->count(); ++i) {
        QLayoutItem *item = layout->itemAt(i);
        if (item->widget() == widget) {
            *at = i;
            return qobject_cast<QBoxLayout *>(layout);
        }
        if (QBoxLayout *inner = layoutHolding(item->layout(), widget, at))
            return inner;
    }
    return nullptr;
}

} // namespace

FormPanel::FormPanel(data::DataSet &row, const EditorForm &form, QWidget *parent)
    : QWidget(parent), m_row(row), m_binder(new FieldBinder(row, this))
{
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(6);
    // One page per tab, with columns side by side in its horizontal layout.
    for (const QString &tab : tabsOf(form)) {
        auto *page = new QWidget(this);
        auto *columns = new QHBoxLayout(page);
        columns->setContentsMargins(0, 0, 0, 0);
        QVector<QVBoxLayout *> column;
        auto columnAt = [&](int i) {
            // Columns are made on demand: a section declared only in column 2 also creates empty
            // columns 0 and 1. Each column has stretch 1, so the width is shared evenly.
            while (column.size() <= i) {
                column.append(new QVBoxLayout);
                columns->addLayout(column.last(), 1);
            }
            return column[i];
        };
        for (const EditorSection &s : form.sections)
            if (s.tab == tab)
                columnAt(s.column)->addWidget(sectionWidget(s));
        for (const EditorGrid &g : form.grids)
            if (g.tab == tab)
                columnAt(g.column)->addWidget(gridWidget(g), 1);
        // The trailing stretch keeps sections at the top of their column.
        for (QVBoxLayout *c : std::as_const(column))
            c->addStretch();
        if (tab.isEmpty()) {
            outer->addWidget(page);
            continue;
        }
        // The tab widget is made only when some tab name is not empty; a form without tabs leaves
        // m_tabs null.
        if (!m_tabs) {
            m_tabs = new QTabWidget(this);
            m_tabs->setObjectName(QStringLiteral("PageControl"));
            outer->addWidget(m_tabs, 1);
        }
        m_tabs->addTab(page, tab);
    }
}

QWidget *FormPanel::control(const QString &field) const
{
    // A picture is not bound through the binder, so m_unbound is checked first.
    if (QWidget *own = m_unbound.value(field))
        return own;
    return m_binder->controlOf(field);
}

DataGrid *FormPanel::grid(const QString &name) const
{
    for (DataGrid *g : m_grids)
        if (g->objectName() == name)
            return g;
    return nullptr;
}

const EditorField *FormPanel::fieldDef(const QString &field) const
{
    for (const EditorField &f : m_fields)
        if (f.field == field)
            return &f;
    return nullptr;
}

QPushButton *FormPanel::addButtonBeside(const QString &field, QAction *action, const QString &caption)
{
    // A field never declared has no line, and null is returned.
    QHBoxLayout *line = m_lines.value(field);
    if (!line)
        return nullptr;
    auto *button = new QPushButton(caption, this);
    button->setAutoDefault(false);
    button->setToolTip(action->toolTip());
    connect(button, &QPushButton::clicked, action, &QAction::trigger);
    // Inserted before the line's trailing stretch, so the button follows the controls already on
    // the line, the shared line of same-line fields included.
    line->insertWidget(line->count() - 1, button);
    return button;
}

bool FormPanel::addWidgetBeside(const QString &field, QWidget *widget)
{
    QHBoxLayout *line = m_lines.value(field);
    if (!line)
        return false;
    line->insertWidget(line->count() - 1, widget);
    return true;
}

QString FormPanel::firstField() const
{
    // The first field in declaration order that is not read-only; empty when all of them are.
    for (const EditorField &f : m_fields)
        if (!f.readOnly)
            return f.field;
    return {};
}

QWidget *FormPanel::sectionWidget(const EditorSection &section)
{
    // The style measures a title's last full-width character short: a trailing space keeps "】".
    QWidget *box = section.title.isEmpty() ? new QWidget(this) : new QGroupBox(section.title + u' ', this);
    auto *grid = new QGridLayout(box);
    grid->setHorizontalSpacing(4);
    grid->setVerticalSpacing(4);
    // Column 1 holds the controls and takes the spare width.
    grid->setColumnStretch(1, 1);
    if (section.title.isEmpty())
        grid->setContentsMargins(0, 0, 0, 0);
    // If any field has a label, stand-alone controls start in column 1, under the labelled
    // controls; otherwise they span columns 0 and 1.
    bool anyLabel = false;
    for (const EditorField &f : section.fields)
        anyLabel = anyLabel || (!f.label.isEmpty() && !standsAlone(f));

    int line = -1;
    QHBoxLayout *current = nullptr;
    for (const EditorField &f : section.fields) {
        // m_fields keeps every field in declaration order for fieldDef and firstField.
        m_fields.append(f);
        QWidget *c = makeControl(f);
        // A same-line field with no line before it, the section's first field, falls through to a
        // new line.
        if (f.sameLine && current) {
            m_lines.insert(f.field, current);
            if (!f.label.isEmpty() && !standsAlone(f))
                current->insertWidget(current->count() - 1, new QLabel(f.label, box));
            current->insertWidget(current->count() - 1, fieldLine(f, c));
            continue;
        }
        ++line;
        current = new QHBoxLayout;
        current->setSpacing(4);
        current->addWidget(fieldLine(f, c));
        current->addStretch();
        m_lines.insert(f.field, current);
        if (standsAlone(f))
            grid->addLayout(current, line, anyLabel ? 1 : 0, 1, anyLabel ? 1 : 2);
        else {
            grid->addWidget(labelPanel(f.label, box), line, 0);
            grid->addLayout(current, line, 1);
        }
        // A field without a width fills its line.
        if (f.width == 0 && !standsAlone(f))
            current->setStretch(0, 1);
    }
    return box;
}

// The control with what belongs beside it: the numbering or search button, the unit.
QWidget *FormPanel::fieldLine(const EditorField &f, QWidget *c)
{
    // Only codes, postal codes and fields with a unit get a holder; other controls come back as
    // they are.
    if (f.suffix.isEmpty() && f.kind != EditKind::Code && f.kind != EditKind::Postal)
        return c;
    auto *holder = new QWidget(this);
    auto *line = new QHBoxLayout(holder);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(2);
    // A control without a width takes the holder's spare width.
    line->addWidget(c, f.width == 0 ? 1 : 0);
    if (f.kind == EditKind::Code || f.kind == EditKind::Postal) {
        auto *button = new QToolButton(holder);
        button->setObjectName(QStringLiteral("BB_") + f.field);
        button->setText(QStringLiteral("…"));
        // Tab skips the button. A click first moves the focus to the control, so a listener of
        // listRequested finds the right field focused.
        button->setFocusPolicy(Qt::NoFocus);
        button->setToolTip(f.hint);
        connect(button, &QToolButton::clicked, this, [this, c] {
            c->setFocus();
            emit listRequested(c);
        });
        line->addWidget(button);
    }
    if (!f.suffix.isEmpty())
        line->addWidget(new QLabel(f.suffix, holder));
    return holder;
}

QWidget *FormPanel::gridWidget(const EditorGrid &g)
{
    auto *grid = new DataGrid(this);
    grid->setObjectName(g.name);
    grid->setDataSet(g.dataSet, g.columns);
    grid->setEditTriggers(g.editable ? QAbstractItemView::AllEditTriggers : QAbstractItemView::NoEditTriggers);
    // A refused row (leaving it) or typed text is said, never dropped in silence.
    if (g.editable)
        connect(grid->dataModel(), &data::DataSetModel::editRefused, this, [](const QString &why) { messages().warning(why); });
    m_grids.append(grid);
    if (g.title.isEmpty())
        return grid;
    // A trailing space, as on section titles.
    auto *box = new QGroupBox(g.title + u' ', this);
    auto *inside = new QVBoxLayout(box);
    inside->addWidget(grid);
    return box;
}

QWidget *FormPanel::makeControl(const EditorField &f)
{
    QWidget *w = nullptr;
    QWidget *named = nullptr; // the control that carries the object name and the focus
    switch (f.kind) {
    case EditKind::Memo: {
        auto *memo = new QPlainTextEdit(this);
        // Tab moves on instead of typing a tab character; Enter still starts a new line.
        memo->setTabChangesFocus(true);
        // Four text lines plus 12 pixels for the frame and margins.
        memo->setFixedHeight(fontMetrics().height() * 4 + 12);
        memo->setReadOnly(f.readOnly);
        m_binder->bind(memo, f.field);
        w = memo;
        break;
    }
    case EditKind::FixedList:
    case EditKind::FreeList: {
        auto *combo = new QComboBox(this);
        combo->setEditable(f.kind == EditKind::FreeList);
        combo->addItems(f.items);
        m_binder->bind(combo, f.field);
        w = combo;
        break;
    }
    case EditKind::Check: {
        auto *box = new QCheckBox(f.label, this);
        m_binder->bind(box, f.field, f.checkedValue, f.uncheckedValue);
        w = box;
        break;
    }
    case EditKind::Radio:
    case EditKind::Flags: {
        auto *holder = new QWidget(this);
        const bool vertical = f.label.isEmpty();
        // Without a label the buttons stack; with one they run across the line.
        QBoxLayout *line = vertical ? static_cast<QBoxLayout *>(new QVBoxLayout(holder)) : new QHBoxLayout(holder);
        line->setContentsMargins(0, 0, 0, 0);
        // Without captions, the stored words are shown.
        const QStringList captions = f.captions.isEmpty() ? f.items : f.captions;
        auto *group = new QButtonGroup(holder);
        QVector<QCheckBox *> boxes;
        for (int i = 0; i < captions.size(); ++i) {
            QAbstractButton *b = nullptr;
            if (f.kind == EditKind::Radio)
                b = new QRadioButton(captions[i], holder);
            else
                boxes.append(static_cast<QCheckBox *>(b = new QCheckBox(captions[i], holder)));
            // Names run "RB_<field>_1", "RB_<field>_2", … (or "<objectName>_1", …). The id i is
            // the position in items, as the radio binding needs.
            b->setObjectName(QStringLiteral("%1_%2").arg(f.objectName.isEmpty() ? QStringLiteral("RB_") + f.field : f.objectName).arg(i + 1));
            if (!f.hint.isEmpty())
                b->setToolTip(f.hint);
            group->addButton(b, i);
            line->addWidget(b);
        }
        if (f.kind == EditKind::Radio)
            m_binder->bind(group, f.field, f.items);
        else {
            // Flags need several boxes ticked at once, so the group only supplies ids and lets
            // them act alone.
            group->setExclusive(false);
            m_binder->bind(boxes, f.field);
        }
        line->addStretch();
        w = holder;
        // The first button carries the tooltip and input-method setting below for the group.
        named = group->buttons().value(0);
        break;
    }
    case EditKind::Picture: {
        // The picture gets the row and field directly rather than a binding, and m_unbound lets
        // control() find it.
        auto *picture = new PictureField(m_row, f.field, this);
        picture->loadButton()->setEnabled(!f.readOnly);
        picture->clearButton()->setVisible(!f.readOnly);
        m_unbound.insert(f.field, picture);
        w = picture;
        break;
    }
    case EditKind::Date: {
        auto *date = new DateField(f.calendarTitle.isEmpty() ? f.label : f.calendarTitle, this);
        m_binder->bind(date->edit(), f.field);
        // A date picked from the calendar is written at once instead of waiting for the edit to
        // lose the focus.
        connect(date, &DateField::picked, m_binder, [this, date] { m_binder->storeControl(date->edit()); });
        explainRefusedInput(date->edit(), f.label, false);
        date->edit()->setReadOnly(f.readOnly);
        date->button()->setEnabled(!f.readOnly);
        w = date;
        named = date->edit();
        break;
    }
    default: {
        auto *edit = new QLineEdit(this);
        if (f.kind == EditKind::Number) {
            // Example: "-1,234.5678" is accepted; a fifth decimal is refused.
            edit->setAlignment(Qt::AlignRight);
            // A number as typed or as shown ("-1,234.5"): anything else is refused at the key.
            edit->setValidator(new QRegularExpressionValidator(
                QRegularExpression(QStringLiteral("-?[0-9,]*(\\.[0-9]{0,4})?")), edit));
        }
        if (f.kind == EditKind::Code)
            upperCaseAsTyped(edit);
        if (f.kind == EditKind::Time)
            edit->setInputMask(QStringLiteral("00:00:00; ")); // digits optional: "2 :3 :  " is 20:30
        if (f.readOnly) {
            // A derived value: shown in the button-face colour, skipped by Tab.
            edit->setReadOnly(true);
            edit->setFocusPolicy(Qt::NoFocus);
            QPalette p = edit->palette();
            p.setColor(QPalette::Base, p.color(QPalette::Button));
            edit->setPalette(p);
        }
        m_binder->bind(edit, f.field);
        if (!f.readOnly)
            explainRefusedInput(edit, f.label, f.kind == EditKind::Number);
        w = edit;
        break;
    }
    }
    if (!named)
        named = w;
    // Radio and flag buttons already carry their numbered names.
    if (f.kind != EditKind::Radio && f.kind != EditKind::Flags)
        named->setObjectName(f.objectName.isEmpty() ? QStringLiteral("DBE_") + f.field : f.objectName);
    if (!f.hint.isEmpty())
        named->setToolTip(f.hint);
    if (f.width > 0)
        w->setFixedWidth(f.width);
    ImeMode ime = f.ime;
    // Time is closed too, as well as numbers, codes, dates and postal codes; an explicit setting
    // in the declaration is kept.
    if (ime == ImeMode::Indifferent
        && (f.kind == EditKind::Number || f.kind == EditKind::Code || f.kind == EditKind::Date || f.kind == EditKind::Postal
            || f.kind == EditKind::Time))
        ime = ImeMode::Closed;
    setImeMode(named, ime);
    return w;
}

void FormPanel::setGridActions(const QString &gridName, const QList<QAction *> &actions)
{
    DataGrid *g = grid(gridName);
    if (!g)
        return;
    // The focus connection is made once, on the first grid that gets actions.
    if (m_gridActions.isEmpty())
        connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) { followFocus(now); });
    m_gridActions.insert(gridName, actions);
    // The buttons go right above the grid, inside its frame when it has one.
    int at = -1;
    // The search starts from the grid's parent: the group box's layout for a titled grid, or the
    // page's columns, searched inside, for an untitled one. Without a holding box layout no
    // buttons are made, and the actions are offered only in the context menu.
    QBoxLayout *holder = layoutHolding(g->parentWidget()->layout(), g, &at);
    if (holder) {
        auto *line = new QHBoxLayout;
        line->setSpacing(2);
        for (QAction *a : actions) {
            auto *b = new QToolButton(g->parentWidget());
            b->setDefaultAction(a);
            b->setFocusPolicy(Qt::NoFocus);
            line->addWidget(b);
        }
        line->addStretch();
        // Inserted at the grid's own index, so the button row sits right above it.
        holder->insertLayout(at, line);
    }
    g->setContextMenuPolicy(Qt::ActionsContextMenu);
    g->addActions(actions);
    // The actions take the right state at once, before the next focus change.
    followFocus(QApplication::focusWidget());
}

void FormPanel::followFocus(QWidget *now)
{
    // A picker or editor opened from a grid leaves the grid in charge.
    if (now && !isAncestorOf(now))
        return;
    // A null focus passes the check above and leaves no grid active, which disables every grid
    // action.
    m_activeGrid.clear();
    for (auto it = m_gridActions.cbegin(); it != m_gridActions.cend(); ++it) {
        const DataGrid *g = grid(it.key());
        // The grid holding the focus, or the focused grid itself, becomes the active one.
        if (now && (now == g || g->isAncestorOf(now)))
            m_activeGrid = it.key();
    }
    const QList<QAction *> active = m_gridActions.value(m_activeGrid);
    // An action listed under several grids is enabled when the active grid lists it.
    for (const QList<QAction *> &actions : std::as_const(m_gridActions))
        for (QAction *a : actions)
            a->setEnabled(active.contains(a));
}

} // namespace tamarack::ui
