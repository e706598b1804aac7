/*
 * Helpers that write customer and site rows directly with SQL, with fixed address and honorific
 * values, for tests that then read them through the windows. Each add call first draws the next
 * key from the table's generator and compares it with the row's own number, so rows must be added
 * in ascending key order starting from whatever the generator gives next. keyOf builds every key
 * and reference as a ten-digit string, and countOf reads one integer back from a query.
 */
#pragma once

#include "data/Keys.h"
#include "db/Statement.h"
#include "support/UiSession.h"

#include <QDate>

// Customers and sites typed straight into a test database, keys "0000000001", ….
namespace tamarack::test {

// For example, keyOf(12) gives "0000000012". A number of more than ten digits is left untruncated.
inline QString keyOf(int n)
{
    return QString::number(n).rightJustified(10, u'0');
}

// key is the number that must match the next generator value. An empty kana or yubin is stored as
// NULL.
struct CustomerRow {
    int key;
    QString code, name, kana;
    QString shimebi = QStringLiteral("末日");
    QString yubin = {};
};

// Keys are drawn from the table's generator, as the windows draw theirs: rows are added in
// key order.
inline void addCustomer(db::Connection &c, const CustomerRow &r)
{
    // QCOMPARE returns from this void function on a mismatch, so the INSERT is skipped and the
    // test is marked failed.
    QCOMPARE(drawKey(c, QStringLiteral("STR_GET_CUST_ID")), keyOf(r.key));
    db::exec(c,
             QStringLiteral("INSERT INTO T_CUSTMOR (CUST_ID, CUST_CD, CUST_NAME, CUST_NAME_KANA, KEISYO, SHIMEBI, YUBIN, "
                            "ADDRESS1, ADDRESS2) VALUES (:ID, :CD, :NAME, :KANA, '御中', :SHIMEBI, :YUBIN, '東京都', '渋谷区')"),
             {{QStringLiteral("ID"), Value(keyOf(r.key))},
              {QStringLiteral("CD"), Value(r.code)},
              {QStringLiteral("NAME"), Value(r.name)},
              {QStringLiteral("KANA"), r.kana.isEmpty() ? Value() : Value(r.kana)},
              {QStringLiteral("SHIMEBI"), Value(r.shimebi)},
              {QStringLiteral("YUBIN"), r.yubin.isEmpty() ? Value() : Value(r.yubin)}});
}

struct SiteRow {
    int key;
    QString code, name, kana;
    int customer = 0; // 0: none
    int duty = 1;     // T_G_KUBUN key number; 0: none
    QString state = QStringLiteral("契約期間中");
    // Invalid, that is default-constructed, dates are written as NULL START_DATE and END_DATE.
    QDate start = {}, end = {};
};

inline void addSite(db::Connection &c, const SiteRow &r)
{
    // The same rule applies as for customers: the drawn site key must equal r.key or nothing is
    // inserted.
    QCOMPARE(drawKey(c, QStringLiteral("STR_GET_GENBA_ID")), keyOf(r.key));
    db::exec(c,
             QStringLiteral("INSERT INTO T_GENBA (GENBA_ID, GENBA_CD, GENBA_NAME, GENBA_NAME_KANA, CUST_ID, G_KUBUN_ID, "
                            "END_FLG, START_DATE, END_DATE) VALUES (:ID, :CD, :NAME, :KANA, :CUST, :DUTY, :STATE, :S, :E)"),
             {{QStringLiteral("ID"), Value(keyOf(r.key))},
              {QStringLiteral("CD"), Value(r.code)},
              {QStringLiteral("NAME"), Value(r.name)},
              {QStringLiteral("KANA"), Value(r.kana)},
              {QStringLiteral("CUST"), r.customer ? Value(keyOf(r.customer)) : Value()},
              {QStringLiteral("DUTY"), r.duty ? Value(keyOf(r.duty)) : Value()},
              {QStringLiteral("STATE"), Value(r.state)},
              {QStringLiteral("S"), r.start.isValid() ? Value(r.start) : Value()},
              {QStringLiteral("E"), r.end.isValid() ? Value(r.end) : Value()}});
}

inline int countOf(db::Connection &c, const QString &sql)
{
    return int(db::scalar(c, sql).toInt());
}

} // namespace tamarack::test
