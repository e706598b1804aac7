#include "billing/ui/Fseikyu_print.h"

#include "billing/BillingWords.h"
#include "billing/InvoiceList.h"
#include "data/DMdb_m.h"
#include "data/Provider.h"
#include "data/settings/Config.h"
#include "ui/DataGrid.h"
#include "ui/Icons.h"
#include "ui/Session.h"
#include "ui/WindowState.h"

#include <QAction>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QKeyEvent>
#include <QSettings>
#include <QToolButton>
#include <QVBoxLayout>

namespace tamarack::billing {

using namespace Qt::StringLiterals;

TF_seikyu_print::TF_seikyu_print(int year, int month, QWidget *parent)
    : QDialog(parent), m_selection(u"CDS_SEIKYU_PRINT"_s, printSelectionFieldDefs())
{
    setObjectName(u"F_seikyu_print"_s);
    setWindowTitle(u"一括印刷"_s);
    setMinimumSize(611, 296);
    ui::Session &s = ui::Session::current();
    data::Params params;
    const QString sql = printSelectionSql(year, month, s.config.kankyo.SORT_ORDER == u"登録順", params);
    data::fillDataSet(s.dm.SQLC_DB, m_selection, sql, params);
    m_selection.first();

    auto *layout = new QVBoxLayout(this);
    A_SELECT = ui::makeAction(this, u"A_SELECT"_s, u"選択(&S)"_s, {}, u"選択・非選択を切替えます。"_s);
    A_ALL_ON = ui::makeAction(this, u"A_ALL_ON"_s, u"すべて選択(&A)"_s, QKeySequence(Qt::CTRL | Qt::Key_A),
                              u"すべて選択します。"_s);
    A_ALL_OFF = ui::makeAction(this, u"A_ALL_OFF"_s, u"すべて非選択(&C)"_s, {}, u"選択をすべて解除します。"_s);
    connect(A_SELECT, &QAction::triggered, this, &TF_seikyu_print::toggleCurrent);
    connect(A_ALL_ON, &QAction::triggered, this, [this] { setAll(true); });
    connect(A_ALL_OFF, &QAction::triggered, this, [this] { setAll(false); });
    auto *buttons = new QHBoxLayout;
    for (QAction *a : {A_SELECT, A_ALL_ON, A_ALL_OFF}) {
        auto *b = new QToolButton(this);
        b->setDefaultAction(a);
        buttons->addWidget(b);
    }
    buttons->addStretch();
    buttons->addWidget(new QLabel(u"選択"_s, this));
    L_COUNT = new QLabel(this);
    L_COUNT->setObjectName(u"L_COUNT"_s);
    L_COUNT->setFrameShape(QFrame::Panel);
    L_COUNT->setFrameShadow(QFrame::Sunken);
    L_COUNT->setMinimumWidth(90);
    L_COUNT->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    buttons->addWidget(L_COUNT);
    layout->addLayout(buttons);

    // The choice, number, date and customer stay in view while the rest scrolls.
    grid = new ui::DataGrid(this);
    grid->setObjectName(u"DBG_SEIKYU_PRINT"_s);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setDataSet(&m_selection, {{u"CHOICE"_s, u"選択"_s, 36}, {u"SUMI_FLG"_s, u"発行"_s, 40},
                                    {u"SEIKYU_NO"_s, u"No"_s, 70}, {u"SEIKYU_DATE"_s, u"発行日"_s, 80},
                                    {u"CUST_NAME"_s, u"契約先名"_s, 170}, {u"SEIKYUSAKI"_s, u"請求先"_s, 170},
                                    {u"SEIKYU_TANTO"_s, u"自社担当者"_s, 80}, {u"S_DATE"_s, u"自"_s, 45},
                                    {u"E_DATE"_s, u"至"_s, 45}, {u"S_GOKEI"_s, u"請求金額"_s, 90},
                                    {u"BIKOU2"_s, u"覚書"_s, 160}});
    grid->setFrozenColumns(5);
    grid->setContextMenuPolicy(Qt::ActionsContextMenu);
    grid->addActions({A_SELECT, A_ALL_ON, A_ALL_OFF});
    connect(grid, &ui::DataGrid::rowActivated, A_SELECT, &QAction::trigger);
    grid->installEventFilter(this); // Space toggles the row as 選択 does
    layout->addWidget(grid, 1);

    auto *box = new QDialogButtonBox(this);
    QPushButton *okButton = box->addButton(u"OK"_s, QDialogButtonBox::AcceptRole);
    box->addButton(u"キャンセル"_s, QDialogButtonBox::RejectRole);
    okButton->setDefault(false);
    okButton->setAutoDefault(false);
    connect(box, &QDialogButtonBox::accepted, this, &TF_seikyu_print::ok);
    connect(box, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(box);

    QSettings settings;
    settings.beginGroup(objectName());
    resize(settings.value(u"Width"_s, 760).toInt(), settings.value(u"Height"_s, 420).toInt());
    connect(this, &QDialog::finished, this, [this] {
        QSettings st;
        st.beginGroup(objectName());
        st.setValue(u"Width"_s, width());
        st.setValue(u"Height"_s, height());
    });
    showCount();
}

bool TF_seikyu_print::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == grid && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Space) {
        A_SELECT->trigger();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TF_seikyu_print::toggleCurrent()
{
    if (m_selection.isEmpty())
        return;
    const bool chosen = m_selection.field(u"CHOICE").asText() == words::Chosen;
    m_selection.edit();
    m_selection.field(u"CHOICE").setValue(chosen ? Value() : Value(words::Chosen.toString()));
    m_selection.post();
    m_chosen += chosen ? -1 : 1;
    showCount();
}

void TF_seikyu_print::setAll(bool chosen)
{
    setChoiceAll(m_selection, chosen);
    m_chosen = chosen ? m_selection.recordCount() : 0;
    showCount();
}

void TF_seikyu_print::showCount()
{
    const QLocale c(QLocale::C);
    L_COUNT->setText(c.toString(m_chosen) + u" / "_s + c.toString(m_selection.recordCount()));
}

void TF_seikyu_print::ok()
{
    if (chosenCount(m_selection) == 0) {
        ui::messages().warning(u"印刷する請求書を選択してください。"_s);
        grid->setFocus();
        return;
    }
    m_confirmed = true;
    accept();
}

} // namespace tamarack::billing
