/*
 * Builds a search-condition dialog from ConditionRow definitions, with one grid line per row: a
 * check box, a label, a value widget and an operator combo. The constructor records each row in
 * m_rows before makeValue builds its widgets, because pickers find their row by index. Ticking a
 * row enables it. The F8 action or the execute button runs execute, which checks every ticked row
 * in screen order. Only when all pass does it store the show-on-start choice and accept.
 * Afterwards clauses turns the ticked rows into SQL text with named parameters.
 */
#include "ui/SearchConditionDialog.h"

#include "core/DateText.h"
#include "core/Decimal4.h"
#include "data/settings/WindowSettings.h"
#include "ui/DateField.h"
#include "ui/ImeMode.h"
#include "ui/InputConventions.h"
#include "ui/LabelPanel.h"
#include "ui/Session.h"
#include "ui/WindowState.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QRegularExpressionValidator>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QToolButton>
#include <QVBoxLayout>

namespace tamarack::ui {

using namespace Qt::StringLiterals;

SearchConditionDialog::SearchConditionDialog(const QString &windowName, const QString &caption, const QString &text,
                                             const QVector<ConditionRow> &rows, QWidget *parent)
    : QDialog(parent), m_windowName(windowName)
{
    setObjectName(windowName);
    setWindowTitle(caption);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(text, this));
    auto *grid = new QGridLayout;
    grid->setVerticalSpacing(3);
    int line = 0;
    for (const ConditionRow &def : rows) {
        Row row{def, new QCheckBox(this), nullptr, new QComboBox(this)};
        row.check->setObjectName(QStringLiteral("CB_") + def.column);
        row.check->setToolTip(QStringLiteral("使用する条件を選択します。"));
        // The row is appended before makeValue runs, because makeValue takes m_rows.size() - 1 as
        // the index of the row being built for its picker button.
        m_rows.append(row);
        Row &added = m_rows.last();
        added.value = makeValue(def);
        added.value->setObjectName(QStringLiteral("E_") + def.column);
        // For a DateField or a code box this is the first QLineEdit inside it. A plain QLineEdit
        // value has no such child, so the next line uses the value itself.
        added.edit = added.value->findChild<QLineEdit *>();
        if (auto *own = qobject_cast<QLineEdit *>(added.value))
            added.edit = own;
        added.name = added.value->findChild<QLabel *>(QStringLiteral("L_NAME"));
        // Period rows hold two DateFields as direct children: the first gives the start edit and
        // the second the end edit.
        if (def.kind == ConditionRow::Kind::Period) {
            const auto dates = added.value->findChildren<DateField *>(Qt::FindDirectChildrenOnly);
            added.edit = dates.value(0)->edit();
            added.endEdit = dates.value(1)->edit();
        }
        // Range boxes name their ends E_S and E_E in makeRange. The recursive search reaches them
        // even inside DateFields.
        if (def.kind == ConditionRow::Kind::DateRange || def.kind == ConditionRow::Kind::AmountRange) {
            added.edit = added.value->findChild<QLineEdit *>(QStringLiteral("E_S"));
            added.endEdit = added.value->findChild<QLineEdit *>(QStringLiteral("E_E"));
        }
        added.op->setObjectName(QStringLiteral("CB_OP_") + def.column);
        added.op->addItems(def.operators);
        added.op->setToolTip(QStringLiteral("条件の適用方法を選択します。"));
        added.op->setVisible(!def.operators.isEmpty());
        grid->addWidget(added.check, line, 0);
        grid->addWidget(labelPanel(def.label, this), line, 1);
        grid->addWidget(added.value, line, 2);
        grid->addWidget(added.op, line, 3);
        ++line;
        // Rows start disabled. The handler captures the index rather than a Row reference, because
        // later appends may reallocate m_rows and leave a reference dangling.
        enableRow(added, false);
        const int i = int(m_rows.size()) - 1;
        connect(added.check, &QCheckBox::toggled, this, [this, i](bool on) {
            enableRow(m_rows[i], on);
            if (on)
                (m_rows[i].edit ? static_cast<QWidget *>(m_rows[i].edit) : m_rows[i].value)->setFocus();
        });
    }
    // F4 acts only on the row whose start or end edit has focus. An edit inside a DateField opens
    // its calendar; otherwise the row's picker runs, if it has one.
    auto *list = makeAction(this, QStringLiteral("A_LIST"), QStringLiteral("リスト"), Qt::Key_F4);
    connect(list, &QAction::triggered, this, [this] {
        for (int i = 0; i < m_rows.size(); ++i)
            for (QLineEdit *edit : {m_rows[i].edit, m_rows[i].endEdit}) {
                if (!edit || !edit->hasFocus())
                    continue;
                if (auto *date = qobject_cast<DateField *>(edit->parentWidget()))
                    date->pick();
                else if (m_rows[i].def.pick)
                    pickKey(i);
            }
    });
    grid->setColumnStretch(2, 1);
    layout->addLayout(grid);

    m_showOnStart = new QCheckBox(QStringLiteral("起動時に表示する(&V)"), this);
    m_showOnStart->setObjectName(QStringLiteral("CB_VISIBLE"));
    // A missing "Visible" setting reads as 0, so the box starts unticked.
    m_showOnStart->setChecked(settings::WindowSettings(windowName).integer(QStringLiteral("Visible"), 0) != 0);
    auto *execute = new QPushButton(QStringLiteral("抽出実行(&E)"), this);
    execute->setObjectName(QStringLiteral("B_COMMIT"));
    execute->setToolTip(QStringLiteral("設定した条件で抽出を実行します。"));
    // Neither button is auto-default, so pressing Enter in a condition field does not execute or
    // cancel the dialog.
    execute->setAutoDefault(false);
    auto *cancel = new QPushButton(QStringLiteral("キャンセル"), this);
    cancel->setObjectName(QStringLiteral("B_CANCEL"));
    cancel->setAutoDefault(false);
    QAction *commit = makeAction(this, QStringLiteral("A_COMMIT"), QStringLiteral("抽出実行(&E)"), Qt::Key_F8,
                                 QStringLiteral("設定した条件で抽出を実行します。"));
    connect(commit, &QAction::triggered, this, &SearchConditionDialog::execute);
    // The button triggers the action, so F8 and a click both pass through the same validation in
    // execute.
    connect(execute, &QPushButton::clicked, commit, &QAction::trigger);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_showOnStart);
    buttons->addStretch();
    buttons->addWidget(execute);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    installInputConventions(this);
}

namespace {

// Strips commas and regroups the digits, so "1234567" or "12,34567" both become "1,234,567". Text
// that does not parse as a whole number, such as an empty string, comes back unchanged.
QString groupedAmount(const QString &text)
{
    bool ok = false;
    const qlonglong n = QString(text).remove(u',').toLongLong(&ok);
    return ok ? QLocale(QLocale::English).toString(n) : text;
}

} // namespace

QWidget *SearchConditionDialog::makeRange(const ConditionRow &def)
{
    auto *box = new QWidget(this);
    auto *line = new QHBoxLayout(box);
    line->setContentsMargins(0, 0, 0, 0);
    QLineEdit *ends[2];
    // A date range starts as the whole current month, from day 1 to daysInMonth, using the
    // session's day when a Session exists.
    if (def.kind == ConditionRow::Kind::DateRange) {
        const QDate today = Session::exists() ? Session::current().today() : QDate::currentDate();
        auto *from = new DateField(QStringLiteral("開始日"), box);
        auto *to = new DateField(QStringLiteral("終了日"), box);
        from->setDate(QDate(today.year(), today.month(), 1));
        to->setDate(QDate(today.year(), today.month(), today.daysInMonth()));
        ends[0] = from->edit();
        ends[1] = to->edit();
        line->addWidget(from);
        line->addWidget(new QLabel(QStringLiteral("～"), box));
        line->addWidget(to);
    } else {
        // Amount ends accept only digits and commas, so checkRange and clauses only have to strip
        // commas before parsing.
        for (QLineEdit *&end : ends) {
            end = new QLineEdit(box);
            end->setAlignment(Qt::AlignRight);
            end->setMaximumWidth(110);
            end->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9,]*")), end));
            // Thousands separators once the amount is left.
            connect(end, &QLineEdit::editingFinished, end, [end] { end->setText(groupedAmount(end->text())); });
        }
        line->addWidget(ends[0]);
        line->addWidget(new QLabel(QStringLiteral("～"), box));
        line->addWidget(ends[1]);
    }
    line->addStretch();
    // These names let the constructor find the two ends again with findChild.
    ends[0]->setObjectName(QStringLiteral("E_S"));
    ends[1]->setObjectName(QStringLiteral("E_E"));
    for (QLineEdit *end : ends)
        setImeMode(end, ImeMode::Closed);
    return box;
}

QWidget *SearchConditionDialog::makeValue(const ConditionRow &def)
{
    // Both Period dates start at today. The "～" label goes between them, before the end date is
    // added.
    if (def.kind == ConditionRow::Kind::Period) {
        auto *box = new QWidget(this);
        auto *line = new QHBoxLayout(box);
        line->setContentsMargins(0, 0, 0, 0);
        const QDate today = Session::exists() ? Session::current().today() : QDate::currentDate();
        for (const QString &caption : {QStringLiteral("開始日"), QStringLiteral("終了日")}) {
            auto *date = new DateField(caption, box);
            date->setObjectName(caption == u"開始日" ? QStringLiteral("E_S_DATE") : QStringLiteral("E_E_DATE"));
            date->setDate(today);
            setImeMode(date->edit(), ImeMode::Closed);
            if (caption == u"終了日")
                line->addWidget(new QLabel(QStringLiteral("～"), box));
            line->addWidget(date);
        }
        return box;
    }
    // The order of checks matters. Any row with items becomes a combo box before the plain-edit
    // case, so a Key row chosen from a list is compared through keyOf on its current text.
    if (def.kind == ConditionRow::Kind::DateRange || def.kind == ConditionRow::Kind::AmountRange)
        return makeRange(def);
    if (def.kind == ConditionRow::Kind::Date) {
        auto *date = new DateField(def.label, this);
        // With startsEmpty the date stays blank. execute then requires a valid date once the row
        // is ticked.
        if (!def.startsEmpty)
            date->setDate(Session::exists() ? Session::current().today() : QDate::currentDate());
        setImeMode(date->edit(), ImeMode::Closed);
        return date;
    }
    if (def.kind == ConditionRow::Kind::List || !def.items.isEmpty()) {
        auto *list = new QComboBox(this);
        list->addItems(def.items);
        return list;
    }
    auto *edit = new QLineEdit(this);
    if (def.kind == ConditionRow::Kind::Number) {
        edit->setAlignment(Qt::AlignRight);
        edit->setMaximumWidth(120);
        // Allows an optional minus, digits and commas, then up to four decimals, for example
        // "-1,250.5". Whether the text is a number is left to Decimal4::parse in execute.
        edit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("-?[0-9,]*(\\.[0-9]{0,4})?")), edit));
        setImeMode(edit, ImeMode::Closed);
    }
    // Without a picker the row is a bare edit. With one, the edit moves into a box with a button
    // and a name label.
    if (!def.pick)
        return edit;
    // A code with its picker and the name of what it stands for beside it.
    auto *box = new QWidget(this);
    auto *line = new QHBoxLayout(box);
    line->setContentsMargins(0, 0, 0, 0);
    edit->setParent(box);
    edit->setMaximumWidth(100);
    setImeMode(edit, ImeMode::Closed);
    auto *button = new QToolButton(box);
    button->setObjectName(QStringLiteral("BB_LIST"));
    button->setText(QStringLiteral("…"));
    // The button takes no focus, so after picking, focus returns to the code edit and F4 keeps
    // working there.
    button->setFocusPolicy(Qt::NoFocus);
    auto *name = new QLabel(box);
    name->setObjectName(QStringLiteral("L_NAME"));
    line->addWidget(edit);
    line->addWidget(button);
    line->addWidget(name, 1);
    // Valid only because the constructor appends the row before calling makeValue.
    const int row = int(m_rows.size()) - 1;
    connect(button, &QToolButton::clicked, this, [this, row] { pickKey(row); });
    // The definition is captured by copy so that nameOf outlives the constructor's argument.
    // Clearing the code clears the name.
    connect(edit, &QLineEdit::textChanged, name, [def, name](const QString &text) {
        name->setText(def.nameOf && !text.isEmpty() ? def.nameOf(text) : QString());
    });
    return box;
}

void SearchConditionDialog::pickKey(int row)
{
    const Row &r = m_rows[row];
    // Rows without a picker or an edit are ignored. An empty result means nothing was chosen, and
    // the typed text is kept.
    if (!r.def.pick || !r.edit)
        return;
    const QString code = r.def.pick(this, r.edit->text());
    if (!code.isEmpty())
        r.edit->setText(code);
    r.edit->setFocus();
}

void SearchConditionDialog::setCondition(int row, const QString &value, const QString &op, const QString &upper)
{
    Row &r = m_rows[row];
    // Ticking fires toggled, which enables the row and moves focus to it. A value or operator
    // missing from its combo gives index -1, which leaves the combo with no selection.
    r.check->setChecked(true);
    if (auto *list = qobject_cast<QComboBox *>(r.value))
        list->setCurrentIndex(list->findText(value));
    else if (r.edit)
        r.edit->setText(value);
    if (!op.isEmpty())
        r.op->setCurrentIndex(r.op->findText(op));
    // The upper value goes only to rows with an end edit; other rows ignore it.
    if (r.endEdit)
        r.endEdit->setText(upper);
}

bool SearchConditionDialog::anyTicked() const
{
    for (const Row &row : m_rows)
        if (row.check->isChecked())
            return true;
    return false;
}

bool SearchConditionDialog::checkRange(const Row &row)
{
    // Shows the warning, then focuses and selects the offending end so it can be retyped.
    // Returning false stops execute.
    const auto refuse = [](QLineEdit *edit, const QString &message) {
        messages().warning(message);
        edit->setFocus();
        edit->selectAll();
        return false;
    };
    if (row.def.kind == ConditionRow::Kind::DateRange) {
        for (QLineEdit *end : {row.edit, row.endEdit})
            if (!parseDateText(end->text()).isValid())
                return refuse(end, QStringLiteral("日付として認識できません。"));
        return true;
    }
    // An empty amount end counts as 0, meaning no bound. A comma-only entry also ends up empty and
    // counts as 0.
    qlonglong bounds[2] = {0, 0};
    QLineEdit *ends[2] = {row.edit, row.endEdit};
    for (int i = 0; i < 2; ++i) {
        const QString text = ends[i]->text().remove(u',').trimmed();
        bool ok = true;
        if (!text.isEmpty())
            bounds[i] = text.toLongLong(&ok);
        if (!ok)
            return refuse(ends[i], QStringLiteral("金額として認識できません。"));
    }
    // Reversed bounds are swapped rather than refused. For example, 5,000 to 1,000 becomes 1,000
    // to 5,000. A 0 or empty end is never swapped, because it is an open bound.
    if (bounds[0] != 0 && bounds[1] != 0 && bounds[0] > bounds[1]) {
        ends[0]->setText(groupedAmount(QString::number(bounds[1])));
        ends[1]->setText(groupedAmount(QString::number(bounds[0])));
    }
    return true;
}

void SearchConditionDialog::setDates(int row, QDate from, QDate to)
{
    const Row &r = m_rows[row];
    // Dates are written in DateFormat so that parseDateText reads them back in rowDate and
    // clauses.
    if (r.edit)
        r.edit->setText(from.toString(DateFormat));
    if (r.endEdit)
        r.endEdit->setText(to.toString(DateFormat));
}

QDate SearchConditionDialog::rowDate(int row, bool end) const
{
    const QLineEdit *edit = end ? m_rows[row].endEdit : m_rows[row].edit;
    // A row without the requested edit gives a null QDate.
    return edit ? parseDateText(edit->text()) : QDate();
}

void SearchConditionDialog::enableRow(const Row &row, bool on)
{
    row.value->setEnabled(on);
    row.op->setEnabled(on);
    // A disabled condition shows in the button face colour.
    for (QWidget *w : {row.value, static_cast<QWidget *>(row.op)}) {
        QPalette p = w->palette();
        p.setColor(QPalette::Base, on ? palette().color(QPalette::Base) : palette().color(QPalette::Button));
        w->setPalette(p);
    }
}

int SearchConditionDialog::run()
{
    // execModal hands the dialog to the current Session's modalRunner, which defaults to exec. It
    // throws if no Session exists.
    return execModal(*this);
}

bool SearchConditionDialog::showOnStart() const
{
    return m_showOnStart->isChecked();
}

void SearchConditionDialog::execute()
{
    // Ticked rows are checked in screen order, and the first refusal stops everything. Nothing is
    // saved and the dialog stays open.
    for (const Row &row : std::as_const(m_rows)) {
        if (!row.check->isChecked())
            continue;
        // checkRange may also rewrite reversed amount bounds before clauses reads them.
        if (row.def.kind == ConditionRow::Kind::DateRange || row.def.kind == ConditionRow::Kind::AmountRange) {
            if (!checkRange(row))
                return;
            continue;
        }
        const bool dates = row.def.kind == ConditionRow::Kind::Date || row.def.kind == ConditionRow::Kind::Period;
        QLineEdit *refused = nullptr;
        QString refusal;
        // Only the first unreadable date of a Date or Period row is reported. Missing edits, such
        // as a Date row's absent end, are skipped.
        for (QLineEdit *edit : {row.edit, row.endEdit})
            if (!refused && dates && edit && !parseDateText(edit->text()).isValid()) {
                refused = edit;
                refusal = QStringLiteral("日付として認識できません。");
            }
        // An empty Number value is allowed, because clauses reads it as null or no condition. Any
        // other text must parse as a Decimal4.
        if (row.def.kind == ConditionRow::Kind::Number && !row.edit->text().trimmed().isEmpty()
            && !Decimal4::parse(row.edit->text())) {
            refused = row.edit;
            refusal = QStringLiteral("数値として認識できません。");
        }
        if (!refused)
            continue;
        messages().warning(refusal);
        refused->setFocus();
        refused->selectAll();
        return;
    }
    // The show-on-start choice is stored only on a successful execute, so cancelling keeps the
    // previous setting.
    settings::WindowSettings(m_windowName).setInteger(QStringLiteral("Visible"), m_showOnStart->isChecked() ? 1 : 0);
    accept();
}

QString SearchConditionDialog::valueText(const Row &row)
{
    // Combo rows give their current text; rows without an edit give an empty string.
    if (auto *list = qobject_cast<QComboBox *>(row.value))
        return list->currentText();
    return row.edit ? row.edit->text() : QString();
}

// Each ticked row adds "AND " plus a clause that ends in a space, so the result can follow an
// existing WHERE condition. The parameter takes the bare column name and the column takes the
// alias. With alias "G. " and column "CODE", a plain equality gives "AND G. CODE = :CODE ".
QString SearchConditionDialog::clauses(data::Params &params) const
{
    using Kind = ConditionRow::Kind;
    QString sql;
    for (const Row &row : m_rows) {
        if (!row.check->isChecked())
            continue;
        const QString param = row.def.column;
        const QString col = row.def.alias + param;
        const QString op = row.op->currentText();
        QString value = valueText(row);
        QString clause;
        if (row.def.kind == Kind::Period) {
            const QString end = row.def.endColumn;
            // A Period matches both columns for equality: the start column against the start date
            // and endColumn against the end date. Each is a separate parameter.
            clause = QStringLiteral("%1 = :%2 AND %3 = :%4 ").arg(col, param, row.def.alias + end, end);
            params.emplace_back(param, Value(parseDateText(value)));
            params.emplace_back(end, Value(parseDateText(row.endEdit->text())));
        } else if (row.def.kind == Kind::DateRange) {
            // A date range uses one column and two parameters, S_ and E_ plus the column name,
            // with both ends inclusive.
            clause = QStringLiteral("%1 >= :S_%2 AND %1 <= :E_%2 ").arg(col, param);
            params.emplace_back(u"S_"_s + param, Value(parseDateText(row.edit->text())));
            params.emplace_back(u"E_"_s + param, Value(parseDateText(row.endEdit->text())));
        } else if (row.def.kind == Kind::AmountRange) {
            // Amounts go as parameters: the bounds were checked to be numbers, but never
            // become statement text.
            QStringList parts;
            const QString lower = row.edit->text().remove(u',').trimmed();
            const QString upper = row.endEdit->text().remove(u',').trimmed();
            // Each non-empty bound adds its own part. For example, "1,000" with an empty upper
            // bound gives "col >= :S_col " with 1000. A row with both bounds empty adds no clause
            // at all.
            if (!lower.isEmpty()) {
                parts << QStringLiteral("%1 >= :S_%2 ").arg(col, param);
                params.emplace_back(u"S_"_s + param, Value(Decimal4::fromInt(lower.toLongLong())));
            }
            if (!upper.isEmpty()) {
                parts << QStringLiteral("%1 <= :E_%2 ").arg(col, param);
                params.emplace_back(u"E_"_s + param, Value(Decimal4::fromInt(upper.toLongLong())));
            }
            if (parts.isEmpty())
                continue;
            clause = parts.join(QStringLiteral("AND "));
        } else if (row.def.kind == Kind::Date) {
            const bool earliest = row.def.missingDate == ConditionRow::MissingDate::Earliest;
            const bool latest = row.def.missingDate == ConditionRow::MissingDate::Latest;
            // Under 以前, Earliest rows also match null dates; under 以後, Latest rows do. Any other
            // operator is plain equality.
            if (op == u"以前")
                clause = earliest ? QStringLiteral("(%1 <= :%2 OR %1 IS NULL) ") : QStringLiteral("%1 <= :%2 ");
            else if (op == u"以後")
                clause = latest ? QStringLiteral("(%1 >= :%2 OR %1 IS NULL) ") : QStringLiteral("%1 >= :%2 ");
            else
                clause = QStringLiteral("%1 = :%2 ");
            clause = clause.arg(col, param);
            params.emplace_back(param, Value(parseDateText(value)));
        } else if (row.def.kind == Kind::Number) {
            // An empty Number value with である tests for null; with 以上 or 以下 the row is dropped.
            if (value.trimmed().isEmpty()) {
                if (op != u"である")
                    continue; // an open bound: no condition of its own
                clause = QStringLiteral("%1 IS NULL ").arg(col);
            } else {
                const char *form = op == u"以上" ? "%1 >= :%2 " : op == u"以下" ? "%1 <= :%2 " : "%1 = :%2 ";
                clause = QString::fromLatin1(form).arg(col, param);
                params.emplace_back(param, Value(Decimal4::parse(value).value_or(Decimal4())));
            }
        } else if (row.def.kind == Kind::List) {
            // A List row compared with でない also matches null, because <> alone would drop nulls.
            clause = op == u"でない" ? QStringLiteral("(%1 <> :%2 OR %1 IS NULL) ").arg(col, param)
                                     : QStringLiteral("%1 = :%2 ").arg(col, param);
            params.emplace_back(param, Value(value));
        } else if (!value.isEmpty()) {
            // A Key row compares the key that keyOf derives from the text. Without keyOf the text
            // itself is used.
            if (row.def.kind == Kind::Key) {
                value = row.def.keyOf ? row.def.keyOf(value) : value;
                clause = op == u"でない" ? QStringLiteral("%1 <> :%2 ") : QStringLiteral("%1 = :%2 ");
            } else if (op == u"を含む") {
                // For を含む the value is cut to containsLimit characters first, then wrapped in %.
                // With limit 3, "abcdef" becomes "%abc%".
                if (row.def.containsLimit > 0)
                    value = value.left(row.def.containsLimit);
                clause = QStringLiteral("%1 LIKE :%2 ");
                value = u'%' + value + u'%';
            } else if (op == u"でない") {
                clause = QStringLiteral("%1 <> :%2 ");
            } else {
                clause = QStringLiteral("%1 = :%2 ");
            }
            clause = clause.arg(col, param);
            params.emplace_back(param, Value(value));
        } else if (row.def.kind == Kind::Code) {
            clause = op == u"でない" ? QStringLiteral("%1 IS NOT NULL ").arg(col) : QStringLiteral("%1 IS NULL ").arg(col);
        } else {
            clause = op == u"でない" ? QStringLiteral("%1 IS NOT NULL AND %1 <> '' ").arg(col)
                                     : QStringLiteral("(%1 IS NULL OR %1 = '') ").arg(col);
        }
        sql += QStringLiteral("AND ") + clause;
    }
    return sql;
}

} // namespace tamarack::ui
