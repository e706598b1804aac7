/*
 * Builds the wage-rate calculator dialogs on a shared base: WageCalcDialog owns the rounding
 * combo, the result label and OK and Cancel. Subclasses create their inputs with numberField, draw
 * the equation with formula and call finishLayout last. Every input or rounding change runs
 * recompute, which stores the subclass's compute() in m_rate and shows it. OK closes only when
 * accepts() agrees, and done() saves the rounding choice on every close. TF_nikkyu_tanka_calc
 * turns a monthly salary into a daily rate, and TF_jikyu_tanka_calc shows a monthly or a daily
 * page depending on the pay method.
 */
#include "masters/ui/Fwage_calc.h"

#include "data/dataset/ValueConvert.h"
#include "data/settings/Config.h"
#include "masters/WageRates.h"
#include "ui/ImeMode.h"
#include "ui/MessageService.h"
#include "ui/Session.h"
#include "ui/WindowState.h"

#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace tamarack::masters {

using namespace Qt::StringLiterals;

namespace {

QString shown(Decimal4 amount)
{
    return data::formatNumber(amount, u",0.##"_s);
}

// The hours of a field: nothing while it is empty or "0", as the calculators want.
std::optional<Decimal4> hoursOf(const QLineEdit *e, bool *bad)
{
    // Unreadable text sets *bad, so callers can tell a bad entry from a missing one.
    if (e->text().trimmed().isEmpty())
        return std::nullopt;
    const auto h = readCalculatorNumber(e->text());
    if (!h) {
        *bad = true;
        return std::nullopt;
    }
    if (*h == Decimal4())
        return std::nullopt;
    return h;
}

} // namespace

WageCalcDialog::WageCalcDialog(const QString &windowName, const QString &caption, QWidget *parent)
    : QDialog(parent), m_windowName(windowName), m_result(new QLabel(this)), m_ok(new QPushButton(u"OK"_s, this))
{
    setObjectName(windowName);
    setWindowTitle(caption);
    CB_HASU = new QComboBox(this);
    CB_HASU->setObjectName(u"CB_HASU"_s);
    CB_HASU->addItems(rateRoundingWords());
    // Restores the rounding kept in the settings. An index outside the combo's items falls back to
    // RateRounding::None.
    const int kept = ui::Session::current().config.kankyo.JikyuHasu;
    CB_HASU->setCurrentIndex(kept >= 0 && kept < CB_HASU->count() ? kept : int(RateRounding::None));
    // The result label is created here but placed by finishLayout.
    connect(CB_HASU, &QComboBox::currentIndexChanged, this, &WageCalcDialog::recompute);
    m_result->setObjectName(u"L_KEKKA"_s);
    m_result->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_result->setFrameShape(QFrame::Panel);
    m_result->setFrameShadow(QFrame::Sunken);
    m_result->setMinimumWidth(120);
}

QLineEdit *WageCalcDialog::numberField(const QString &name, const QString &hint, const QString &text)
{
    auto *e = new QLineEdit(text, this);
    e->setObjectName(name);
    e->setToolTip(hint);
    e->setAlignment(Qt::AlignRight);
    e->setFixedWidth(80);
    // Accepts an optional minus sign, digits and commas, then at most four decimals: 1,234.5 is
    // accepted, 1.23456 is not.
    e->setValidator(new QRegularExpressionValidator(QRegularExpression(u"-?[0-9,]*(\\.[0-9]{0,4})?"_s), e));
    ui::setImeMode(e, ui::ImeMode::Closed);
    // Connected after the starting text is set, so the starting values are first computed by
    // finishLayout.
    connect(e, &QLineEdit::textChanged, this, &WageCalcDialog::recompute);
    return e;
}

// Draws a fraction: the numerator in row 1, a rule in row 2 and the denominator in row 3, with ＝
// and the result's name beside the rule.
QWidget *WageCalcDialog::formula(const QString &numerator, const QString &denominator, const QString &resultName)
{
    auto *box = new QWidget(this);
    auto *grid = new QGridLayout(box);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->addWidget(new QLabel(u"【計算式】"_s, box), 0, 0, 1, 3);
    auto *top = new QLabel(numerator, box);
    top->setAlignment(Qt::AlignCenter);
    auto *line = new QFrame(box);
    line->setFrameShape(QFrame::HLine);
    auto *bottom = new QLabel(denominator, box);
    bottom->setAlignment(Qt::AlignCenter);
    grid->addWidget(top, 1, 0);
    grid->addWidget(line, 2, 0);
    grid->addWidget(bottom, 3, 0);
    grid->addWidget(new QLabel(u"＝"_s, box), 2, 1);
    grid->addWidget(new QLabel(resultName, box), 2, 2);
    return box;
}

// Must run last in a subclass constructor: it ends with recompute, whose virtual compute() reads
// the subclass's fields, and while that constructor body runs the subclass override is the one
// called.
void WageCalcDialog::finishLayout(QWidget *body)
{
    auto *outer = new QVBoxLayout(this);
    outer->addWidget(body);
    auto *rounding = new QHBoxLayout;
    rounding->addWidget(new QLabel(u"端数処理："_s, this));
    rounding->addWidget(CB_HASU);
    rounding->addStretch();
    rounding->addWidget(m_result);
    outer->addLayout(rounding);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    auto *cancel = new QPushButton(u"キャンセル"_s, this);
    cancel->setObjectName(u"B_CANCEL"_s);
    m_ok->setObjectName(u"B_OK"_s);
    m_ok->setDefault(true);
    buttons->addWidget(m_ok);
    buttons->addWidget(cancel);
    outer->addLayout(buttons);
    // OK closes only when the subclass's accepts() returns true.
    connect(m_ok, &QPushButton::clicked, this, [this] {
        if (accepts())
            accept();
    });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    recompute();
}

void WageCalcDialog::recompute()
{
    m_rate = compute();
    m_result->setText(m_rate ? shown(*m_rate) : QString());
}

void WageCalcDialog::done(int result)
{
    settings::Config &config = ui::Session::current().config;
    // Runs on OK, Cancel and window close alike, so the rounding choice is kept even when no rate
    // is taken.
    config.kankyo.JikyuHasu = CB_HASU->currentIndex();
    config.saveJikyuHasu();
    QDialog::done(result);
}

// ---- 日給換算単価計算

TF_nikkyu_tanka_calc::TF_nikkyu_tanka_calc(Decimal4 monthlySalary, int companyDaysOff, QWidget *parent)
    : WageCalcDialog(u"F_nikkyu_tanka_calc"_s, u"日給換算単価計算"_s, parent), m_monthly(monthlySalary)
{
    // Starts at 365 days a year and the company's days off.
    E_NISSU = numberField(u"E_NISSU"_s, u"年間総日数を入力します。"_s, u"365"_s);
    E_KYUJITSU = numberField(u"E_KYUJITSU"_s, u"年間総休日日数を入力します。"_s, QString::number(companyDaysOff));
    auto *body = new QWidget(this);
    auto *grid = new QGridLayout(body);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->addWidget(formula(u"隊員の月給"_s, u"（年間総日数 － 年間総休日日数） ÷ 12"_s, u"日給換算単価"_s), 0, 0, 1, 3);
    auto *salary = new QLabel(shown(monthlySalary), body);
    salary->setObjectName(u"L_GEKKYU"_s);
    grid->addWidget(new QLabel(u"隊員の月給"_s, body), 1, 0);
    grid->addWidget(salary, 1, 1);
    grid->addWidget(new QLabel(u"年間総日数"_s, body), 2, 0);
    grid->addWidget(E_NISSU, 2, 1);
    grid->addWidget(new QLabel(u"年間総休日日数"_s, body), 3, 0);
    grid->addWidget(E_KYUJITSU, 3, 1);
    grid->setColumnStretch(2, 1);
    finishLayout(body);
}

std::optional<Decimal4> TF_nikkyu_tanka_calc::compute() const
{
    const auto days = readCalculatorNumber(E_NISSU->text());
    const auto off = readCalculatorNumber(E_KYUJITSU->text());
    if (!days || !off)
        return std::nullopt;
    // The combo index is cast to RateRounding, so the order of rateRoundingWords must match the
    // enum's values.
    return dailyRate(m_monthly, *days, *off, RateRounding(CB_HASU->currentIndex()));
}

bool TF_nikkyu_tanka_calc::accepts()
{
    // OK is refused with a message while the inputs give no rate.
    if (rate())
        return true;
    ui::messages().error(u"計算式を入力して下さい。"_s);
    return false;
}

// ---- 時給換算単価計算

TF_jikyu_tanka_calc::TF_jikyu_tanka_calc(const QString &payMethod, Decimal4 wage, int companyDaysOff,
                                         std::optional<Decimal4> hoursPerDay, QWidget *parent)
    : WageCalcDialog(u"F_jikyu_tanka_calc"_s, u"時給換算単価計算"_s, parent), m_monthly(payMethod == u"月給"),
      m_wage(wage), m_pages(new QStackedWidget(this))
{
    // Both hours fields start from the employee's daily hours, or empty when there are none.
    const QString hours = hoursPerDay ? hoursPerDay->toString() : QString();
    const QString hoursHint = u"1日の所定労働時間数を入力します。"_s;
    E_NISSU = numberField(u"E_NISSU"_s, u"年間総日数を入力します。"_s, u"365"_s);
    E_KYUJITSU = numberField(u"E_KYUJITSU"_s, u"年間総休日日数を入力します。"_s, QString::number(companyDaysOff));
    E_JIKAN1 = numberField(u"E_JIKAN1"_s, hoursHint, hours);
    E_JIKAN2 = numberField(u"E_JIKAN2"_s, hoursHint, hours);

    auto *monthly = new QGroupBox(u"月給TO時給"_s, m_pages);
    monthly->setObjectName(u"TS_GEKKYU"_s);
    auto *g1 = new QGridLayout(monthly);
    g1->addWidget(formula(u"月給基本給"_s, u"（年間総日数 － 年間総休日日数） ÷ 12 × 1日の所定労働時間数"_s, u"時給換算単価"_s), 0, 0, 1, 3);
    g1->addWidget(new QLabel(u"月給基本給"_s, monthly), 1, 0);
    g1->addWidget(new QLabel(shown(wage), monthly), 1, 1);
    g1->addWidget(new QLabel(u"年間総日数"_s, monthly), 2, 0);
    g1->addWidget(E_NISSU, 2, 1);
    g1->addWidget(new QLabel(u"年間総休日日数"_s, monthly), 3, 0);
    g1->addWidget(E_KYUJITSU, 3, 1);
    g1->addWidget(new QLabel(u"1日の所定労働時間数"_s, monthly), 4, 0);
    g1->addWidget(E_JIKAN1, 4, 1);
    g1->setColumnStretch(2, 1);

    auto *daily = new QGroupBox(u"日給TO時給"_s, m_pages);
    daily->setObjectName(u"TS_NIKKYU"_s);
    auto *g2 = new QGridLayout(daily);
    g2->addWidget(formula(u"日給基本給"_s, u"１日の所定労働時間数"_s, u"時給換算単価"_s), 0, 0, 1, 3);
    g2->addWidget(new QLabel(u"日給基本給"_s, daily), 1, 0);
    g2->addWidget(new QLabel(shown(wage), daily), 1, 1);
    g2->addWidget(new QLabel(u"1日の所定労働時間数"_s, daily), 2, 0);
    g2->addWidget(E_JIKAN2, 2, 1);
    g2->setRowStretch(3, 1);
    g2->setColumnStretch(2, 1);

    m_pages->addWidget(monthly);
    m_pages->addWidget(daily);
    // Page 0 is the monthly page, used only for 月給. Any other method shows the daily page.
    m_pages->setCurrentIndex(m_monthly ? 0 : 1);
    finishLayout(m_pages);
}

std::optional<Decimal4> TF_jikyu_tanka_calc::hoursPerDay() const
{
    bool bad = false;
    // Reads the hours field of the page shown. A bad or zero entry gives nothing, so calcHourly
    // keeps the stored hours.
    return hoursOf(m_monthly ? E_JIKAN1 : E_JIKAN2, &bad);
}

std::optional<Decimal4> TF_jikyu_tanka_calc::compute() const
{
    const RateRounding rounding = RateRounding(CB_HASU->currentIndex());
    bool bad = false;
    if (!m_monthly) {
        const auto h = hoursOf(E_JIKAN2, &bad);
        // On the daily page, a bad hours entry gives no rate, while an empty one is passed on as
        // no hours.
        return bad ? std::nullopt : hourlyFromDaily(m_wage, h, rounding);
    }
    const auto h = hoursOf(E_JIKAN1, &bad);
    const auto days = readCalculatorNumber(E_NISSU->text());
    const auto off = readCalculatorNumber(E_KYUJITSU->text());
    // The monthly page also needs readable day counts, or no rate is given.
    if (bad || !days || !off)
        return std::nullopt;
    return hourlyFromMonthly(m_wage, *days, *off, h, rounding);
}

bool TF_jikyu_tanka_calc::accepts()
{
    // Same rule as the daily calculator: no rate, no OK.
    if (rate())
        return true;
    ui::messages().error(u"計算式を入力して下さい。"_s);
    return false;
}

} // namespace tamarack::masters
