// Typed text and shown text: times on the work date, dates, codes for keys (with
// the lists behind the Chooser), remarks; and the looked-up code and name columns.
#include "DMdb_jisseki.h"

#include "JissekiMessages.h"
#include "TimeCalc.h"
#include "Words.h"
#include "core/DateText.h"
#include "data/DMdb_lookup.h"
#include "data/dataset/ValueConvert.h"

#include <QPointer>
#include <QRegularExpression>

#include <optional>

namespace tamarack::work_records {

using data::DataSet;
using data::Field;
using data::SetTextResult;

namespace {

// Tries the application's date parser first and ISO yyyy-MM-dd second. It returns an invalid date
// when neither reads the text.
QDate readDate(const QString &text)
{
    const QDate d = parseDateText(text.trimmed());
    return d.isValid() ? d : QDate::fromString(text.trimmed(), Qt::ISODate);
}

// The key of the row whose code is `code` in a master copy; null when there is none.
Value keyOfCode(const DataSet &ds, QAnyStringView codeField, const QString &code, QAnyStringView keyField)
{
    // The result is also null when the copy is closed or lacks either column, which sends the
    // caller to the Chooser.
    if (!ds.isOpen() || ds.fieldIndex(codeField) < 0 || ds.fieldIndex(keyField) < 0)
        return {};
    return ds.lookup(codeField, Value(code), keyField);
}

// A column of another dataset's row found by this row's key.
void lookedUp(DataSet &ds, int field, const QString &keyField, const DataSet *source, const QString &sourceKey,
              const QString &sourceColumn)
{
    // The QPointer turns null if the source dataset is destroyed, and the calculation then yields
    // null instead of reading it.
    QPointer<DataSet> src(const_cast<DataSet *>(source));
    // The calculation runs per row, with the key taken from that row's keyField sibling.
    ds.field(field).setCalc([=](const Field &f) -> Value {
        if (!src || !src->isOpen() || src->fieldIndex(sourceColumn) < 0 || src->fieldIndex(sourceKey) < 0)
            return {};
        return src->lookup(sourceKey, f.sibling(keyField).value(), sourceColumn);
    });
}

// Shows the code of the row a key points to, nothing for an empty or unknown key.
void showCode(DataSet &ds, int field, const DataSet *source, const QString &sourceKey, const QString &codeColumn)
{
    QPointer<DataSet> src(const_cast<DataSet *>(source));
    // The display flag is ignored, so the code is shown both while editing and for display.
    ds.field(field).setGetText([=](const Field &f, bool) -> QString {
        if (!src || !src->isOpen() || src->fieldIndex(codeColumn) < 0 || src->fieldIndex(sourceKey) < 0)
            return {};
        return src->lookup(sourceKey, f.value(), codeColumn).toText();
    });
}

// A date typed in full, or as month/day ("7/2") or day alone ("2") of the window's period.
std::optional<QDate> readPeriodDate(const QString &typed, QDate from, QDate to)
{
    // The year is chosen within the window's period. Take a period from 20 December to 19 January.
    // Typing "1/5" first tries 5 January of the first year, which is valid but before the start,
    // so it is kept as a fallback. It then tries 5 January of the second year, which lies inside
    // the period and is returned.
    const QString text = typed.trimmed();
    if (const QDate d = readDate(text); d.isValid())
        return d;
    static const QRegularExpression monthDay(QStringLiteral("^(\\d{1,2})[/\\-.](\\d{1,2})$"));
    static const QRegularExpression dayOnly(QStringLiteral("^(\\d{1,2})$"));
    // A full date was accepted above even when the period is not set. Short forms need a period.
    if (!from.isValid() || !to.isValid())
        return std::nullopt;
    if (const auto m = monthDay.match(text); m.hasMatch()) {
        QDate first;
        for (int year = from.year(); year <= to.year(); ++year) {
            const QDate d(year, m.captured(1).toInt(), m.captured(2).toInt());
            if (d.isValid() && !first.isValid())
                first = d;
            if (d.isValid() && d >= from && d <= to)
                return d;
        }
        // When no year puts the date inside the period, the first valid candidate is returned. In
        // the period above, "3/1" gives 1 March of the first year, and "2/30" gives nothing.
        return first.isValid() ? std::optional(first) : std::nullopt;
    }
    // A bare day is only read when the whole period lies in one calendar month. In the period
    // above, "2" is refused.
    if (const auto m = dayOnly.match(text); m.hasMatch() && from.year() == to.year() && from.month() == to.month()) {
        const QDate d(from.year(), from.month(), m.captured(1).toInt());
        return d.isValid() ? std::optional(d) : std::nullopt;
    }
    return std::nullopt;
}

// The date part is dropped. A null value shows as empty, the display form is H:mm (9:05), and the
// edit form is HH:mm:ss (09:05:00).
QString timeShown(const Field &f, bool forDisplay)
{
    const Value v = f.value();
    if (v.isNull())
        return {};
    return v.toDateTime().time().toString(forDisplay ? QStringLiteral("H:mm") : QStringLiteral("HH:mm:ss"));
}

// Typed numbers far beyond any shift or price would overflow the amounts computed from them.
void bounded(DataSet &ds, int field, const char *limit)
{
    // The limit is parsed once, when the field is wired. The result is dereferenced, so the limits
    // passed below are plain digits.
    const Decimal4 max = *Decimal4::parse(QString::fromLatin1(limit));
    ds.field(field).setSetText([max](const Field &f, const QString &text) -> SetTextResult {
        const data::TextParse parsed = data::parseFieldText(f.def(), text);
        if (!parsed.value)
            return SetTextResult::refuse(parsed.error);
        const Decimal4 v = parsed.value->toDecimal();
        // The bound works both ways. With "9999", the values 9999 and -9999 pass, while 10000 and
        // -10000 are refused.
        if (v > max || -v > max)
            return SetTextResult::refuse(messages::valueTooLarge());
        return SetTextResult::accept(*parsed.value);
    });
}

// An exact match is accepted as it is. Otherwise the Chooser is asked, and a cancelled choice is
// accepted as an empty value rather than refused.
SetTextResult keyOrChoice(const Value &exact, const std::function<std::optional<QString>()> &choose)
{
    if (!exact.isNull())
        return SetTextResult::accept(exact);
    const auto chosen = choose();
    return SetTextResult::accept(chosen ? Value(*chosen) : Value());
}

} // namespace

void DM_db_jisseki::wireTextEntry()
{
    DataSet &r = CDS_JISSEKI_GENBA;

    // Each time column reads a masked time. A blank time empties the cell. Any other time is
    // placed on the record's work date through calc::onDay.
    for (int c : {J::S_JOBAN, J::S_GEBAN, J::K_JOBAN, J::K_GEBAN, J::JOBAN, J::GEBAN}) {
        r.field(c).setGetText(timeShown);
        r.field(c).setSetText([this](const Field &, const QString &text) -> SetTextResult {
            const auto typed = readMaskedTime(text);
            if (!typed)
                return SetTextResult::refuse(messages::timeInvalid());
            if (typed->blank)
                return SetTextResult::accept(Value());
            return SetTextResult::accept(Value(calc::onDay(workDate(), typed->time)));
        });
    }
    // An unreadable date is refused, never emptied: the cell keeps what it had.
    for (DataSet *ds : {&CDS_JISSEKI_GENBA, &CDS_J_TEATE, &CDS_J_BUZAI})
        ds->field(QStringLiteral("JISSEKI_DATE")).setSetText([this](const Field &, const QString &text) -> SetTextResult {
            // Blank text is the only way to empty a date.
            if (text.trimmed().isEmpty())
                return SetTextResult::accept(Value());
            const auto d = readPeriodDate(text, m_from, m_to);
            return d ? SetTextResult::accept(Value(*d)) : SetTextResult::refuse(messages::dateInvalid());
        });

    r.field(J::G_K_KUBUN_ID).setSetText([this](const Field &, const QString &text) -> SetTextResult {
        // Codes are trimmed and upper-cased before the lookup, so " ab " finds AB.
        const QString code = text.trimmed().toUpper();
        if (code.isEmpty())
            return SetTextResult::accept(Value());
        // The lookup uses the site's pay category copy, and the Chooser is given the site id
        // m_genbaId together with the typed code.
        return keyOrChoice(keyOfCode(CDS_T_G_K_KUBUN, u"G_K_KUBUN_CD", code, u"G_K_KUBUN_ID"),
                           [&] { return m_chooser->chooseGKKubun(m_genbaId, code); });
    });
    r.field(J::G_S_KUBUN_ID).setSetText([this](const Field &, const QString &text) -> SetTextResult {
        const QString code = text.trimmed().toUpper();
        if (code.isEmpty())
            return SetTextResult::accept(Value());
        return keyOrChoice(keyOfCode(CDS_T_G_S_KUBUN, u"G_S_KUBUN_CD", code, u"G_S_KUBUN_ID"),
                           [&] { return m_chooser->chooseGSKubun(m_genbaId, code); });
    });
    r.field(J::SYAIN_ID).setSetText([this](const Field &, const QString &text) -> SetTextResult {
        const QString code = text.trimmed().toUpper();
        if (code.isEmpty())
            return SetTextResult::accept(Value());
        // Only guards who have not left by the program's day are taken.
        DataSet &guards = m_lookup.CDS_T_SYAIN();
        // A guard whose TAISYA is on or before today() is treated as unknown, so the Chooser is
        // asked instead.
        Value key = keyOfCode(guards, u"SYAIN_CD", code, u"SYAIN_ID");
        if (!key.isNull()) {
            const Value left = guards.lookup(u"SYAIN_ID", key, u"TAISYA");
            if (!left.isNull() && left.toDate() <= today())
                key = Value();
        }
        return keyOrChoice(key, [&] { return m_chooser->chooseSyain(code); });
    });
    // A blank remark is stored as null. Any other remark keeps its text untrimmed.
    r.field(J::BIKOU).setSetText([](const Field &, const QString &text) {
        return SetTextResult::accept(text.trimmed().isEmpty() ? Value() : Value(text));
    });

    CDS_J_TEATE.field(JT::TEATE_ID).setSetText([this](const Field &, const QString &text) -> SetTextResult {
        const QString code = text.trimmed().toUpper();
        if (code.isEmpty())
            return SetTextResult::accept(Value());
        // Work-record lines take per-day allowances only.
        DataSet &teate = m_lookup.CDS_T_TEATE();
        Value key = keyOfCode(teate, u"TEATE_CD", code, u"TEATE_ID");
        // An allowance whose KIKAN_KUBUN is not PerDayAllowance is treated as unknown and goes to
        // the Chooser.
        if (!key.isNull() && teate.lookup(u"TEATE_ID", key, u"KIKAN_KUBUN").toText() != words::PerDayAllowance)
            key = Value();
        return keyOrChoice(key, [&] { return m_chooser->chooseTeate(code); });
    });
    CDS_J_BUZAI.field(JB::BUZAI_ID).setSetText([this](const Field &, const QString &text) -> SetTextResult {
        const QString code = text.trimmed().toUpper();
        if (code.isEmpty())
            return SetTextResult::accept(Value());
        return keyOrChoice(keyOfCode(m_lookup.CDS_T_BUZAI(), u"BUZAI_CD", code, u"BUZAI_ID"),
                           [&] { return m_chooser->chooseBuzai(code); });
    });

    // Typed hours are capped at 9999. The caps for amounts, quantities and prices follow below.
    for (int c : {J::S_KYUKEI_JIKAN, J::S_KIHON_JIKAN, J::S_ZANGYO_JIKAN, J::K_KYUKEI_JIKAN_D, J::K_KYUKEI_JIKAN_N,
                  J::K_KIHON_JIKAN, J::K_ZANGYO_JIKAN, J::K_SHINYA_JIKAN, J::K_KYUJITSU_JIKAN})
        bounded(r, c, "9999");
    bounded(CDS_J_TEATE, JT::KINGAKU, "99999999");
    bounded(CDS_J_BUZAI, JB::SU, "999999");
    bounded(CDS_J_BUZAI, JB::TANKA, "99999999");
    bounded(CDS_J_BUZAI, JB::G_TANKA, "99999999");

    // Keys are shown as the codes the users know.
    const QString id = QStringLiteral("_ID");
    // Each key column shows its master's code, and shows nothing when the key is empty or not in
    // the copy.
    showCode(r, J::SYAIN_ID, &m_lookup.CDS_T_SYAIN(), QStringLiteral("SYAIN_ID"), QStringLiteral("SYAIN_CD"));
    showCode(r, J::G_S_KUBUN_ID, &CDS_T_G_S_KUBUN, QStringLiteral("G_S_KUBUN_ID"), QStringLiteral("G_S_KUBUN_CD"));
    showCode(r, J::G_K_KUBUN_ID, &CDS_T_G_K_KUBUN, QStringLiteral("G_K_KUBUN_ID"), QStringLiteral("G_K_KUBUN_CD"));
    showCode(CDS_J_TEATE, JT::TEATE_ID, &m_lookup.CDS_T_TEATE(), QStringLiteral("TEATE_ID"), QStringLiteral("TEATE_CD"));
    showCode(CDS_J_BUZAI, JB::BUZAI_ID, &m_lookup.CDS_T_BUZAI(), QStringLiteral("BUZAI_ID"), QStringLiteral("BUZAI_CD"));

    const DataSet *guards = &m_lookup.CDS_T_SYAIN();
    lookedUp(r, J::SYAIN_CD, QStringLiteral("SYAIN_ID"), guards, QStringLiteral("SYAIN_ID"), QStringLiteral("SYAIN_CD"));
    lookedUp(r, J::SYAIN_NAME, QStringLiteral("SYAIN_ID"), guards, QStringLiteral("SYAIN_ID"), QStringLiteral("SYAIN_NAME"));
    // Each tuple's prefix builds the column names, for example G_S_KUBUN gives G_S_KUBUN_ID,
    // G_S_KUBUN_CD and G_S_KUBUN_NAME.
    for (const auto &[code, name, key, source] :
         {std::tuple{J::G_S_KUBUN_CD, J::G_S_KUBUN_NAME, QStringLiteral("G_S_KUBUN"), &CDS_T_G_S_KUBUN},
          std::tuple{J::G_K_KUBUN_CD, J::G_K_KUBUN_NAME, QStringLiteral("G_K_KUBUN"), &CDS_T_G_K_KUBUN}}) {
        lookedUp(r, code, key + id, source, key + id, key + QStringLiteral("_CD"));
        lookedUp(r, name, key + id, source, key + id, key + QStringLiteral("_NAME"));
    }
    const DataSet *teate = &m_lookup.CDS_T_TEATE();
    // CHINGIN_KUBUN is shown on each allowance line next to its code and name.
    for (const auto &[field, column] : {std::pair{JT::TEATE_CD, QStringLiteral("TEATE_CD")},
                                        std::pair{JT::TEATE_NAME, QStringLiteral("TEATE_NAME")},
                                        std::pair{JT::CHINGIN_KUBUN, QStringLiteral("CHINGIN_KUBUN")}})
        lookedUp(CDS_J_TEATE, field, QStringLiteral("TEATE_ID"), teate, QStringLiteral("TEATE_ID"), column);
    const DataSet *buzai = &m_lookup.CDS_T_BUZAI();
    lookedUp(CDS_J_BUZAI, JB::BUZAI_CD, QStringLiteral("BUZAI_ID"), buzai, QStringLiteral("BUZAI_ID"), QStringLiteral("BUZAI_CD"));
    lookedUp(CDS_J_BUZAI, JB::BUZAI_NAME, QStringLiteral("BUZAI_ID"), buzai, QStringLiteral("BUZAI_ID"), QStringLiteral("BUZAI_NAME"));
}

} // namespace tamarack::work_records
