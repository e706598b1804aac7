/*
 * A dialog that picks one guard by code, and the period and pay date, for a new statement of a
 * given year and month. Typing a code upper-cases it and looks it up in T_SYAIN. A hit stores
 * SYAIN_ID, shows the name and refills the dates for the guard's pay kind. The picker only sets
 * the code text, so it goes down the same path. commit accepts only with a matched guard, an
 * accepted period and a valid pay date, and the caller reads the key through syainId().
 */
#include "payroll/ui/Fkyuyo_insert.h"

#include "data/DMdb_lookup.h"
#include "data/DMdb_m.h"
#include "db/Statement.h"
#include "masters/ui/Fsyain_list.h"
#include "payroll/PayPeriod.h"
#include "ui/DateField.h"
#include "ui/Session.h"

#include <QLineEdit>

namespace tamarack::payroll {

using namespace Qt::StringLiterals;

TF_kyuyo_insert::TF_kyuyo_insert(int year, int month, QWidget *parent)
    : ui::ConditionDialog(u"F_kyuyo_insert"_s, u"新規給与集計"_s, u"新規に給与を集計する隊員を選択してください。"_s, parent),
      m_year(year), m_month(month)
{
    // The picker returns a SYAIN_ID. It is turned back into the code through the lookup data set
    // so that setting the text runs guardChanged, which does the database lookup again. An empty
    // code leaves the field as it was.
    auto pick = [this] {
        if (const auto key = masters::pickEmployeeKey(this, E_SYAIN_CD->text())) {
            const QString code =
                ui::Session::current().lookup.CDS_T_SYAIN().lookup(u"SYAIN_ID", Value(*key), u"SYAIN_CD").toText();
            if (!code.isEmpty())
                E_SYAIN_CD->setText(code);
        }
        E_SYAIN_CD->setFocus();
    };
    const CodeRow guardRow = addCodeRow({.label = u"隊員"_s, .codeName = u"E_SYAIN_CD"_s, .listName = u"BB_SYAIN"_s,
                                         .nameName = u"E_SYAIN_NAME"_s, .hint = u"隊員のコード番号を入力します。"_s,
                                         .fixedWidth = true},
                                        pick);
    E_SYAIN_CD = guardRow.code;
    E_SYAIN_NAME = guardRow.name;
    addPeriodRow(u"計算期間"_s, E_S_DATE, E_E_DATE);
    E_SHIKYUBI = addDate(u"E_SHIKYUBI"_s, u"給与支給日"_s);
    addRow(u"給与支給日"_s, {E_SHIKYUBI});
    addButtons({.cancelHint = u"キャンセルして画面を閉じます。"_s, .cancelKey = false});
    connect(E_SYAIN_CD, &QLineEdit::textChanged, this, [this] { guardChanged(); });
    // Until a guard is found, the dates follow the monthly pay kind.
    fillDates(u"月払い"_s);
    E_SYAIN_CD->setFocus();
}

void TF_kyuyo_insert::guardChanged()
{
    // setText fires textChanged and re-enters this method; the outer call returns, so the lookup
    // runs once, on the upper-case text. Example: typing "ab1" sets "AB1", and the nested call
    // finds the text unchanged and goes on.
    const QString upper = E_SYAIN_CD->text().toUpper();
    if (upper != E_SYAIN_CD->text()) {
        E_SYAIN_CD->setText(upper); // comes back here
        return;
    }
    // Cleared before the lookup so that a code with no match leaves no guard chosen, and commit
    // refuses it.
    m_syainId.clear();
    E_SYAIN_NAME->clear();
    // Only the query uses the trimmed code; the field keeps any spaces.
    const QString code = upper.trimmed();
    if (code.isEmpty())
        return;
    db::Statement q(ui::Session::current().dm.SQLC_DB,
                    u"SELECT SYAIN_ID, SYAIN_NAME, SHIKYU_KUBUN FROM T_SYAIN WHERE SYAIN_CD = :SYAIN_CD"_s);
    q.bind(u"SYAIN_CD"_s, Value(code));
    q.open();
    // With no matching row, the dates keep whatever the last fill set.
    if (!q.fetch())
        return;
    m_syainId = q.value(0).toText();
    E_SYAIN_NAME->setText(q.value(1).toText());
    const QString kind = q.value(2).toText();
    // A guard with no pay kind gets the monthly dates.
    fillDates(kind.isEmpty() ? u"月払い"_s : kind);
}

void TF_kyuyo_insert::fillDates(const QString &payKind)
{
    ui::Session &s = ui::Session::current();
    const PayDates d = defaultPayDates(payKind, m_year, m_month, PayCalendar::fromCompany(s.lookup.CDS_T_KAISYA()),
                                       s.today());
    E_S_DATE->setDate(d.from);
    E_E_DATE->setDate(d.to);
    E_SHIKYUBI->setDate(d.payDate);
}

void TF_kyuyo_insert::commit()
{
    auto refuse = [](const QString &message, QWidget *focus) {
        ui::messages().warning(message);
        focus->setFocus();
    };
    // Checked in this order: guard, period, pay date. The first failure stops.
    if (m_syainId.isEmpty())
        return refuse(u"隊員を選択してください。"_s, E_SYAIN_CD);
    if (!ui::periodAccepted(E_S_DATE, E_E_DATE))
        return;
    if (!E_SHIKYUBI->date().isValid())
        return refuse(u"日付として認識できません。"_s, E_SHIKYUBI->edit());
    accept();
}

} // namespace tamarack::payroll
