#pragma once

#include "reports/ReportDocument.h"

#include <QDate>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

namespace tamarack::data { class DataSet; class DM_db_lookup; }

namespace tamarack::billing {

class DM_db_seikyu;

enum class InvoiceDocument { List, Invoice }; // "請求一覧表", "請求書"

// Items done and in all; false asks the batch to stop.
using InvoicePrintProgress = std::function<bool(int done, int total)>;

// Fills the invoice documents into a ReportDocument: the invoice list, one invoice (the one
// the billing module holds open) or the invoices chosen for batch printing. Never shown:
// the windows put the document in the preview, the command line writes it to files. Every
// fault of the template throws reports::ReportError; database faults db::DbError.
class TF_ap_seikyu {
public:
    TF_ap_seikyu(DM_db_seikyu &dm, data::DM_db_lookup &lookup, InvoiceDocument kind);

    reports::ReportDocument &document() { return m_doc; }
    // The document's caption, also the list's layout sheet: "請求一覧表" or "請求書".
    QString caption() const;
    // "seikyu.xlsx", "seikyusyo.xlsx" or "seikyusyo_hi.xlsx" (an invoice with a non-taxable part).
    QString templateFile(bool nonTaxable) const;

    // Loads the template: the list's, or the invoice template by `nonTaxable`, which
    // defaults to whether the open invoice has a non-taxable subtotal.
    void A_PRE_SYORI(std::optional<bool> nonTaxable = std::nullopt);
    // The invoice list of the rows of `list` (invoice list columns), billing month in the title.
    void A_SEIKYU(data::DataSet &list, int year, int month);
    // The open invoice: summary and/or detail pages as its S_PRINT_PAGE says.
    void A_SEIKYUSYO();
    // Every row of `selection` whose CHOICE is "●", opened and printed in turn into one
    // document. Returns false when `progress` stopped it (the pages so far stay). An invoice
    // `takenElsewhere` takes (an issued one whose kept file the caller puts in) is not printed.
    bool A_SEIKYUSYO_IKKATSU(data::DataSet &selection, const InvoicePrintProgress &progress = {},
                             const std::function<bool(const QString &seikyuId)> &takenElsewhere = {});
    // Prints the open invoice into the document as loaded (several invoices in one document).
    void printOpenInvoice();

    // The day an unset issue date takes its era from (tests pin it).
    void setToday(QDate today) { m_today = today; }

private:
    struct WorkRow { // a row of the unit-price work list CDS_M_PRINT_TMP
        QString S_KUBUN_NAME, TYUSHI_FLG, BUZAI_ID, BUZAI_NAME, TANI;
        Decimal4 SU, TANKA, KINGAKU;
    };

    void writeHeader();
    void writeGrandTotal();
    void summaryPages();
    void beginSummaryPage();
    void summaryRow(int &row, int capacity, const std::function<void(int row)> &write);
    void unitPriceRows(int &row, int capacity);
    void summaryTotals();
    void detailPages(bool detailOnly);
    void beginDetailPage(bool detailOnly, bool first);
    QString itemText(int firstSetting, int settings, const QString &lineBikou, const QString &tyushi,
                     const QString &kubun) const;
    Value company(const char16_t *column) const;
    QString summaryFormat() const;
    QString detailFormat() const;
    void optionalText(const QString &tag, const QString &text, int row = 0);

    DM_db_seikyu &m_dm;
    data::DM_db_lookup &m_lookup;
    InvoiceDocument m_kind;
    reports::ReportDocument m_doc;
    QDate m_today = QDate::currentDate();
    int m_pageNo = 1;
    std::vector<WorkRow> m_printTmp;
};

} // namespace tamarack::billing
