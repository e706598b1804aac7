/*
 * Provides the billing test data and a fixture that builds a business database around it.
 * billingFixtureSql holds customers, sites, rates, materials and work records as SQL; the
 * BillingFixture constructor creates the database (a temporary embedded one unless parameters are
 * given), runs each statement, then reload builds the lookup copies and the DM_db_seikyu on top of
 * them. Tests then call batch, usually with july(), and read results back through stored, rows and
 * count, which render values as comparable strings via text. Because the module is built on the
 * lookup, reload and the destructor always release dm before the lookup.
 */
#pragma once

#include "billing/DMdb_seikyu.h"
#include "billing/InvoiceBatch.h"
#include "data/DMdb_lookup.h"
#include "data/Schema.h"
#include "db/Statement.h"
#include "support/RecordingMessages.h"
#include "support/TempDatabase.h"

#include <QtTest>
#include <memory>
#include <optional>

namespace tamarack::test {

// Formats n as a ten-digit zero-padded ID like those in the fixture SQL: key(4) gives
// "0000000004", key(41) gives "0000000041".
inline QString key(int n)
{
    return QStringLiteral("%1").arg(n, 10, 10, QLatin1Char('0'));
}

// Tax added on top at 10 %. Customers closing on the 20th (July 2013 runs 2013/06/21 to
// 2013/07/20) unless said otherwise:
//   001 東和不動産 (rounding from the test), sites:
//     東和ビル: 07/01 three guards 8-17 "日勤" at 15,000 and a fourth 8-18 with 1 h overtime
//       (15,000 + 1,875.5); 07/02 a cancelled shift 8-17 billed 7,500; 07/03 a record without
//       category billed 9,999 (no line); 07/25 outside the period. A monthly material
//       4,996 (cost 3,000) and, booked on 07/01, 3 non-taxable pieces at 333.5 (cost 200).
//     東和倉庫: 07/05 one guard on a monthly contract of 300,000 whose category name is
//       20 characters long.
//   002 北陸商事: no work records.   003 南洋物産: closes at month end, one record.
//   004 西部建設: 07/10 one guard 8-17 at 12,000 on its site 西部現場.
// The totals of 001 by hand, "四捨五入": 東和ビル man-days 45,000 + 16,876 + 7,500 = 69,376
// (5 guards), materials 4,996 + 1,001 = 5,997 (1,001 non-taxable); 東和倉庫 300,000.
// Subtotal 375,373, taxable 374,372, tax 37,437.2 → 37,437, billed 412,810.
inline const char *billingFixtureSql()
{
    // Each statement ends in a semicolon followed by a newline, the separator both loaders split
    // on. Only customers closing on the 20th are picked up by july(): 003 closes at month end, 002
    // has no records, and record 0000000017 on 07/25 falls after the period's end on 07/20.
    return R"SQL(
UPDATE T_KAISYA SET TAX_KUBUN = '税抜き', TAX_RITSU = 10, S_TAX_RITSU = 'あり', GENBA_NAME = '業務';
INSERT INTO T_CUSTMOR (CUST_ID, CUST_CD, CUST_NAME, SHIMEBI, HASU_SYORI, TAX_OUT, SEIKYUSAKI, TANTO, SEIKYU_BIKOU, S_PRINT_PAGE) VALUES ('0000000001', '001', '東和不動産', '20', '四捨五入', '税込み合計', '東和不動産株式会社　御中', '山田', '毎度ありがとうございます。', '合計・明細');
INSERT INTO T_CUSTMOR (CUST_ID, CUST_CD, CUST_NAME, SHIMEBI, HASU_SYORI, TAX_OUT) VALUES ('0000000002', '002', '北陸商事', '20', '四捨五入', '税込み合計');
INSERT INTO T_CUSTMOR (CUST_ID, CUST_CD, CUST_NAME, SHIMEBI, HASU_SYORI, TAX_OUT) VALUES ('0000000003', '003', '南洋物産', '末日', '四捨五入', '税込み合計');
INSERT INTO T_CUSTMOR (CUST_ID, CUST_CD, CUST_NAME, SHIMEBI, HASU_SYORI, TAX_OUT) VALUES ('0000000004', '004', '西部建設', '20', '切捨て', '税抜き合計');
INSERT INTO T_GENBA (GENBA_ID, GENBA_CD, GENBA_NAME, GENBA_WORK, CUST_ID) VALUES ('0000000001', '001', '東和ビル', '施設警備', '0000000001');
INSERT INTO T_GENBA (GENBA_ID, GENBA_CD, GENBA_NAME, CUST_ID) VALUES ('0000000002', '002', '東和倉庫', '0000000001');
INSERT INTO T_GENBA (GENBA_ID, GENBA_CD, GENBA_NAME, CUST_ID) VALUES ('0000000003', '003', '南洋倉庫', '0000000003');
INSERT INTO T_GENBA (GENBA_ID, GENBA_CD, GENBA_NAME, CUST_ID) VALUES ('0000000004', '004', '西部現場', '0000000004');
INSERT INTO T_G_S_KUBUN (G_S_KUBUN_ID, GENBA_ID, G_S_KUBUN_CD, G_S_KUBUN_NAME, TANKA, TANI) VALUES ('0000000001', '0000000001', '01', '日勤', 15000, '円/日');
INSERT INTO T_G_S_KUBUN (G_S_KUBUN_ID, GENBA_ID, G_S_KUBUN_CD, G_S_KUBUN_NAME, TANKA, TANI) VALUES ('0000000002', '0000000002', '01', '常駐警備月極契約（平日日勤・土日祝夜間）', 300000, '円/月');
INSERT INTO T_G_S_KUBUN (G_S_KUBUN_ID, GENBA_ID, G_S_KUBUN_CD, G_S_KUBUN_NAME, TANKA, TANI) VALUES ('0000000003', '0000000003', '01', '日勤', 10000, '円/日');
INSERT INTO T_G_S_KUBUN (G_S_KUBUN_ID, GENBA_ID, G_S_KUBUN_CD, G_S_KUBUN_NAME, TANKA, TANI) VALUES ('0000000004', '0000000004', '01', '日勤', 12000, '円/日');
INSERT INTO T_BUZAI (BUZAI_ID, BUZAI_CD, BUZAI_NAME, KAZEI_KUBUN, TANKA, G_TANKA, TANI) VALUES ('0000000001', '01', '無線機', NULL, 5000, 3000, '台');
INSERT INTO T_BUZAI (BUZAI_ID, BUZAI_CD, BUZAI_NAME, KAZEI_KUBUN, TANKA, G_TANKA, TANI) VALUES ('0000000002', '02', '収入印紙', '非課税', 400, 200, '枚');
INSERT INTO T_G_BUZAI_TSUKI (G_BUZAI_TSUKI_ID, GENBA_ID, BUZAI_ID, SU, TANKA, G_TANKA, TANI) VALUES ('0000000001', '0000000001', '0000000001', 1, 4996, 3000, '台');
INSERT INTO T_JISSEKI (JISSEKI_ID, JISSEKI_DATE, SYAIN_ID, CUST_ID, GENBA_ID, G_S_KUBUN_ID, S_JOBAN, S_GEBAN, S_TANKA, S_TANKA_GAI, S_TANI, S_KYUKEI_JIKAN, S_KIHON_JIKAN, S_KIHON_KIN) VALUES ('0000000011', '2013-07-01', '0000000001', '0000000001', '0000000001', '0000000001', '2013-07-01 08:00', '2013-07-01 17:00', 15000, 1875.5, '円/日', 1, 8, 15000);
INSERT INTO T_JISSEKI (JISSEKI_ID, JISSEKI_DATE, SYAIN_ID, CUST_ID, GENBA_ID, G_S_KUBUN_ID, S_JOBAN, S_GEBAN, S_TANKA, S_TANKA_GAI, S_TANI, S_KYUKEI_JIKAN, S_KIHON_JIKAN, S_KIHON_KIN) VALUES ('0000000012', '2013-07-01', '0000000002', '0000000001', '0000000001', '0000000001', '2013-07-01 08:00', '2013-07-01 17:00', 15000, 1875.5, '円/日', 1, 8, 15000);
INSERT INTO T_JISSEKI (JISSEKI_ID, JISSEKI_DATE, SYAIN_ID, CUST_ID, GENBA_ID, G_S_KUBUN_ID, S_JOBAN, S_GEBAN, S_TANKA, S_TANKA_GAI, S_TANI, S_KYUKEI_JIKAN, S_KIHON_JIKAN, S_KIHON_KIN) VALUES ('0000000013', '2013-07-01', '0000000003', '0000000001', '0000000001', '0000000001', '2013-07-01 08:00', '2013-07-01 17:00', 15000, 1875.5, '円/日', 1, 8, 15000);
INSERT INTO T_JISSEKI (JISSEKI_ID, JISSEKI_DATE, SYAIN_ID, CUST_ID, GENBA_ID, G_S_KUBUN_ID, S_JOBAN, S_GEBAN, S_TANKA, S_TANKA_GAI, S_TANI, S_KYUKEI_JIKAN, S_KIHON_JIKAN, S_ZANGYO_JIKAN, S_KIHON_KIN, S_ZANGYO_KIN) VALUES ('0000000014', '2013-07-01', '0000000004', '0000000001', '0000000001', '0000000001', '2013-07-01 08:00', '2013-07-01 18:00', 15000, 1875.5, '円/日', 1, 8, 1, 15000, 1875.5);
INSERT INTO T_JISSEKI (JISSEKI_ID, JISSEKI_DATE, SYAIN_ID, CUST_ID, GENBA_ID, G_S_KUBUN_ID, TYUSHI_FLG, S_JOBAN, S_GEBAN, S_TANKA, S_TANKA_GAI, S_TANI, S_KYUKEI_JIKAN, S_KIHON_JIKAN, S_KIHON_KIN) VALUES ('0000000015', '2013-07-02', '0000000001', '0000000001', '0000000001', '0000000001', '中止', '2013-07-02 08:00', '2013-07-02 17:00', 15000, 1875.5, '円/日', 1, 8, 7500);
INSERT INTO T_JISSEKI (JISSEKI_ID, JISSEKI_DATE, SYAIN_ID, CUST_ID, GENBA_ID, S_KIHON_KIN) VALUES ('0000000016', '2013-07-03', '0000000001', '0000000001', '0000000001', 9999);
INSERT INTO T_JISSEKI (JISSEKI_ID, JISSEKI_DATE, SYAIN_ID, CUST_ID, GENBA_ID, G_S_KUBUN_ID, S_JOBAN, S_GEBAN, S_TANKA, S_TANI, S_KIHON_JIKAN, S_KIHON_KIN) VALUES ('0000000017', '2013-07-25', '0000000001', '0000000001', '0000000001', '0000000001', '2013-07-25 08:00', '2013-07-25 17:00', 15000, '円/日', 8, 15000);
INSERT INTO T_JISSEKI (JISSEKI_ID, JISSEKI_DATE, SYAIN_ID, CUST_ID, GENBA_ID, G_S_KUBUN_ID, S_JOBAN, S_GEBAN, S_TANKA, S_TANI) VALUES ('0000000021', '2013-07-05', '0000000001', '0000000001', '0000000002', '0000000002', '2013-07-05 08:00', '2013-07-05 17:00', 300000, '円/月');
INSERT INTO T_JISSEKI (JISSEKI_ID, JISSEKI_DATE, SYAIN_ID, CUST_ID, GENBA_ID, G_S_KUBUN_ID, S_JOBAN, S_GEBAN, S_TANKA, S_TANI, S_KIHON_JIKAN, S_KIHON_KIN) VALUES ('0000000031', '2013-07-10', '0000000001', '0000000003', '0000000003', '0000000003', '2013-07-10 08:00', '2013-07-10 17:00', 10000, '円/日', 8, 10000);
INSERT INTO T_JISSEKI (JISSEKI_ID, JISSEKI_DATE, SYAIN_ID, CUST_ID, GENBA_ID, G_S_KUBUN_ID, S_JOBAN, S_GEBAN, S_TANKA, S_TANI, S_KIHON_JIKAN, S_KIHON_KIN) VALUES ('0000000041', '2013-07-10', '0000000002', '0000000004', '0000000004', '0000000004', '2013-07-10 08:00', '2013-07-10 17:00', 12000, '円/日', 8, 12000);
INSERT INTO T_J_BUZAI (J_BUZAI_ID, JISSEKI_ID, JISSEKI_DATE, CUST_ID, GENBA_ID, BUZAI_ID, SU, TANKA, TANI, KINGAKU, G_TANKA, G_KINGAKU) VALUES ('0000000001', '0000000011', '2013-07-01', '0000000001', '0000000001', '0000000002', 3, 333.5, '枚', 1000.5, 200, 600);
)SQL";
}

// Member order matters: tmp is declared before params, so tmp.params() is ready when params is
// initialised in the constructor; dm is built on *lookup and messages, so it is released before
// them.
class BillingFixture {
public:
    TempDatabase tmp;
    db::Connection connection;
    RecordingMessages messages;
    std::unique_ptr<data::DM_db_lookup> lookup;
    std::unique_ptr<billing::DM_db_seikyu> dm;

    db::ConnectParams params;

    // On the embedded engine in a temporary folder, or on the given database (a server's).
    explicit BillingFixture(std::optional<db::ConnectParams> where = std::nullopt) : params(where.value_or(tmp.params()))
    {
        // The schema is created before the fixture statements run and before reload opens the
        // lookup copies on it.
        createBusinessDatabase(connection, params);
        for (const QString &statement : QString::fromUtf8(billingFixtureSql()).split(u";\n"_qs, Qt::SkipEmptyParts)) {
            if (!statement.trimmed().isEmpty())
                db::exec(connection, statement.trimmed());
        }
        reload();
    }
    ~BillingFixture()
    {
        // Releases dm before the lookup it was built on, while connection and tmp still exist.
        dm.reset();
        lookup.reset();
    }
    // Fresh lookup copies and module (after the masters changed).
    void reload()
    {
        // dm goes first because it was built on the lookup about to be replaced; any reference
        // taken to the old dm or lookup is invalid after this call.
        dm.reset();
        lookup = std::make_unique<data::DM_db_lookup>(connection);
        // A lookup that fails to open ends the test run at once rather than letting later checks
        // fail on empty copies.
        if (!lookup->openAll())
            qFatal("lookup copies");
        dm = std::make_unique<billing::DM_db_seikyu>(connection, *lookup, messages);
    }
    void sql(const QString &statement) { db::exec(connection, statement); }
    Value scalar(const QString &statement) { return db::scalar(connection, statement); }

    // The batch for the 20th, July 2013, both kinds of lines.
    static billing::BatchConditions july()
    {
        // The period runs from the day after June's close on the 20th through July's close,
        // 2013/06/21 to 2013/07/20.
        billing::BatchConditions b;
        b.year = 2013;
        b.month = 7;
        b.closingDay = QStringLiteral("20");
        b.from = QDate(2013, 6, 21);
        b.to = QDate(2013, 7, 20);
        b.ninku = true;
        b.buzai = true;
        return b;
    }
    billing::BatchResult batch(const billing::BatchConditions &b = july())
    {
        // Uses the current dm, so after changing masters call reload before running a batch.
        return billing::runInvoiceBatch(connection, *dm, b);
    }
    // A stored column of the customer's invoice, as text ("null" when empty).
    QString stored(const QString &column, const QString &custCd)
    {
        // column and custCd are pasted into the SQL text, so column must name a T_SEIKYU column;
        // stored("SEIKYU_DATE", "001") gives 001's invoice date rendered through text().
        const Value v = scalar(QStringLiteral("SELECT S.%1 FROM T_SEIKYU S JOIN T_CUSTMOR C ON C.CUST_ID = S.CUST_ID "
                                              "WHERE C.CUST_CD = '%2'").arg(column, custCd));
        return text(v);
    }
    static QString text(const Value &v)
    {
        // Rendering rules: null gives "null"; a date-time at midnight prints as a date such as
        // "2013/07/01", any other time adds hh:mm as in "2013/07/01 08:00"; Decimal4 uses its own
        // toString; anything else its text.
        if (v.isNull())
            return QStringLiteral("null");
        if (std::holds_alternative<QDateTime>(v.storage()))
            return v.toDateTime().time() == QTime(0, 0) ? v.toDate().toString(u"yyyy/MM/dd")
                                                        : v.toDateTime().toString(u"yyyy/MM/dd hh:mm");
        if (std::holds_alternative<Decimal4>(v.storage()))
            return v.toDecimal().toString();
        return v.toText();
    }
    // Rows of a query, each as its cells joined by spaces ("-" for null).
    QStringList rows(const QString &sql)
    {
        db::Statement q(connection, sql);
        q.open();
        QStringList out;
        while (q.fetch()) {
            QStringList cells;
            for (int c = 0; c < q.columnCount(); ++c)
                cells << (q.value(c).isNull() ? u"-"_qs : text(q.value(c)));
            out << cells.join(u' ');
        }
        return out;
    }
    // The scalar's integer is narrowed to int.
    int count(const QString &sql) { return int(scalar(sql).toInt()); }
};

inline Decimal4 dec(const char *text)
{
    // The parse result is dereferenced unchecked, so text must be a valid decimal such as
    // "1875.5".
    return *Decimal4::parse(QString::fromLatin1(text));
}

} // namespace tamarack::test
