/*
 * Builds the data of an invoicing month for benchmarks in one transaction and supplies the batch
 * conditions that match its default month. fillInvoiceMonth sets the company's tax, adds two
 * materials, then queues customers, sites, their shift categories, monthly materials, work records
 * and booked materials to BlockWriters, flushes them, marks every site as under contract and
 * commits. Every id comes from key(n), so rows refer to one another by number alone.
 */
#pragma once

// A month of invoicing: `customers` customers closing at month end with `sites` sites between
// them and `records` work records in one month, July 2013 unless named (two guards per site and
// shift, every tenth record with a booked non-taxable material, every other site with a monthly
// material).
#include "billing/InvoiceBatch.h"
#include "core/Value.h"
#include "db/BlockWriter.h"
#include "db/Connection.h"
#include "db/Statement.h"
#include "db/Transaction.h"

#include <QDateTime>
#include <QStringList>

namespace tamarack::bench {

// Ten-digit zero-padded id: key(7) is "0000000007", the same form as the material ids written
// literally below.
inline QString key(int n)
{
    return QStringLiteral("%1").arg(n, 10, 10, QLatin1Char('0'));
}

// One "TYPE OF COLUMN table.column" per column, in the order of the statement's :P0, :P1 …
// parameters.
inline QStringList typesOf(const QString &table, const QStringList &columns)
{
    QStringList types;
    for (const QString &c : columns)
        types << QStringLiteral("TYPE OF COLUMN %1.%2").arg(table, c);
    return types;
}

inline void fillInvoiceMonth(db::Connection &c, int Customers, int Sites, int Records, QDate first = QDate(2013, 7, 1))
{
    const int days = first.daysInMonth();
    db::Transaction t(c);
    db::exec(c, QStringLiteral("UPDATE T_KAISYA SET TAX_KUBUN = '税抜き', TAX_RITSU = 10, GENBA_NAME = '業務'"));
    db::exec(c, QStringLiteral("INSERT INTO T_BUZAI (BUZAI_ID, BUZAI_CD, BUZAI_NAME, TANKA, G_TANKA, TANI) VALUES ('0000000001', '01', '無線機', 500, 120, '台')"));
    db::exec(c, QStringLiteral("INSERT INTO T_BUZAI (BUZAI_ID, BUZAI_CD, BUZAI_NAME, KAZEI_KUBUN, TANKA, G_TANKA, TANI) VALUES ('0000000002', '02', '駐車券', '非課税', 210, 210, '枚')"));
    // :P2 fills both CUST_NAME and SEIKYUSAKI, so each customer is billed under its own name.
    db::BlockWriter customers(c, QStringLiteral("INSERT INTO T_CUSTMOR (CUST_ID, CUST_CD, CUST_NAME, SHIMEBI, HASU_SYORI, TAX_OUT, SEIKYUSAKI) "
                                                "VALUES (:P0, :P1, :P2, '末日', :P3, '税込み合計', :P2)"),
                              typesOf(u"T_CUSTMOR"_qs, {u"CUST_ID"_qs, u"CUST_CD"_qs, u"CUST_NAME"_qs, u"HASU_SYORI"_qs}));
    db::BlockWriter sites(c, QStringLiteral("INSERT INTO T_GENBA (GENBA_ID, GENBA_CD, GENBA_NAME, CUST_ID) VALUES (:P0, :P1, :P2, :P3)"),
                          typesOf(u"T_GENBA"_qs, {u"GENBA_ID"_qs, u"GENBA_CD"_qs, u"GENBA_NAME"_qs, u"CUST_ID"_qs}));
    // :P0 fills both G_S_KUBUN_ID and GENBA_ID, so each site's single category has the site's own
    // id.
    db::BlockWriter categories(c, QStringLiteral("INSERT INTO T_G_S_KUBUN (G_S_KUBUN_ID, GENBA_ID, G_S_KUBUN_CD, G_S_KUBUN_NAME, TANKA, TANI) "
                                                 "VALUES (:P0, :P0, '01', '日勤', 15000, '円/日')"),
                               typesOf(u"T_G_S_KUBUN"_qs, {u"G_S_KUBUN_ID"_qs}));
    db::BlockWriter monthly(c, QStringLiteral("INSERT INTO T_G_BUZAI_TSUKI (G_BUZAI_TSUKI_ID, GENBA_ID, BUZAI_ID, SU, TANKA, G_TANKA, TANI) "
                                              "VALUES (:P0, :P0, '0000000001', 2, 480, 120, '台')"),
                            typesOf(u"T_G_BUZAI_TSUKI"_qs, {u"G_BUZAI_TSUKI_ID"_qs}));
    // :P4 fills both GENBA_ID and G_S_KUBUN_ID, matching the category ids made above.
    db::BlockWriter records(c, QStringLiteral("INSERT INTO T_JISSEKI (JISSEKI_ID, JISSEKI_DATE, SYAIN_ID, CUST_ID, GENBA_ID, G_S_KUBUN_ID, "
                                              "S_JOBAN, S_GEBAN, S_TANKA, S_TANKA_GAI, S_TANI, S_KYUKEI_JIKAN, S_KIHON_JIKAN, S_ZANGYO_JIKAN, "
                                              "S_KIHON_KIN, S_ZANGYO_KIN) VALUES (:P0, :P1, :P2, :P3, :P4, :P4, :P5, :P6, 15000, 1875.5, "
                                              "'円/日', 1, 8, :P7, 15000, :P8)"),
                            typesOf(u"T_JISSEKI"_qs, {u"JISSEKI_ID"_qs, u"JISSEKI_DATE"_qs, u"SYAIN_ID"_qs, u"CUST_ID"_qs,
                                                      u"GENBA_ID"_qs, u"S_JOBAN"_qs, u"S_GEBAN"_qs, u"S_ZANGYO_JIKAN"_qs,
                                                      u"S_ZANGYO_KIN"_qs}));
    db::BlockWriter booked(c, QStringLiteral("INSERT INTO T_J_BUZAI (J_BUZAI_ID, JISSEKI_ID, JISSEKI_DATE, CUST_ID, GENBA_ID, BUZAI_ID, "
                                             "SU, TANKA, TANI, G_TANKA) VALUES (:P0, :P0, :P1, :P2, :P3, '0000000002', 3, 210, '枚', 210)"),
                           typesOf(u"T_J_BUZAI"_qs, {u"J_BUZAI_ID"_qs, u"JISSEKI_DATE"_qs, u"CUST_ID"_qs, u"GENBA_ID"_qs}));
    for (int cu = 1; cu <= Customers; ++cu) {
        // Rounding cycles over customers by cu % 3: customer 1 rounds up, 2 truncates, 3 rounds
        // half up.
        static const QString modes[] = {u"四捨五入"_qs, u"切上げ"_qs, u"切捨て"_qs};
        customers.add({Value(key(cu)), Value(QStringLiteral("%1").arg(cu, 5, 10, QLatin1Char('0'))),
                       Value(QStringLiteral("得意先%1").arg(cu)), Value(modes[cu % 3])});
    }
    for (int s = 1; s <= Sites; ++s) {
        // Sites go to customers two at a time: sites 1 and 2 to customer 1, sites 3 and 4 to
        // customer 2.
        const int customer = (s - 1) / 2 + 1;
        sites.add({Value(key(s)), Value(QStringLiteral("%1").arg(s, 5, 10, QLatin1Char('0'))),
                   Value(QStringLiteral("現場%1").arg(s)), Value(key(customer))});
        categories.add({Value(key(s))});
        // Only odd-numbered sites get the monthly material.
        if (s % 2)
            monthly.add({Value(key(s))});
    }
    for (int r = 0; r < Records; ++r) {
        // Records go round the sites in turn: with 10 sites, records 0 to 9 go to sites 1 to 10.
        const int site = r % Sites + 1;
        // With 10 sites, records 0 to 19 share pair 0, so each site gets two records for the same
        // day and shift.
        const int pair = r / (2 * Sites); // two guards per site and shift
        // Pairs walk through the month, then repeat on the night shift. With 31 days: pairs 0 to
        // 30 are day shifts from 08:00, pairs 31 to 61 are night shifts from 20:00, and pair 62
        // starts day shifts again.
        const QDate day = first.addDays(pair % days);
        const bool night = (pair / days) % 2;
        const QDateTime start(day, QTime(night ? 20 : 8, 0), Qt::UTC);
        // Every fifth site works 10 hours with one hour of overtime worth 1875.5; other sites work
        // 9 hours with both overtime values null.
        const bool overtime = site % 5 == 0;
        // Guards cycle over keys 1 to 300; the customer is derived from the site exactly as in the
        // site loop.
        records.add({Value(key(r + 1)), Value(day), Value(key(r % 300 + 1)), Value(key((site - 1) / 2 + 1)), Value(key(site)),
                     Value(start), Value(start.addSecs((overtime ? 10 : 9) * 3600)),
                     overtime ? Value(Decimal4::fromInt(1)) : Value(), overtime ? Value(*Decimal4::parse(u"1875.5"_qs)) : Value()});
        // Records 0, 10, 20 … book three non-taxable parking tickets; each booking takes its
        // record's id as its own.
        if (r % 10 == 0)
            booked.add({Value(key(r + 1)), Value(day), Value(key((site - 1) / 2 + 1)), Value(key(site))});
    }
    // Writes any rows still queued in each writer.
    for (db::BlockWriter *w : {&customers, &sites, &categories, &monthly, &records, &booked})
        w->flush();
    // Sets every site to under contract once all rows are in.
    db::exec(c, QStringLiteral("UPDATE T_GENBA SET END_FLG = '契約期間中'"));
    t.commit();
}

// The month-end batch of July 2013 over both kinds of lines.
inline billing::BatchConditions julyAtMonthEnd()
{
    // The closing day 末日 matches the customers' SHIMEBI, and the period is the whole of July 2013.
    billing::BatchConditions b;
    b.year = 2013;
    b.month = 7;
    b.closingDay = QStringLiteral("末日");
    b.from = QDate(2013, 7, 1);
    b.to = QDate(2013, 7, 31);
    b.ninku = true;
    b.buzai = true;
    return b;
}

} // namespace tamarack::bench
