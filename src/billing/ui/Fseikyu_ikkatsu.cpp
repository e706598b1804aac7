/*
 * A condition dialog for creating invoices in a batch for one billing month. run() fills the
 * closing-day list from the customers' distinct SHIMEBI values, selects the last one, sets the
 * period from it and then shows the dialog modally. Choosing another day recomputes the period
 * with CALC_START_DATE and CALC_END_DATE for the year and month fixed at construction. commit()
 * asks for at least one kind of work data and a period that ui::periodAccepted takes, and
 * conditions() then copies every choice into a BatchConditions.
 */
#include "billing/ui/Fseikyu_ikkatsu.h"

#include "core/ClosingPeriod.h"
#include "core/DateText.h"
#include "db/Statement.h"
#include "ui/DateField.h"
#include "ui/Session.h"

#include <QCheckBox>
#include <QComboBox>
#include <QRadioButton>

namespace tamarack::billing {

using namespace Qt::StringLiterals;

TF_seikyu_ikkatsu::TF_seikyu_ikkatsu(db::Connection &connection, int year, int month, QWidget *parent)
    : ui::ConditionDialog(u"F_seikyu_ikkatsu"_s, u"請求書一括作成条件"_s, u"請求書を一括作成する条件を指定してください。"_s,
                          parent),
      m_db(connection), m_year(year), m_month(month)
{
    CB_SHIMEBI = new QComboBox(this);
    CB_SHIMEBI->setObjectName(u"CB_SHIMEBI"_s);
    CB_SHIMEBI->setToolTip(u"締め日を選択します。"_s);
    CB_SHIMEBI->setMinimumWidth(80);
    addRow(u"締め日"_s, {CB_SHIMEBI});
    addPeriodRow(u"日付"_s, E_S_DATE, E_E_DATE);

    RB_NOT_CALC = radio(u"RB_NOT_CALC"_s, u"集計しない(&M)"_s);
    RB_OVER_WRITE = radio(u"RB_OVER_WRITE"_s, u"未発行のみ再集計する(&L)"_s);
    RB_JISSEKI = radio(u"RB_JISSEKI"_s, u"請求書を作成する(&N)"_s);
    RB_JISSEKI_NOT = radio(u"RB_JISSEKI_NOT"_s, u"請求書を作成しない(&O)"_s);
    CB_NINKU = check(u"CB_NINKU"_s, u"人工データ(&A)"_s);
    CB_BUZAI = check(u"CB_BUZAI"_s, u"資機材データ(&B)"_s);
    // Both groups start on the choice that does less: invoices already made are left alone, and
    // customers without records get none.
    RB_NOT_CALC->setChecked(true);
    RB_JISSEKI_NOT->setChecked(true);
    addChoiceGroup(u" 対象期間で作成済みの請求書の処理 "_s, {RB_NOT_CALC, RB_OVER_WRITE});
    addChoiceGroup(u" 対象期間で勤務実績のない契約先の処理 "_s, {RB_JISSEKI, RB_JISSEKI_NOT});
    addChoiceGroup(u" 集計する実績データ "_s, {CB_NINKU, CB_BUZAI});
    addButtons({});
    // Only a choice of the user moves the period: loading the list leaves the dates as typed.
    connect(CB_SHIMEBI, &QComboBox::activated, this, &TF_seikyu_ikkatsu::chooseClosingDay);
}

int TF_seikyu_ikkatsu::run()
{
    // A_CB_READ: the closing days the customers have, the last one selected.
    CB_SHIMEBI->clear();
    // Rows whose closing day is NULL are skipped, so every entry offered is a real day.
    db::Statement q(m_db, u"SELECT DISTINCT SHIMEBI FROM T_CUSTMOR ORDER BY 1"_s);
    q.open();
    while (q.fetch())
        if (!q.value(0).isNull())
            CB_SHIMEBI->addItem(q.value(0).toText());
    // count() - 1 selects the last day. With no rows this is -1: nothing is selected, the check
    // below skips the period, and the dates stay as they were.
    CB_SHIMEBI->setCurrentIndex(CB_SHIMEBI->count() - 1);
    // The period of the closing day shown, as the payroll batch opens with its period.
    if (CB_SHIMEBI->currentIndex() >= 0)
        chooseClosingDay(CB_SHIMEBI->currentIndex());
    // Both boxes are cleared on every run, so commit() refuses until the user ticks at least one
    // of them.
    CB_NINKU->setChecked(false);
    CB_BUZAI->setChecked(false);
    return ui::execModal(*this);
}

void TF_seikyu_ikkatsu::chooseClosingDay(int index)
{
    const QString day = CB_SHIMEBI->itemText(index);
    const QDate from = CALC_START_DATE(m_year, m_month, day);
    const QDate to = CALC_END_DATE(m_year, m_month, day);
    // If either calculation gives an invalid date, both fields are left unchanged, so half a
    // period is never set.
    if (from.isValid() && to.isValid()) {
        E_S_DATE->setDate(from);
        E_E_DATE->setDate(to);
    }
}

// Either failing check leaves the dialog open, because only accept() closes it.
void TF_seikyu_ikkatsu::commit()
{
    auto &messages = ui::messages();
    if (!CB_NINKU->isChecked() && !CB_BUZAI->isChecked()) {
        messages.warning(u"集計する実績データを選択してください。"_s);
        return;
    }
    if (ui::periodAccepted(E_S_DATE, E_E_DATE))
        accept();
}

BatchConditions TF_seikyu_ikkatsu::conditions() const
{
    BatchConditions b;
    b.year = m_year;
    b.month = m_month;
    b.closingDay = CB_SHIMEBI->currentText();
    b.from = E_S_DATE->date();
    b.to = E_E_DATE->date();
    b.ninku = CB_NINKU->isChecked();
    b.buzai = CB_BUZAI->isChecked();
    // Each radio pair carries one answer: RB_NOT_CALC is the false case of reaggregateUnissued,
    // and RB_JISSEKI_NOT is the false case of includeWithoutRecords.
    b.reaggregateUnissued = RB_OVER_WRITE->isChecked();
    b.includeWithoutRecords = RB_JISSEKI->isChecked();
    return b;
}

} // namespace tamarack::billing
