#include "payroll/ui/Fkyuyo_print.h"

#include "data/DMdb_m.h"
#include "data/settings/WindowSettings.h"
#include "db/Statement.h"
#include "payroll/ui/StatementChoiceColumns.h"
#include "ui/DataGrid.h"
#include "ui/Session.h"

#include <QAction>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace tamarack::payroll {

using namespace Qt::StringLiterals;

namespace {
const QString kWindow = u"F_kyuyo_print"_s;
const QString kChosenMark = u"●"_s;
} // namespace

TF_kyuyo_print::TF_kyuyo_print(const QString &listSql, const data::Params &params, bool labels, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(kWindow);
    setWindowTitle(u"一括印刷"_s);
    setMinimumSize(611, 296);
    const settings::WindowSettings stored(kWindow);
    resize(stored.integer(u"Width"_s, 760), stored.integer(u"Height"_s, 460));

    auto *layout = new QVBoxLayout(this);
    auto *tools = new QHBoxLayout;
    A_ALL_OFF = new QAction(u"すべて非選択(&C)"_s, this);
    A_ALL_OFF->setObjectName(u"A_ALL_OFF"_s);
    A_ALL_OFF->setToolTip(u"選択をすべて解除します。"_s);
    A_ALL_ON = new QAction(u"すべて選択(&A)"_s, this);
    A_ALL_ON->setObjectName(u"A_ALL_ON"_s);
    A_ALL_ON->setToolTip(u"すべて選択します。"_s);
    A_ALL_ON->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_A));
    A_SELECT = new QAction(u"選択(&S)"_s, this);
    A_SELECT->setObjectName(u"A_SELECT"_s);
    A_SELECT->setToolTip(u"選択・非選択を切替えます。"_s);
    connect(A_ALL_OFF, &QAction::triggered, this, [this] { setChoice(true, false); });
    connect(A_ALL_ON, &QAction::triggered, this, [this] { setChoice(true, true); });
    connect(A_SELECT, &QAction::triggered, this, &TF_kyuyo_print::toggle);
    for (QAction *a : {A_ALL_OFF, A_ALL_ON}) {
        auto *b = new QToolButton(this);
        b->setDefaultAction(a);
        b->setToolButtonStyle(Qt::ToolButtonTextOnly);
        tools->addWidget(b);
        addAction(a);
    }
    tools->addStretch();
    L_SU = new QLabel(u"0 / 0"_s, this);
    L_SU->setObjectName(u"L_SU"_s);
    tools->addWidget(L_SU);
    layout->addLayout(tools);

    // The list's statement as it is filtered now; nothing chosen.
    ui::Session &s = ui::Session::current();
    QVector<data::FieldDef> fields = data::fieldDefsOf(db::Statement(s.dm.SQLC_DB, listSql));
    for (data::FieldDef &def : fields) {
        if (def.name.endsWith(u"_KEI"))
            def.setFormat(u",0"_s);
    }
    fields.append(data::FieldDef::text(u"CHOICE"_s, 2).inMemory());
    m_rows.setFieldDefs(fields);
    data::fillDataSet(s.dm.SQLC_DB, m_rows, listSql, params);
    m_rows.first();
    m_grid = new ui::DataGrid(this);
    m_grid->setObjectName(u"DBG_KYUYO_PRINT"_s);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setDataSet(&m_rows, statementChoiceColumns());
    m_grid->setFrozenColumns(4);
    m_grid->setContextMenuPolicy(Qt::ActionsContextMenu);
    m_grid->addActions({A_SELECT, A_ALL_ON, A_ALL_OFF});
    connect(m_grid, &ui::DataGrid::rowActivated, A_SELECT, &QAction::trigger);
    m_grid->installEventFilter(this);
    // Chosen rows stand out.
    m_grid->setRowColor([this](int row) {
        return m_rows.rowAt(row).value(u"CHOICE").toText() == kChosenMark ? QColor(Qt::blue) : QColor();
    });
    layout->addWidget(m_grid, 1);

    auto *bottom = new QHBoxLayout;
    CB_TEATE = new QCheckBox(u"手当明細書も印刷する(&T)"_s, this);
    CB_TEATE->setObjectName(u"CB_TEATE"_s);
    CB_TEATE->setChecked(stored.string(u"TEATE"_s) != u"False");
    CB_TEATE->setVisible(!labels);
    bottom->addWidget(CB_TEATE);
    bottom->addStretch();
    B_OK = new QPushButton(u"OK"_s, this);
    B_OK->setObjectName(u"B_OK"_s);
    B_CANCEL = new QPushButton(u"キャンセル"_s, this);
    B_CANCEL->setObjectName(u"B_CANCEL"_s);
    connect(B_OK, &QPushButton::clicked, this, &TF_kyuyo_print::ok);
    connect(B_CANCEL, &QPushButton::clicked, this, &QDialog::reject);
    bottom->addWidget(B_OK);
    bottom->addWidget(B_CANCEL);
    layout->addLayout(bottom);
    showCount();
    m_grid->setFocus();
}

TF_kyuyo_print::~TF_kyuyo_print()
{
    const settings::WindowSettings stored(kWindow);
    stored.setInteger(u"Width"_s, width());
    stored.setInteger(u"Height"_s, height());
    stored.setString(u"TEATE"_s, CB_TEATE->isChecked() ? u"True"_s : u"False"_s);
}

bool TF_kyuyo_print::withAllowances() const
{
    return !CB_TEATE->isHidden() && CB_TEATE->isChecked();
}

// Space in the grid toggles the row, as the check mark in its cell does.
bool TF_kyuyo_print::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_grid && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Space) {
        toggle();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TF_kyuyo_print::setChoice(bool all, bool on)
{
    if (m_rows.isEmpty())
        return;
    const int current = m_rows.currentIndex();
    m_rows.disableControls();
    for (int i = 0; i < m_rows.recordCount(); ++i) {
        if (!all && i != current)
            continue;
        m_rows.moveTo(i);
        m_rows.edit();
        m_rows.field(u"CHOICE").setValue(on ? Value(kChosenMark) : Value());
        m_rows.post();
    }
    m_rows.moveTo(current);
    m_rows.enableControls();
    showCount();
}

void TF_kyuyo_print::toggle()
{
    if (m_rows.isEmpty())
        return;
    setChoice(false, m_rows.field(u"CHOICE").asText() != kChosenMark);
}

void TF_kyuyo_print::showCount()
{
    m_chosen = 0;
    for (int i = 0; i < m_rows.recordCount(); ++i) {
        if (m_rows.rowAt(i).value(u"CHOICE").toText() == kChosenMark)
            ++m_chosen;
    }
    const QLocale c = QLocale::c();
    L_SU->setText(c.toString(m_chosen) + u" / "_s + c.toString(m_rows.recordCount()));
}

void TF_kyuyo_print::ok()
{
    if (m_chosen == 0) {
        ui::messages().warning(u"印刷する隊員を選択してください。"_s);
        m_grid->setFocus();
        return;
    }
    m_confirmed = true;
    accept();
}

QStringList TF_kyuyo_print::chosen(const char16_t *field)
{
    QStringList out;
    for (int i = 0; i < m_rows.recordCount(); ++i) {
        const data::RowRef r = m_rows.rowAt(i);
        if (r.value(u"CHOICE").toText() == kChosenMark)
            out << r.value(QStringView(field)).toText();
    }
    return out;
}

QStringList TF_kyuyo_print::chosenStatements()
{
    return chosen(u"KYUYO_ID");
}

QStringList TF_kyuyo_print::chosenGuards()
{
    return chosen(u"SYAIN_ID");
}

} // namespace tamarack::payroll
