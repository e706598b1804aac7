#pragma once

#include "ReportDocument.h"

#include <QString>

namespace tamarack::data { class DataSet; }

namespace tamarack::reports {

// The master lists and the lists of kept documents (電子帳簿) and their history. Each is
// printed from the rows a list window shows (its filter and order), one row per template
// row, 38 rows (0 to 37) to a page.
enum class MasterList { Customers, Sites, Employees, EmployeeAddresses, ArchiveDocuments, ArchiveHistory };

struct MasterListKind {
    QString caption;      // document caption, also the layout sheet: "契約先一覧表"
    QString templateFile; // in the print folder: "custmor.xlsx"
};
const MasterListKind &masterListKind(MasterList list);

inline constexpr int kListLastRow = 37;

// Loads the list's template and fills one page per 38 visible rows of `rows` (the
// dataset's cursor is not moved). `siteWord` is the company's word for a site, used by
// the site list's headings. Throws ReportError.
//
// Columns read: customers CUST_CD, CUST_NAME, YUBIN, ADDRESS1..5, TEL, FAX, SHIMEBI,
// BIKOU; sites GENBA_CD, GENBA_NAME, CUST_NAME, TOKUTEI_FLG, START_DATE, END_DATE,
// G_KUBUN_NAME, END_FLG, BIKOU; employees SYAIN_CD, SYAIN_NAME, MINARAI_FLG, BIRTH, AGE,
// SEX, KOYO_KUBUN, KIHON_HOU, SHIKYU_KUBUN, GEKKYU, NIKKYU, JIKYU, NYUSYA, TAISYA,
// KINZOKU; addresses SYAIN_CD, SYAIN_NAME, NYUSYA, TAISYA, YUBIN, ADDRESS1..5, TEL1, TEL2;
// kept documents DOC_KIND, DOC_DATE, DOC_NO, VERSION_NO, PARTY_CD, PARTY_NAME, PERIOD_Y,
// PERIOD_M, AMOUNT, TAXABLE, TAX, NONTAXABLE, ISSUED_AT, ISSUED_BY; their history SOUSA_AT,
// DOC_KIND, DOC_NO, SOUSA, RIYU, USER_NAME.
ReportDocument buildMasterList(MasterList list, data::DataSet &rows, const QString &siteWord = {});

// Fills into a document whose template is already loaded (several lists in one preview).
void fillMasterList(ReportDocument &doc, MasterList list, data::DataSet &rows, const QString &siteWord = {});

// The same with the rows given in chunks, each dataset printed after the ones before, so that a list of
// any length holds one chunk of rows at a time: construct, addRows for each chunk, finish.
class MasterListFiller {
public:
    MasterListFiller(ReportDocument &doc, MasterList list, const QString &siteWord = {});
    void addRows(data::DataSet &rows);
    void finish(); // closes the last page

private:
    ReportDocument &m_doc;
    MasterList m_list;
    QString m_siteWord;
    int m_row = 0; // the next row on the open page
};

} // namespace tamarack::reports
