#pragma once

#include "reports/ReportDocument.h"

#include <QDate>
#include <QString>
#include <QVector>
#include <functional>

namespace tamarack::data { class DataSet; }

namespace tamarack::work_records {

namespace sheet { enum class Side; }

// A printed sheet of work records: which template and layout sheet it fills and how many
// records a page holds, each taking `rowsPerRecord` template rows.
struct JissekiSheetKind {
    QString kind;         // the document kind the caller sets
    QString templateFile; // in the print folder
    QString caption;      // also the layout sheet's name
    int perPage;          // records per page
    int rowsPerRecord;
};

namespace sheet_kinds {
inline const QString SiteList = QStringLiteral("実績一覧表");
inline const QString Entry = QStringLiteral("実績入力明細表");
inline const QString EntryBilling = QStringLiteral("実績入力明細表・請求");
inline const QString EntryPay = QStringLiteral("実績入力明細表・給与");
} // namespace sheet_kinds

// Fills the work-record sheets; never shown. The caller sets the document kind, runs the
// matching action and hands the document to the preview:
//
//   TF_ap_jisseki ap;
//   ap.setKind(sheet_kinds::SiteList);
//   ap.A_JISSEKI_GENBA(list, from, to, siteWord);
//   showPreview(ap.A_AFTER_SYORI(), ap.kind().caption, …);
//
// Sources are read in their current order from row 0 on; the cursors do not move. Every
// fault (template, sheet, tag, a source without a column) throws reports::ReportError.
class TF_ap_jisseki {
public:
    static const QVector<JissekiSheetKind> &kinds();

    void setKind(const QString &kind);
    const JissekiSheetKind &kind() const { return m_kind; }

    // Loads the kind's template; the actions run it when the caller has not.
    void A_PRE_SYORI();
    // The site list (CDS_Q_JISSEKI_GENBA) of a period; `siteWord` is the company's word for a site.
    void A_JISSEKI_GENBA(data::DataSet &list, QDate from, QDate to, const QString &siteWord);
    // The entry sheets of a site's records (CDS_JISSEKI_GENBA) with the site row (CDS_M_GENBA):
    // both sides, the billing side, the pay side.
    void A_JISSEKI_GENBA_MEISAI(data::DataSet &records, data::DataSet &site);
    void A_JISSEKI_GENBA_MEISAI_SEIKYU(data::DataSet &records, data::DataSet &site);
    void A_JISSEKI_GENBA_MEISAI_KYUYO(data::DataSet &records, data::DataSet &site);
    // The filled document, for the preview.
    reports::ReportDocument A_AFTER_SYORI();

private:
    using WriteSlot = std::function<void(int rowOffset)>;
    // The frame of every sheet: pages of perPage slots, the header on each page, the
    // rows, then the totals in the next slot (on a new page when the last one is full).
    void fillPages(int rows, const std::function<void()> &header, const std::function<void(int row, int rowOffset)> &writeRow,
                   const WriteSlot &totals);
    void fillEntrySheet(sheet::Side side, data::DataSet &records, data::DataSet &site);

    JissekiSheetKind m_kind;
    reports::ReportDocument m_doc;
    bool m_loaded = false;
};

} // namespace tamarack::work_records
