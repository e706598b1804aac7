// The invoice list: one row per listed invoice, 38 to a page, the total a row below.
#include "Fap_seikyu.h"

#include "billing/BillingWords.h"
#include "data/DMdb_lookup.h"
#include "data/dataset/DataSet.h"

namespace tamarack::billing {

using reports::HAlign;
using namespace Qt::StringLiterals;

namespace {

// The last body row index of a list page: rows 0 to 37, which gives 38 invoices a page.
constexpr int kListLastRow = 37;

// "\r\n" is replaced first so that it becomes one space, not two.
QString oneLine(QString text)
{
    return text.replace(u"\r\n"_s, u" "_s).replace(u'\n', u' ').replace(u'\r', u' ');
}

} // namespace

// ---- the invoice list

void TF_ap_seikyu::A_SEIKYU(data::DataSet &list, int year, int month)
{
    A_PRE_SYORI();
    // The billing month in the title reads "%1年%2月分" and is written again on each page.
    const QString title = QStringLiteral("%1年%2月分").arg(year).arg(month);
    auto beginPage = [&] {
        m_doc.useLayoutSheet(caption());
        m_doc.cell(u"**DATE"_s).setValue(title);
    };
    beginPage();
    int k = 0;
    auto nextRow = [&] {
        // Called before each row, so a page is begun only when a row needs it.
        if (k > kListLastRow) {
            beginPage();
            k = 0;
        }
    };
    for (int i = 0; i < list.recordCount(); ++i) {
        nextRow();
        const data::RowRef r = list.rowAt(i);
        auto date = [&](const char16_t *tag, const char16_t *field) {
            const Value v = r.value(QStringView(field));
            if (!v.isNull())
                m_doc.cell(QString::fromUtf16(tag), 0, k).setValue(v.toDate());
        };
        date(u"**SEIKYU_DATE", u"SEIKYU_DATE");
        m_doc.cell(u"**SEIKYU_NO"_s, 0, k).setValue(r.value(u"SEIKYU_NO").toText());
        m_doc.cell(u"**CUST_NAME"_s, 0, k).setValue(r.value(u"CUST_NAME").toText());
        m_doc.cell(u"**SEIKYUSAKI"_s, 0, k).setValue(oneLine(r.value(u"SEIKYUSAKI").toText()));
        m_doc.cell(u"**SEIKYU_TANTO"_s, 0, k).setValue(r.value(u"SEIKYU_TANTO").toText());
        date(u"**S_DATE", u"S_DATE");
        date(u"**E_DATE", u"E_DATE");
        m_doc.cell(u"**S_GOKEI"_s, 0, k).setValue(r.value(u"S_GOKEI").toDecimal());
        m_doc.cell(u"**BIKOU2"_s, 0, k).setValue(oneLine(r.value(u"BIKOU2").toText()));
        ++k;
    }
    // Leaves one blank row before the total. With 36 invoices the total lands on row 37. With 37
    // or 38 invoices k passes 37, so the total starts a new page at row 0.
    ++k; // one row apart from the total
    nextRow();
    m_doc.cell(u"**SEIKYUSAKI"_s, 0, k).setValue(u"合　　　計"_s).setAlignment(HAlign::Center);
    // The total is the sum over all rows of `list`, not just the last page.
    m_doc.cell(u"**S_GOKEI"_s, 0, k).setValue(list.sum(u"S_GOKEI"));
    m_doc.newPage();
}

} // namespace tamarack::billing
