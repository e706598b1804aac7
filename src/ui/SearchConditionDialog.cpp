#include "ui/SearchConditionDialog.h"

#include "data/settings/WindowSettings.h"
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
#include <QPushButton>
#include <QVBoxLayout>

namespace tamarack::ui {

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
        if (def.kind == ConditionRow::Kind::List) {
            auto *list = new QComboBox(this);
            list->addItems(def.items);
            row.value = list;
        } else {
            row.value = new QLineEdit(this);
        }
        row.value->setObjectName(QStringLiteral("E_") + def.column);
        row.op->setObjectName(QStringLiteral("CB_OP_") + def.column);
        row.op->addItems(def.operators);
        row.op->setToolTip(QStringLiteral("条件の適用方法を選択します。"));
        grid->addWidget(row.check, line, 0);
        grid->addWidget(labelPanel(def.label, this), line, 1);
        grid->addWidget(row.value, line, 2);
        grid->addWidget(row.op, line, 3);
        ++line;
        m_rows.append(row);
        enableRow(row, false);
        connect(row.check, &QCheckBox::toggled, this, [this, i = int(m_rows.size()) - 1](bool on) {
            enableRow(m_rows[i], on);
            if (on)
                m_rows[i].value->setFocus();
        });
    }
    grid->setColumnStretch(2, 1);
    layout->addLayout(grid);

    m_showOnStart = new QCheckBox(QStringLiteral("起動時に表示する(&V)"), this);
    m_showOnStart->setObjectName(QStringLiteral("CB_VISIBLE"));
    m_showOnStart->setChecked(settings::WindowSettings(windowName).integer(QStringLiteral("Visible"), 0) != 0);
    auto *execute = new QPushButton(QStringLiteral("抽出実行(&E)"), this);
    execute->setObjectName(QStringLiteral("B_COMMIT"));
    execute->setToolTip(QStringLiteral("設定した条件で抽出を実行します。"));
    execute->setAutoDefault(false);
    auto *cancel = new QPushButton(QStringLiteral("キャンセル"), this);
    cancel->setObjectName(QStringLiteral("B_CANCEL"));
    cancel->setAutoDefault(false);
    QAction *commit = makeAction(this, QStringLiteral("A_COMMIT"), QStringLiteral("抽出実行(&E)"));
    connect(commit, &QAction::triggered, this, &SearchConditionDialog::execute);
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
    return execModal(*this);
}

bool SearchConditionDialog::showOnStart() const
{
    return m_showOnStart->isChecked();
}

void SearchConditionDialog::execute()
{
    settings::WindowSettings(m_windowName).setInteger(QStringLiteral("Visible"), m_showOnStart->isChecked() ? 1 : 0);
    accept();
}

QString SearchConditionDialog::valueText(const Row &row)
{
    if (auto *list = qobject_cast<QComboBox *>(row.value))
        return list->currentText();
    return static_cast<QLineEdit *>(row.value)->text();
}

QString SearchConditionDialog::clauses(data::Params &params) const
{
    QString sql;
    for (const Row &row : m_rows) {
        if (!row.check->isChecked())
            continue;
        const QString col = row.def.column;
        const QString op = row.op->currentText();
        QString value = valueText(row);
        QString clause;
        if (row.def.kind == ConditionRow::Kind::List) {
            clause = op == u"でない" ? QStringLiteral("(%1 <> :%1 OR %1 IS NULL) ").arg(col) : QStringLiteral("%1 = :%1 ").arg(col);
            params.emplace_back(col, Value(value));
        } else if (!value.isEmpty()) {
            if (op == u"を含む") {
                if (row.def.containsLimit > 0)
                    value = value.left(row.def.containsLimit);
                clause = QStringLiteral("%1 LIKE :%1 ").arg(col);
                value = u'%' + value + u'%';
            } else if (op == u"でない") {
                clause = QStringLiteral("%1 <> :%1 ").arg(col);
            } else {
                clause = QStringLiteral("%1 = :%1 ").arg(col);
            }
            params.emplace_back(col, Value(value));
        } else if (row.def.kind == ConditionRow::Kind::Code) {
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
