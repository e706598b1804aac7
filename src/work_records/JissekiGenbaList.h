#pragma once

#include "data/Provider.h"
#include "data/dataset/DataSet.h"

#include <QDate>
#include <QString>

namespace tamarack::db { class Connection; }
namespace tamarack::data { class DM_db_lookup; }

namespace tamarack::work_records {

// Conditions of the site list beyond the period: each is applied only when set.
struct SiteListConditions {
    enum class Mode { Is, IsNot };
    struct Code {
        bool on = false;
        Mode mode = Mode::Is;
        QString code; // empty: "has none" / "has one"
    };
    Code customer;         // 契約先 by CUST_CD
    Code site;             // 業務 by GENBA_CD
    bool kubunOn = false;  // 業務区分 by G_KUBUN_NAME
    Mode kubunMode = Mode::Is;
    QString kubunName;
    bool shimebiOn = false; // 締め日
    QString shimebi;
    QString kanaTab;        // "全" or empty: every site; "あ" … "わ": the tab's reading group
};

enum class SiteListView { UnderContract, WithRecords }; // "契約期間中", "実績"

// The site list of the work records: per site the number of records in a period and
// their billed and paid totals, and in the default view the sites under contract that
// have none yet; and the removal of one site's records of a period.
class JissekiGenbaList {
public:
    // Reads the list's columns from the database (throws db::DbError).
    JissekiGenbaList(db::Connection &business, data::DM_db_lookup &lookup);

    data::DataSet CDS_Q_JISSEKI_GENBA{QStringLiteral("CDS_Q_JISSEKI_GENBA")};

    // Refills the list; ordered by key ("登録順") or by code. Throws db::DbError.
    void open(QDate from, QDate to, SiteListView view, const SiteListConditions &conditions, bool byKey);
    void close() { CDS_Q_JISSEKI_GENBA.close(); }

    // The site's allowance lines, material lines and records dated within [from, to], in one
    // transaction; false (nothing deleted) when it fails or another transaction is open.
    bool JISSEKI_GENBA_DELETE(const QString &genbaId, QDate from, QDate to, QString *error = nullptr);

    // "(G. GENBA_NAME_KANA LIKE :KANA0 OR …)" prefixes of a reading tab; empty for "全".
    static QStringList kanaPrefixes(const QString &tab);

private:
    QString conditionSql(const SiteListConditions &c, data::Params &params);
    static QString listSql(SiteListView view, const QString &where, bool byKey);
    void defineFields();

    db::Connection &m_db;
    data::DM_db_lookup &m_lookup;
};

} // namespace tamarack::work_records
