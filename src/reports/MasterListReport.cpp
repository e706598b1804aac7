/*
 * Fills a loaded report template with one of six lists, writing one dataset row per template row.
 * Each list has a fixed table of columns (template tag, dataset field, how to write the value) and
 * a caption that names both the document and its layout sheet. MasterListFiller keeps the open
 * page's next row between calls, so chunks of rows continue the same page. The constructor sets up
 * the first page, addRows writes rows and breaks pages, and finish closes the last page.
 * fillMasterList and buildMasterList run that sequence for a single dataset.
 */
#include "MasterListReport.h"

#include "ReportError.h"

#include "data/dataset/DataSet.h"

#include <QStringList>
#include <QVector>

namespace tamarack::reports {

namespace {

// Decides which Value conversion feeds the cell and whether a null leaves it empty.
enum class As { Text, Date, DateTime, Number, Address };

struct Column {
    // The template cell name the column is written under.
    QString tag;
    QString field; // for As::Address the field prefix "ADDRESS"
    As as = As::Text;
};

// The order of each table is the order in which fields are resolved and cells written. A field
// missing from the data for any entry stops the whole list. EmployeeAddresses is not returned
// inside the switch and falls through to the address columns.
const QVector<Column> &columnsOf(MasterList list)
{
    static const QVector<Column> customers{
        {QStringLiteral("**CUST_CD"), QStringLiteral("CUST_CD")},
        {QStringLiteral("**CUST_NAME"), QStringLiteral("CUST_NAME")},
        {QStringLiteral("**YUBIN"), QStringLiteral("YUBIN")},
        {QStringLiteral("**ADDRESS"), QStringLiteral("ADDRESS"), As::Address},
        {QStringLiteral("**TEL"), QStringLiteral("TEL")},
        {QStringLiteral("**FAX"), QStringLiteral("FAX")},
        {QStringLiteral("**SHIMEBI"), QStringLiteral("SHIMEBI")},
        {QStringLiteral("**BIKOU"), QStringLiteral("BIKOU")},
    };
    static const QVector<Column> sites{
        {QStringLiteral("**GENBA_CD"), QStringLiteral("GENBA_CD")},
        {QStringLiteral("**GENBA_NAME"), QStringLiteral("GENBA_NAME")},
        {QStringLiteral("**CUST_NAME"), QStringLiteral("CUST_NAME")},
        {QStringLiteral("**TOKUTEI_FLG"), QStringLiteral("TOKUTEI_FLG")},
        {QStringLiteral("**S_DATE"), QStringLiteral("START_DATE"), As::Date},
        {QStringLiteral("**E_DATE"), QStringLiteral("END_DATE"), As::Date},
        {QStringLiteral("**G_KUBUN_NAME"), QStringLiteral("G_KUBUN_NAME")},
        {QStringLiteral("**END_FLG"), QStringLiteral("END_FLG")},
        {QStringLiteral("**BIKOU"), QStringLiteral("BIKOU")},
    };
    static const QVector<Column> employees{
        {QStringLiteral("**SYAIN_CD"), QStringLiteral("SYAIN_CD")},
        {QStringLiteral("**SYAIN_NAME"), QStringLiteral("SYAIN_NAME")},
        {QStringLiteral("**MINARAI_FLG"), QStringLiteral("MINARAI_FLG")},
        {QStringLiteral("**BIRTH"), QStringLiteral("BIRTH"), As::Date},
        {QStringLiteral("**AGE"), QStringLiteral("AGE"), As::Number},
        {QStringLiteral("**SEX"), QStringLiteral("SEX")},
        {QStringLiteral("**KOYO_KUBUN"), QStringLiteral("KOYO_KUBUN")},
        {QStringLiteral("**KIHON_HOU"), QStringLiteral("KIHON_HOU")},
        {QStringLiteral("**SHIKYU_KUBUN"), QStringLiteral("SHIKYU_KUBUN")},
        {QStringLiteral("**GEKKYU"), QStringLiteral("GEKKYU"), As::Number},
        {QStringLiteral("**NIKKYU"), QStringLiteral("NIKKYU"), As::Number},
        {QStringLiteral("**JIKYU"), QStringLiteral("JIKYU"), As::Number},
        {QStringLiteral("**NYUSYA"), QStringLiteral("NYUSYA"), As::Date},
        {QStringLiteral("**TAISYA"), QStringLiteral("TAISYA"), As::Date},
        {QStringLiteral("**KINZOKU"), QStringLiteral("KINZOKU")},
    };
    static const QVector<Column> addresses{
        {QStringLiteral("**SYAIN_CD"), QStringLiteral("SYAIN_CD")},
        {QStringLiteral("**SYAIN_NAME"), QStringLiteral("SYAIN_NAME")},
        {QStringLiteral("**NYUSYA"), QStringLiteral("NYUSYA"), As::Date},
        {QStringLiteral("**TAISYA"), QStringLiteral("TAISYA"), As::Date},
        {QStringLiteral("**YUBIN"), QStringLiteral("YUBIN")},
        {QStringLiteral("**ADDRESS"), QStringLiteral("ADDRESS"), As::Address},
        {QStringLiteral("**TEL1"), QStringLiteral("TEL1")},
        {QStringLiteral("**TEL2"), QStringLiteral("TEL2")},
    };
    static const QVector<Column> archive{
        {QStringLiteral("**DOC_KIND"), QStringLiteral("DOC_KIND")},
        {QStringLiteral("**DOC_DATE"), QStringLiteral("DOC_DATE"), As::Date},
        {QStringLiteral("**DOC_NO"), QStringLiteral("DOC_NO")},
        {QStringLiteral("**VERSION_NO"), QStringLiteral("VERSION_NO"), As::Number},
        {QStringLiteral("**PARTY_CD"), QStringLiteral("PARTY_CD")},
        {QStringLiteral("**PARTY_NAME"), QStringLiteral("PARTY_NAME")},
        {QStringLiteral("**PERIOD_Y"), QStringLiteral("PERIOD_Y"), As::Number},
        {QStringLiteral("**PERIOD_M"), QStringLiteral("PERIOD_M"), As::Number},
        {QStringLiteral("**AMOUNT"), QStringLiteral("AMOUNT"), As::Number},
        {QStringLiteral("**TAXABLE"), QStringLiteral("TAXABLE"), As::Number},
        {QStringLiteral("**TAX"), QStringLiteral("TAX"), As::Number},
        {QStringLiteral("**NONTAXABLE"), QStringLiteral("NONTAXABLE"), As::Number},
        {QStringLiteral("**ISSUED_AT"), QStringLiteral("ISSUED_AT"), As::DateTime},
        {QStringLiteral("**ISSUED_BY"), QStringLiteral("ISSUED_BY")},
    };
    static const QVector<Column> history{
        {QStringLiteral("**SOUSA_AT"), QStringLiteral("SOUSA_AT"), As::DateTime},
        {QStringLiteral("**DOC_KIND"), QStringLiteral("DOC_KIND")},
        {QStringLiteral("**DOC_NO"), QStringLiteral("DOC_NO")},
        {QStringLiteral("**SOUSA"), QStringLiteral("SOUSA")},
        {QStringLiteral("**RIYU"), QStringLiteral("RIYU")},
        {QStringLiteral("**USER_NAME"), QStringLiteral("USER_NAME")},
    };
    switch (list) {
    case MasterList::Customers: return customers;
    case MasterList::Sites: return sites;
    case MasterList::Employees: return employees;
    case MasterList::ArchiveDocuments: return archive;
    case MasterList::ArchiveHistory: return history;
    case MasterList::EmployeeAddresses: break;
    }
    return addresses;
}

// Only the site list has headings that depend on the company's word for a site. A word W gives the
// title W followed by 一覧表 and a name heading W followed by 名. It is called again on every page
// because every page gets its layout sheet anew.
void writeHeadings(ReportDocument &doc, MasterList list, const QString &siteWord)
{
    if (list != MasterList::Sites)
        return;
    doc.cell(QStringLiteral("**TITLE")).setValue(siteWord + QStringLiteral("一覧表"));
    doc.cell(QStringLiteral("**GENBA_TITLE")).setValue(siteWord + QStringLiteral("名"));
}

} // namespace

// Employees and their addresses share one template file but use different layout sheets through
// their captions; the two archive lists share one file the same way.
const MasterListKind &masterListKind(MasterList list)
{
    static const MasterListKind customers{QStringLiteral("契約先一覧表"), QStringLiteral("custmor.xlsx")};
    static const MasterListKind sites{QStringLiteral("業務一覧表"), QStringLiteral("genba.xlsx")};
    static const MasterListKind employees{QStringLiteral("隊員一覧表"), QStringLiteral("syain.xlsx")};
    static const MasterListKind addresses{QStringLiteral("隊員住所録"), QStringLiteral("syain.xlsx")};
    static const MasterListKind archive{QStringLiteral("電子帳簿一覧表"), QStringLiteral("denshi_chobo.xlsx")};
    static const MasterListKind history{QStringLiteral("電子帳簿履歴"), QStringLiteral("denshi_chobo.xlsx")};
    switch (list) {
    case MasterList::Customers: return customers;
    case MasterList::Sites: return sites;
    case MasterList::Employees: return employees;
    case MasterList::ArchiveDocuments: return archive;
    case MasterList::ArchiveHistory: return history;
    case MasterList::EmployeeAddresses: break;
    }
    return addresses;
}

MasterListFiller::MasterListFiller(ReportDocument &doc, MasterList list, const QString &siteWord)
    : m_doc(doc), m_list(list), m_siteWord(siteWord)
{
    // The first page is prepared here, so the first row added lands on it without a page break.
    m_doc.useLayoutSheet(masterListKind(m_list).caption);
    writeHeadings(m_doc, m_list, m_siteWord);
}

void MasterListFiller::addRows(data::DataSet &rows)
{
    const QString &sheet = masterListKind(m_list).caption;
    const QVector<Column> &columns = columnsOf(m_list);
    // Field indexes are looked up once per dataset, not per row, and a missing field throws before
    // any cell of this chunk is written. For the address column only ADDRESS1 is checked; ADDRESS2
    // to ADDRESS5 are read by name on each row.
    QVector<int> fields;
    for (const Column &c : columns) {
        const int index = c.as == As::Address ? rows.fieldIndex(QStringLiteral("ADDRESS1")) : rows.fieldIndex(c.field);
        if (index < 0)
            throw ReportError(QStringLiteral("帳票の項目 %1 がデータにありません。").arg(c.as == As::Address ? QStringLiteral("ADDRESS1") : c.field));
        fields.append(index);
    }
    static const QStringList addressFields{QStringLiteral("ADDRESS1"), QStringLiteral("ADDRESS2"), QStringLiteral("ADDRESS3"),
                                           QStringLiteral("ADDRESS4"), QStringLiteral("ADDRESS5")};

    const int count = rows.recordCount();
    for (int i = 0; i < count; ++i) {
        // A page holds rows 0 to 37, and the break happens only when a 39th row arrives, so
        // exactly 38 rows fill one page without opening another. m_row survives between addRows
        // calls, so a later chunk continues the current page.
        if (m_row > kListLastRow) {
            m_doc.newPage();
            m_doc.useLayoutSheet(sheet);
            writeHeadings(m_doc, m_list, m_siteWord);
            m_row = 0;
        }
        // rowAt reads the row without moving the dataset's cursor.
        const data::RowRef record = rows.rowAt(i);
        for (int c = 0; c < columns.size(); ++c) {
            const Column &col = columns[c];
            ReportCell cell = m_doc.cell(col.tag, 0, m_row);
            if (col.as == As::Address) {
                QString address;
                // The five address parts are joined with nothing between them: parts "A" and "B"
                // give "AB".
                for (const QString &f : addressFields)
                    address += record.value(f).toText();
                cell.setValue(address);
                // The address cell is complete at this point; the typed switch below handles
                // single fields.
                continue;
            }
            const Value v = record.field(fields[c]).value();
            switch (col.as) {
            case As::Text: cell.setValue(v.toText()); break;
            case As::Date:
                if (!v.isNull()) // an empty date leaves its cell empty
                    cell.setValue(v.toDate());
                break;
            case As::DateTime:
                if (!v.isNull())
                    cell.setValue(v.toDateTime());
                break;
            // Numbers go in as decimals; a null number is not skipped the way dates are.
            case As::Number: cell.setValue(v.toDecimal()); break;
            case As::Address: break;
            }
        }
        ++m_row;
    }
}

void MasterListFiller::finish()
{
    // Closes the page that addRows left open. The constructor has already prepared a page, so
    // finish after no rows still closes it.
    m_doc.newPage();
}

void fillMasterList(ReportDocument &doc, MasterList list, data::DataSet &rows, const QString &siteWord)
{
    // The one-shot path uses the same filler, so it lays out pages exactly like the chunked path.
    MasterListFiller filler(doc, list, siteWord);
    filler.addRows(rows);
    filler.finish();
}

ReportDocument buildMasterList(MasterList list, data::DataSet &rows, const QString &siteWord)
{
    ReportDocument doc;
    // The template file comes from the list kind; a ReportError from a missing field passes on to
    // the caller.
    doc.loadTemplate(reportTemplatePath(masterListKind(list).templateFile));
    fillMasterList(doc, list, rows, siteWord);
    return doc;
}

} // namespace tamarack::reports
