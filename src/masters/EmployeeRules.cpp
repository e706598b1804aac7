/*
 * Sets up and checks the employee master editor over five datasets of the DM_db_m module: the
 * employee row and its allowance, deduction, qualification and G_KUBUN child lists. Their layouts
 * are read from the tables, given display formats, calculated age and service fields, and lookups
 * that fill names from the DM_db_lookup catalogues. prepareEmployeeDataSets closes the datasets
 * and replaces their field definitions, so it must run before openEmployee, which fills all five
 * by one SYAIN_ID. New-row handlers draw keys through stored procedures and copy the employee's
 * SYAIN_ID into each child row. employeeCheck is the save-time rule chain and returns the first
 * refusal.
 */
#include "masters/EmployeeRules.h"

#include "core/ServiceYears.h"
#include "data/DMdb_lookup.h"
#include "data/DMdb_m.h"
#include "data/Keys.h"
#include "data/Provider.h"
#include "db/Statement.h"

namespace tamarack::masters {

using data::DataSet;
using data::DataSetEvent;
using data::Field;
using data::FieldDef;

QStringList employmentTypes()
{
    return {QStringLiteral("正社員"), QStringLiteral("契約社員"), QStringLiteral("パート"),
            QStringLiteral("アルバイト"), QStringLiteral("外注先"), QStringLiteral("その他")};
}

// employeeCheck compares KIHON_HOU with "月給" and "日給", and the new-employee handler writes "日給",
// so renaming a word here also means changing those literals.
QStringList payMethods()
{
    return {QStringLiteral("月給"), QStringLiteral("日給"), QStringLiteral("時給")};
}

// employeeCheck requires "月払い" whenever the method is "月給".
QStringList payCycles()
{
    return {QStringLiteral("月払い"), QStringLiteral("週払い"), QStringLiteral("日払い")};
}

namespace {

// A null field gives an invalid QDate; a set one keeps only the date part of its date-time value.
QDate dateOf(const Field &f)
{
    return f.isNull() ? QDate() : f.value().toDateTime().date();
}

// Reads the column layout by preparing SELECT * on the table; every table name passed in is a
// constant of this file.
QVector<FieldDef> tableDefs(db::Connection &c, const QString &table)
{
    return data::fieldDefsOf(db::Statement(c, QStringLiteral("SELECT * FROM ") + table));
}

// Closes the dataset before swapping in the new definitions; it is left closed afterwards.
void reset(DataSet &ds, QVector<FieldDef> defs)
{
    ds.close();
    ds.setFieldDefs(std::move(defs));
}

// Sets one display format on every listed column; listed names the table lacks are ignored.
void formatAs(QVector<FieldDef> &defs, const QStringList &fields, const QString &format)
{
    for (FieldDef &f : defs)
        if (fields.contains(f.name))
            f.setFormat(format);
}

// Installs a NewRecord handler. When keyField is set, a fresh key is drawn through the named
// procedure, and every new child row gets the SYAIN_ID the employee dataset holds at that moment.
// The employee dataset and the connection are captured by reference, so they must outlive the
// child's handler; the two names are copied.
void childRows(DataSet &child, DataSet &employee, db::Connection &c, const QString &keyField, const QString &procedure)
{
    child.on(DataSetEvent::NewRecord, [&employee, &c, keyField, procedure](DataSet &ds) {
        if (!keyField.isEmpty())
            ds.field(keyField).setValue(Value(drawKey(c, procedure)));
        ds.field(u"SYAIN_ID").setValue(employee.field(u"SYAIN_ID").value());
    });
}

// Before-post check: a null field refuses the post with the message, while an empty string passes.
void requireField(DataSet &child, const QString &field, const QString &message)
{
    child.onBeforePost([field, message](DataSet &ds) { return ds.field(field).isNull() ? message : QString(); });
}

// Treats null and zero alike, so 0.00 prescribed hours counts as not entered.
bool noAmount(const Field &f)
{
    return f.isNull() || f.asDecimal() == Decimal4();
}

} // namespace

// Each calculation calls today() when it is evaluated instead of keeping one date, so values
// follow the clock the caller supplies. A null hire date leaves KINZOKU_Y and KINZOKU_M null,
// while KINZOKU passes the dates to lengthOfService without that test.
void attachServiceFields(DataSet &employees, std::function<QDate()> today)
{
    // Only fields the dataset declares get a calculation, so a layout without AGE or the service
    // columns is left untouched.
    const auto has = [&employees](const char16_t *f) { return employees.fieldIndex(QStringView(f)) >= 0; };
    const auto service = [today](const Field &f) {
        return serviceLength(dateOf(f.sibling(u"NYUSYA")), dateOf(f.sibling(u"TAISYA")), today());
    };
    if (has(u"AGE"))
        employees.field(u"AGE").setCalc([today](const Field &f) {
            const QDate birth = dateOf(f.sibling(u"BIRTH"));
            // A missing birth date leaves AGE null instead of counting from an invalid date.
            return birth.isValid() ? Value(std::int64_t(ageOn(birth, today()))) : Value();
        });
    if (has(u"KINZOKU_Y"))
        employees.field(u"KINZOKU_Y").setCalc([service](const Field &f) {
            return f.sibling(u"NYUSYA").isNull() ? Value() : Value(std::int64_t(service(f).years));
        });
    if (has(u"KINZOKU_M"))
        employees.field(u"KINZOKU_M").setCalc([service](const Field &f) {
            return f.sibling(u"NYUSYA").isNull() ? Value() : Value(std::int64_t(service(f).months));
        });
    if (has(u"KINZOKU"))
        employees.field(u"KINZOKU").setCalc([today](const Field &f) {
            return Value(lengthOfService(dateOf(f.sibling(u"NYUSYA")), dateOf(f.sibling(u"TAISYA")), today()));
        });
}

void prepareEmployeeDataSets(data::DM_db_m &m, data::DM_db_lookup &lookup, std::function<QDate()> today)
{
    db::Connection &c = m.SQLC_DB;
    // GEKKYU, NIKKYU and JIKYU show grouped with up to four decimals; the two hours columns show
    // exactly two.
    QVector<FieldDef> employee = tableDefs(c, QStringLiteral("T_SYAIN"));
    formatAs(employee, {QStringLiteral("GEKKYU"), QStringLiteral("NIKKYU"), QStringLiteral("JIKYU")}, QStringLiteral(",0.####"));
    formatAs(employee, {QStringLiteral("SYOTEI_JIKAN_HI"), QStringLiteral("SYOTEI_JIKAN_TSUKI")}, QStringLiteral(",0.00"));
    // The calculated fields must be in the definitions before reset, because attachServiceFields
    // only sets calculations on fields it finds by name.
    employee.append(FieldDef::integer(QStringLiteral("AGE")).calculated());
    employee.append(FieldDef::integer(QStringLiteral("KINZOKU_Y")).calculated());
    employee.append(FieldDef::integer(QStringLiteral("KINZOKU_M")).calculated());
    employee.append(FieldDef::text(QStringLiteral("KINZOKU"), 20).calculated());
    reset(m.CDS_SYAIN, employee);
    attachServiceFields(m.CDS_SYAIN, today);

    QVector<FieldDef> allowances = tableDefs(c, QStringLiteral("T_SYAIN_TEATE"));
    formatAs(allowances, {QStringLiteral("KIN")}, QStringLiteral(",0.##"));
    allowances.append(FieldDef::text(QStringLiteral("TEATE_NAME"), 100).inMemory());
    allowances.append(FieldDef::text(QStringLiteral("KIKAN_KUBUN"), 10).inMemory());
    reset(m.CDS_SYAIN_TEATE, allowances);
    QVector<FieldDef> deductions = tableDefs(c, QStringLiteral("T_SYAIN_KOJO"));
    formatAs(deductions, {QStringLiteral("KIN")}, QStringLiteral(",0.##"));
    deductions.append(FieldDef::text(QStringLiteral("KOJO_NAME"), 100).inMemory());
    reset(m.CDS_SYAIN_KOJO, deductions);
    QVector<FieldDef> qualifications = tableDefs(c, QStringLiteral("T_SYAIN_SHIKAKU"));
    qualifications.append(FieldDef::text(QStringLiteral("SHIKAKU_NAME"), 200).inMemory());
    qualifications.append(FieldDef::text(QStringLiteral("KENTEI_KYU"), 4).inMemory());
    reset(m.CDS_SYAIN_SHIKAKU, qualifications);
    reset(m.CDS_SYAIN_G_KUBUN, tableDefs(c, QStringLiteral("T_SYAIN_G_KUBUN")));
    // Allowance rows show TEATE_NAME and KIKAN_KUBUN looked up in the allowance catalogue by
    // TEATE_ID; deductions and qualifications do the same by their own IDs.
    DataSet &teate = lookup.CDS_T_TEATE();
    m.CDS_SYAIN_TEATE.setLookup(u"TEATE_NAME", u"TEATE_ID", &teate, u"TEATE_ID", u"TEATE_NAME");
    m.CDS_SYAIN_TEATE.setLookup(u"KIKAN_KUBUN", u"TEATE_ID", &teate, u"TEATE_ID", u"KIKAN_KUBUN");
    m.CDS_SYAIN_KOJO.setLookup(u"KOJO_NAME", u"KOJO_ID", &lookup.CDS_T_KOJO(), u"KOJO_ID", u"KOJO_NAME");
    DataSet &shikaku = lookup.CDS_T_SHIKAKU();
    m.CDS_SYAIN_SHIKAKU.setLookup(u"SHIKAKU_NAME", u"SHIKAKU_ID", &shikaku, u"SHIKAKU_ID", u"SHIKAKU_NAME");
    m.CDS_SYAIN_SHIKAKU.setLookup(u"KENTEI_KYU", u"SHIKAKU_ID", &shikaku, u"SHIKAKU_ID", u"KENTEI_KYU");

    DataSet &s = m.CDS_SYAIN;
    DataSet &company = lookup.CDS_T_KAISYA();
    // New-employee defaults: a drawn SYAIN_ID, daily wage, a hire date of today at midnight UTC,
    // every weekday marked ○, and the company's two prescribed-hours values.
    s.on(DataSetEvent::NewRecord, [&c, &company, today](DataSet &ds) {
        ds.field(u"SYAIN_ID").setValue(Value(drawKey(c, QStringLiteral("STR_GET_SYAIN_ID"))));
        ds.field(u"KIHON_HOU").setValue(Value(QStringLiteral("日給")));
        ds.field(u"NYUSYA").setValue(Value(QDateTime(today(), QTime(0, 0), Qt::UTC)));
        // With no company row the hours stay null, and employeeCheck then refuses the save until
        // they are entered.
        if (!company.isEmpty())
            for (const char16_t *hours : {u"SYOTEI_JIKAN_HI", u"SYOTEI_JIKAN_TSUKI"})
                ds.field(QStringView(hours)).setValue(company.field(QStringView(hours)).value());
        for (const char16_t *day : {u"MON", u"TUE", u"WED", u"THU", u"FRI", u"SAT", u"SUN"})
            ds.field(QStringView(day)).setValue(Value(QStringLiteral("○")));
    });
    childRows(m.CDS_SYAIN_TEATE, s, c, QStringLiteral("S_TEATE_ID"), QStringLiteral("STR_GET_S_TEATE_ID"));
    childRows(m.CDS_SYAIN_KOJO, s, c, QStringLiteral("S_KOJO_ID"), QStringLiteral("STR_GET_S_KOJO_ID"));
    childRows(m.CDS_SYAIN_SHIKAKU, s, c, QStringLiteral("S_SHIKAKU_ID"), QStringLiteral("STR_GET_S_SHIKAKU_ID"));
    // Empty key field and procedure: G_KUBUN rows draw no key of their own and get only the
    // owner's SYAIN_ID.
    childRows(m.CDS_SYAIN_G_KUBUN, s, c, {}, {});
    // Only three child lists get a required-ID check; G_KUBUN rows have none.
    requireField(m.CDS_SYAIN_TEATE, QStringLiteral("TEATE_ID"), QStringLiteral("手当を入力してください。"));
    requireField(m.CDS_SYAIN_KOJO, QStringLiteral("KOJO_ID"), QStringLiteral("控除を入力してください。"));
    requireField(m.CDS_SYAIN_SHIKAKU, QStringLiteral("SHIKAKU_ID"), QStringLiteral("資格を入力してください。"));
}

// Runs the five queries in turn with one SYAIN_ID parameter, each in the order of its own key
// column.
void openEmployee(data::DM_db_m &m, const QString &employeeKey)
{
    db::Connection &c = m.SQLC_DB;
    const data::Params key{{QStringLiteral("SYAIN_ID"), Value(employeeKey)}};
    const auto open = [&](DataSet &ds, const QString &table, const QString &order) {
        data::fillDataSet(c, ds, QStringLiteral("SELECT * FROM %1 WHERE SYAIN_ID = :SYAIN_ID ORDER BY %2").arg(table, order), key);
    };
    open(m.CDS_SYAIN, QStringLiteral("T_SYAIN"), QStringLiteral("SYAIN_ID"));
    open(m.CDS_SYAIN_G_KUBUN, QStringLiteral("T_SYAIN_G_KUBUN"), QStringLiteral("G_KUBUN_ID"));
    open(m.CDS_SYAIN_TEATE, QStringLiteral("T_SYAIN_TEATE"), QStringLiteral("S_TEATE_ID"));
    open(m.CDS_SYAIN_KOJO, QStringLiteral("T_SYAIN_KOJO"), QStringLiteral("S_KOJO_ID"));
    open(m.CDS_SYAIN_SHIKAKU, QStringLiteral("T_SYAIN_SHIKAKU"), QStringLiteral("S_SHIKAKU_ID"));
    // Only an empty key with an empty result starts a new employee; a non-empty key that matches
    // nothing leaves the dataset with no row.
    if (m.CDS_SYAIN.isEmpty() && employeeKey.isEmpty())
        m.CDS_SYAIN.append();
}

// Rules run in a fixed order and the first failure returns, so the user corrects one field at a
// time. Code and name are trimmed before Error_Chk checks presence and uniqueness among employees.
std::optional<Refusal> employeeCheck(db::Connection &c, DataSet &e, const QString &openingCode, QDate today)
{
    const auto refuse = [](const char16_t *message, const char16_t *field) {
        return Refusal{QString::fromUtf16(message), QString::fromUtf16(field)};
    };
    const MasterDef def{.table = QStringLiteral("T_SYAIN"), .codeField = QStringLiteral("SYAIN_CD"),
                        .nameField = QStringLiteral("SYAIN_NAME"), .nameLabel = QStringLiteral("氏名")};
    if (auto r = Error_Chk(c, def, e.field(u"SYAIN_CD").asText().trimmed(), e.field(u"SYAIN_NAME").asText().trimmed(),
                           openingCode))
        return r;
    if (e.field(u"SYAIN_NAME_KANA").asText().isEmpty())
        return refuse(u"ふりがなを入力して下さい。", u"SYAIN_NAME_KANA");
    if (e.field(u"KOYO_KUBUN").asText().isEmpty())
        return refuse(u"雇用区分を選択して下さい。", u"KOYO_KUBUN");
    const QString method = e.field(u"KIHON_HOU").asText();
    if (method.isEmpty())
        return refuse(u"給与基本計算方法を選択して下さい。", u"KIHON_HOU");
    if (e.field(u"SHIKYU_KUBUN").asText().isEmpty())
        return refuse(u"給与支給区分を選択して下さい。", u"SHIKYU_KUBUN");
    // Required wage fields by method: 月給 needs GEKKYU, NIKKYU and JIKYU; 日給 needs NIKKYU and
    // JIKYU; any other method, such as 時給, needs only JIKYU.
    const bool monthly = method == u"月給";
    const bool daily = method == u"日給";
    if (monthly && e.field(u"GEKKYU").isNull())
        return refuse(u"月給を入力して下さい。", u"GEKKYU");
    if ((monthly || daily) && e.field(u"NIKKYU").isNull())
        return refuse(u"日給を入力して下さい。", u"NIKKYU");
    if (e.field(u"JIKYU").isNull())
        return refuse(u"時給を入力して下さい。", u"JIKYU");
    // A monthly wage must be paid monthly; 日給 and 時給 accept any cycle.
    if (monthly && e.field(u"SHIKYU_KUBUN").asText() != u"月払い")
        return refuse(u"給与支給区分が正しくありません。", u"SHIKYU_KUBUN");
    if (noAmount(e.field(u"SYOTEI_JIKAN_TSUKI")))
        return refuse(u"１ヶ月の所定労働時間を入力して下さい。", u"SYOTEI_JIKAN_TSUKI");
    if (noAmount(e.field(u"SYOTEI_JIKAN_HI")))
        return refuse(u"１日の所定労働時間を入力して下さい。", u"SYOTEI_JIKAN_HI");
    const QDate hired = dateOf(e.field(u"NYUSYA"));
    const QDate left = dateOf(e.field(u"TAISYA"));
    // The dates are compared only when both are set; leaving on the hiring day itself passes.
    if (hired.isValid() && left.isValid() && left < hired)
        return refuse(u"退職日が入社日より前になっています。", u"TAISYA");
    // A birth date of today passes; only a later date is refused.
    if (dateOf(e.field(u"BIRTH")) > today)
        return refuse(u"生年月日が未来の日付になっています。", u"BIRTH");
    return std::nullopt;
}

} // namespace tamarack::masters
