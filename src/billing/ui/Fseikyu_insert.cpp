/*
 * A condition dialog for one new invoice. Typing or picking a customer code looks the customer up
 * by code and shows its name and closing day. The date period then follows that closing day for
 * the year and month in the spin boxes, and it is recomputed whenever the year or month changes.
 * The results are custId(), from() and to(), read once commit() has accepted a known customer and
 * a period that ui::periodAccepted takes.
 */
#include "billing/ui/Fseikyu_insert.h"

#include "core/ClosingPeriod.h"
#include "db/Statement.h"
#include "masters/ui/Fcust_list.h"
#include "ui/DateField.h"
#include "ui/LabelPanel.h"
#include "ui/Session.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>

namespace tamarack::billing {

using namespace Qt::StringLiterals;

TF_seikyu_insert::TF_seikyu_insert(db::Connection &connection, int year, int month, QWidget *parent)
    : ui::ConditionDialog(u"F_seikyu_insert"_s, u"請求書作成条件"_s, u"請求書を作成する条件を指定してください。"_s, parent),
      m_db(connection)
{
    const CodeRow cust = addCodeRow({.label = u"契約先"_s, .codeName = u"E_CUST_CD"_s, .listName = u"BB_CUST_CD"_s,
                                     .nameName = u"E_CUST_NAME"_s, .hint = u"契約先のコード番号を入力します。"_s},
                                    [this] { pickCustomer(); });
    E_CUST_CD = cust.code;
    E_CUST_NAME = cust.name;

    E_Y = new QSpinBox(this);
    E_Y->setObjectName(u"E_Y"_s);
    E_Y->setRange(1900, 2100);
    E_Y->setToolTip(u"年を入力します。"_s);
    E_M = new QSpinBox(this);
    E_M->setObjectName(u"E_M"_s);
    E_M->setRange(1, 12);
    E_M->setToolTip(u"月を入力します。"_s);
    E_Y->setValue(year);
    E_M->setValue(month);
    E_SHIMEBI = new QLineEdit(this);
    E_SHIMEBI->setObjectName(u"E_SHIMEBI"_s);
    E_SHIMEBI->setReadOnly(true);
    E_SHIMEBI->setFocusPolicy(Qt::NoFocus);
    E_SHIMEBI->setMaximumWidth(60);
    QHBoxLayout *ym = addRow(u"作成年月"_s, {E_Y, new QLabel(u"年"_s, this), E_M, new QLabel(u"月"_s, this)}, false);
    ym->addSpacing(16);
    ym->addWidget(ui::labelPanel(u"締め日"_s, this));
    ym->addWidget(E_SHIMEBI);
    ym->addStretch();

    addPeriodRow(u"日付"_s, E_S_DATE, E_E_DATE);
    // Until a customer is chosen, the period is the whole calendar month; for a month of 30 days
    // this gives the 1st to the 30th.
    const QDate first(year, month, 1);
    E_S_DATE->setDate(first);
    E_E_DATE->setDate(QDate(year, month, first.daysInMonth()));
    addButtons({});
    connect(E_CUST_CD, &QLineEdit::textChanged, this, &TF_seikyu_insert::customerChanged);
    // A year or month change only recomputes the period from the day already shown; it does not
    // repeat the customer lookup.
    for (QSpinBox *s : {E_Y, E_M})
        connect(s, &QSpinBox::valueChanged, this, &TF_seikyu_insert::periodFromClosingDay);
}

void TF_seikyu_insert::customerChanged()
{
    const QString code = E_CUST_CD->text().trimmed();
    // An empty code clears the id and the name, but leaves E_SHIMEBI and the dates as they were.
    if (code.isEmpty()) {
        m_custId.clear();
        E_CUST_NAME->clear();
        return;
    }
    // The code is a parameter: what is typed never becomes statement text.
    db::Statement q(m_db, u"SELECT CUST_ID, CUST_NAME, SHIMEBI FROM T_CUSTMOR WHERE CUST_CD = :CUST_CD"_s);
    // The code is matched in upper case, so a code typed in lower case looks up the same text as
    // its upper-case form.
    q.bind(u"CUST_CD"_s, Value(code.toUpper()));
    q.open();
    const bool found = q.fetch();
    m_custId = found ? q.value(0).toText() : QString();
    E_CUST_NAME->setText(found ? q.value(1).toText() : QString());
    const QString day = found ? q.value(2).toText() : QString();
    // An unknown code and a customer with no closing day both show 末日, so a period is still
    // computed. m_custId stays empty for an unknown code, and commit() refuses it.
    E_SHIMEBI->setText(day.isEmpty() ? u"末日"_s : day);
    periodFromClosingDay();
}

void TF_seikyu_insert::periodFromClosingDay()
{
    // An empty day stops here. That is the case before any customer is chosen, so spin-box changes
    // then leave the dates alone. It is also the case after the clear below.
    if (E_SHIMEBI->text().isEmpty())
        return;
    const QDate from = CALC_START_DATE(E_Y->value(), E_M->value(), E_SHIMEBI->text());
    const QDate to = CALC_END_DATE(E_Y->value(), E_M->value(), E_SHIMEBI->text());
    // A day that gives no valid period is cleared, so later year or month changes stop at the
    // check above until another customer is looked up.
    if (!from.isValid() || !to.isValid()) {
        E_SHIMEBI->clear();
        return;
    }
    E_S_DATE->setDate(from);
    E_E_DATE->setDate(to);
}

void TF_seikyu_insert::pickCustomer()
{
    // An empty result means nothing was picked, and the typed code stays. Setting the text fires
    // customerChanged, which does the lookup. end(false) puts the cursor after the code without
    // selecting it.
    const QString code = masters::pickCustomerCode(this, E_CUST_CD->text().toUpper());
    if (code.isEmpty())
        return;
    E_CUST_CD->setText(code);
    E_CUST_CD->setFocus();
    E_CUST_CD->end(false);
}

QDate TF_seikyu_insert::from() const
{
    return E_S_DATE->date();
}

QDate TF_seikyu_insert::to() const
{
    return E_E_DATE->date();
}

void TF_seikyu_insert::commit()
{
    auto &messages = ui::messages();
    // A code no customer has is refused as an empty one: the invoice needs its customer.
    if (E_CUST_CD->text().trimmed().isEmpty() || m_custId.isEmpty()) {
        messages.warning(u"契約先を選択してください。"_s);
        E_CUST_CD->setFocus();
        return;
    }
    // The customer is checked before the period, and a failing check leaves the dialog open.
    if (ui::periodAccepted(E_S_DATE, E_E_DATE))
        accept();
}

} // namespace tamarack::billing
