/*
 * A condition dialog for a batch payroll aggregation. It starts from the conditions the list
 * passes in, shows the pay month and the wage-basis and employment-kind values with their modes in
 * read-only fields, and lets the user choose the pay kind, the period, the pay date and which data
 * to aggregate. The three dates come from defaultPayDates for the chosen pay kind, the base year
 * and month, the company calendar and today, and they are filled again whenever the pay kind
 * changes. commit checks the entries before accepting. conditions() copies the base and overwrites
 * only what the dialog edits.
 */
#include "payroll/ui/Fkyuyo_ikkatsu.h"

#include "data/DMdb_lookup.h"
#include "payroll/PayPeriod.h"
#include "ui/DateField.h"
#include "ui/Session.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

namespace tamarack::payroll {

using namespace Qt::StringLiterals;

namespace {

// A line edit that shows a value but takes no focus and no typing; its base color is set to the
// button color so it reads as not editable.
QLineEdit *readOnlyField(const QString &name, int width, QWidget *parent)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(name);
    edit->setReadOnly(true);
    edit->setFocusPolicy(Qt::NoFocus);
    edit->setFixedWidth(width);
    QPalette p = edit->palette();
    p.setColor(QPalette::Base, p.color(QPalette::Button));
    edit->setPalette(p);
    return edit;
}

} // namespace

TF_kyuyo_ikkatsu::TF_kyuyo_ikkatsu(const BatchConditions &fromList, QWidget *parent)
    : ui::ConditionDialog(u"F_kyuyo_ikkatsu"_s, u"給与一括集計"_s, u"給与を一括集計する条件を指定してください。"_s, parent),
      m_base(fromList)
{
    fields()->setVerticalSpacing(3);
    E_Y = readOnlyField(u"E_Y"_s, 50, this);
    E_M = readOnlyField(u"E_M"_s, 30, this);
    E_Y->setText(QString::number(fromList.year));
    E_M->setText(QString::number(fromList.month));
    addRow(u"給与年月"_s, {E_Y, new QLabel(u"年"_s, this), E_M, new QLabel(u"月分"_s, this)});

    CB_SHIKYU_KUBUN = new QComboBox(this);
    CB_SHIKYU_KUBUN->setObjectName(u"CB_SHIKYU_KUBUN"_s);
    CB_SHIKYU_KUBUN->setToolTip(u"支給区分を選択します。"_s);
    CB_SHIKYU_KUBUN->addItems({u"月払い"_s, u"週払い"_s, u"日払い"_s});
    // The list's pay kind is selected only when it is one of the three texts; any other value
    // leaves the first entry, 月払い, current.
    if (const int i = CB_SHIKYU_KUBUN->findText(fromList.payKind); i >= 0)
        CB_SHIKYU_KUBUN->setCurrentIndex(i);
    addRow(u"支給区分"_s, {CB_SHIKYU_KUBUN});

    E_KIHON_HOU = readOnlyField(u"E_KIHON_HOU"_s, 80, this);
    E2 = readOnlyField(u"E2"_s, 60, this);
    E_KIHON_HOU->setText(fromList.kihonHou.value);
    E2->setText(fromList.kihonHou.mode);
    addRow(u"基本計算"_s, {E_KIHON_HOU, E2});
    E_KOYO_KUBUN = readOnlyField(u"E_KOYO_KUBUN"_s, 80, this);
    E4 = readOnlyField(u"E4"_s, 60, this);
    E_KOYO_KUBUN->setText(fromList.koyoKubun.value);
    E4->setText(fromList.koyoKubun.mode);
    addRow(u"雇用区分"_s, {E_KOYO_KUBUN, E4});

    addPeriodRow(u"計算期間"_s, E_S_DATE, E_E_DATE);
    E_SHIKYUBI = addDate(u"E_SHIKYUBI"_s, u"給与支給日"_s);
    addRow(u"給与支給日"_s, {E_SHIKYUBI});
    fields()->setColumnStretch(1, 1);

    CB_KANSEI = check(u"CB_KANSEI"_s, u"実績データ(&P)"_s);
    CB_TSUKI_TEATE = check(u"CB_TSUKI_TEATE"_s, u"月別手当データ(&T)"_s);
    CB_KOJO = check(u"CB_KOJO"_s, u"控除データ(&J)"_s);
    // All three data kinds start checked, and commit refuses when the user clears all three.
    for (QCheckBox *box : {CB_KANSEI, CB_TSUKI_TEATE, CB_KOJO})
        box->setChecked(true);
    addChoiceGroup(u" 集計するデータ "_s, {CB_KANSEI, CB_TSUKI_TEATE, CB_KOJO}, false);
    RB_OVER_WRITE = radio(u"RB_OVER_WRITE"_s, u"未発行のみ再集計する(&L)"_s);
    RB_NOT_CALC = radio(u"RB_NOT_CALC"_s, u"再集計しない(&M)"_s);
    RB_JISSEKI = radio(u"RB_JISSEKI"_s, u"集計する(&N)"_s);
    RB_JISSEKI_NOT = radio(u"RB_JISSEKI_NOT"_s, u"集計しない(&O)"_s);
    // By default, guards already aggregated in the period are not aggregated again, and guards
    // with no work records are left out.
    RB_NOT_CALC->setChecked(true);
    RB_JISSEKI_NOT->setChecked(true);
    addChoiceGroup(u" 対象期間で給与集計済みの隊員の処理 "_s, {RB_OVER_WRITE, RB_NOT_CALC});
    addChoiceGroup(u" 対象期間で勤務実績のない隊員の処理 "_s, {RB_JISSEKI, RB_JISSEKI_NOT});

    CB_RE_SQL = check(u"CB_RE_SQL"_s, u"一括集計後、一覧表示条件を集計条件に合わせる(&U)"_s);
    CB_RE_SQL->setChecked(true);
    body()->addWidget(CB_RE_SQL);
    addButtons({.commitText = u"抽出実行(&E)"_s, .commitKey = Qt::Key_F8, .commitHint = u"設定した条件で抽出を実行します。"_s,
                .cancelHint = u"キャンセルして画面を閉じます。"_s, .cancelKey = false});

    // fillDates runs in both branches so the pay date always gets its calendar default. When the
    // list has both ends of a period, only from and to are replaced by it; with one end missing,
    // the whole calendar period stands.
    if (fromList.from.isValid() && fromList.to.isValid()) {
        // The list's period condition is in force: the batch takes it.
        fillDates();
        E_S_DATE->setDate(fromList.from);
        E_E_DATE->setDate(fromList.to);
    } else {
        fillDates();
    }
    // Connected after the first fill. Changing the pay kind recomputes all three dates, which
    // drops the list's period and any typed dates.
    connect(CB_SHIKYU_KUBUN, &QComboBox::currentIndexChanged, this, [this] { fillDates(); });
}

void TF_kyuyo_ikkatsu::fillDates()
{
    ui::Session &s = ui::Session::current();
    // The year and month come from m_base, not from the read-only fields' text.
    const PayDates d = defaultPayDates(CB_SHIKYU_KUBUN->currentText(), m_base.year, m_base.month,
                                       PayCalendar::fromCompany(s.lookup.CDS_T_KAISYA()), s.today());
    E_S_DATE->setDate(d.from);
    E_E_DATE->setDate(d.to);
    E_SHIKYUBI->setDate(d.payDate);
}

void TF_kyuyo_ikkatsu::commit()
{
    // With a date field, its edit gets focus with its text selected so the user can retype at
    // once. The check-box case passes nullptr and only warns.
    auto refuse = [](const QString &message, ui::DateField *focus) {
        ui::messages().warning(message);
        if (focus) {
            focus->edit()->setFocus();
            focus->edit()->selectAll();
        }
    };
    // A rejected period returns without a message of its own here; the check and any feedback are
    // left to periodAccepted.
    if (!ui::periodAccepted(E_S_DATE, E_E_DATE))
        return;
    if (!E_SHIKYUBI->date().isValid())
        return refuse(u"日付として認識できません。"_s, E_SHIKYUBI);
    // At least one of the three data kinds must be checked.
    if (!CB_KANSEI->isChecked() && !CB_TSUKI_TEATE->isChecked() && !CB_KOJO->isChecked())
        return refuse(u"集計するデータを選択してください。"_s, nullptr);
    accept();
}

BatchConditions TF_kyuyo_ikkatsu::conditions() const
{
    // Starting from the list's conditions carries the year, month and wage-basis and
    // employment-kind values through unchanged.
    BatchConditions b = m_base;
    b.payKind = CB_SHIKYU_KUBUN->currentText();
    b.from = E_S_DATE->date();
    b.to = E_E_DATE->date();
    b.payDate = E_SHIKYUBI->date();
    b.workRecords = CB_KANSEI->isChecked();
    b.monthlyAllowances = CB_TSUKI_TEATE->isChecked();
    b.deductions = CB_KOJO->isChecked();
    // Each pair is read through one button only: reaggregateUnissued is true only when
    // RB_OVER_WRITE is checked, and includeWithoutRecords only when RB_JISSEKI is.
    b.reaggregateUnissued = RB_OVER_WRITE->isChecked();
    b.includeWithoutRecords = RB_JISSEKI->isChecked();
    return b;
}

bool TF_kyuyo_ikkatsu::matchListToBatch() const
{
    // The caller reads this after the dialog is accepted to decide whether the list's conditions
    // are reset to the batch's; the default is checked.
    return CB_RE_SQL->isChecked();
}

} // namespace tamarack::payroll
