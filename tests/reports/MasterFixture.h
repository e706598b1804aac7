/*
 * Fills the customer, site and employee master tables with count rows each, for report tests that
 * print lists from known data. Row i gets the same ten-digit key and five-digit code in all three
 * tables, and each site points at the customer with that key. Every field is derived from i by
 * modulo patterns, so some rows get null addresses, dates or flags and one customer in seventeen
 * gets a long name. insert needs an open connection on a schema with the three tables, and it runs
 * all inserts inside one transaction that is committed only after the last row.
 */
#pragma once

#include "core/Decimal4.h"
#include "core/Value.h"
#include "db/Connection.h"
#include "db/Statement.h"
#include "db/Transaction.h"

#include <QDate>
#include <QStringList>

namespace tamarack::test {

// Customers, sites and employees with the variety the lists must print: long names,
// empty addresses, missing dates, retired employees. Codes are "00001", "00002", ...
struct MasterFixture {
    // Five-digit display code from a zero-based index: i = 0 gives "00001", i = 41 gives "00042".
    // rightJustified pads without truncating, so an index of 99999 or more gives a code wider than
    // five characters.
    static QString code(int i) { return QString::number(i + 1).rightJustified(5, u'0'); }
    // Ten-digit key used as the ID of row i in every table, which is what lets a site reference
    // its customer: i = 0 gives "0000000001".
    static QString key(int i) { return QString::number(i + 1).rightJustified(10, u'0'); }

    // Joins a fixed four-character prefix, a word picked by i mod 10 and a kind that changes every
    // ten rows. For example, i = 13 takes the fourth word and the second kind. Names repeat after
    // 60 rows.
    static QString customerName(int i)
    {
        static const QStringList words{QStringLiteral("東和"), QStringLiteral("北辰"), QStringLiteral("青葉"),
                                       QStringLiteral("旭"), QStringLiteral("三栄"), QStringLiteral("大和"),
                                       QStringLiteral("光洋"), QStringLiteral("新星"), QStringLiteral("富士見"),
                                       QStringLiteral("若葉")};
        static const QStringList kinds{QStringLiteral("建設"), QStringLiteral("不動産"), QStringLiteral("商事"),
                                       QStringLiteral("興業"), QStringLiteral("電設"), QStringLiteral("開発")};
        const QString name = QStringLiteral("株式会社") + words[i % words.size()] + kinds[(i / 10) % kinds.size()];
        // Rows where i mod 17 is 3 (3, 20, 37, ...) get a long suffix, so the lists meet names
        // that overflow their column.
        return i % 17 == 3 ? name + QStringLiteral("ホールディングス関東支社") : name;
    }

    // The family name cycles every 11 rows and the given name every 24 (eight names, each held for
    // three rows), joined by a full-width space. Since 11 and 24 share no factor, a pair repeats
    // only after 264 rows.
    static QString personName(int i)
    {
        static const QStringList families{QStringLiteral("佐藤"), QStringLiteral("鈴木"), QStringLiteral("高橋"),
                                          QStringLiteral("田中"), QStringLiteral("伊藤"), QStringLiteral("渡辺"),
                                          QStringLiteral("山本"), QStringLiteral("中村"), QStringLiteral("小林"),
                                          QStringLiteral("加藤"), QStringLiteral("吉田")};
        static const QStringList given{QStringLiteral("一郎"), QStringLiteral("健太"), QStringLiteral("誠"),
                                       QStringLiteral("美咲"), QStringLiteral("大輔"), QStringLiteral("裕子"),
                                       QStringLiteral("翔"), QStringLiteral("直樹")};
        return families[i % families.size()] + QStringLiteral("　") + given[(i / 3) % given.size()];
    }

    // `count` rows in each master table.
    static void insert(db::Connection &c, int count)
    {
        // Commit is called only after every row of all three tables has executed.
        db::Transaction t(c);
        // Each statement is prepared once and executed once per row; every placeholder is bound
        // again on each iteration.
        db::Statement cust(c, QStringLiteral(
            "INSERT INTO T_CUSTMOR (CUST_ID, CUST_CD, CUST_NAME, KEISYO, YUBIN, ADDRESS1, ADDRESS2, ADDRESS3, ADDRESS4, "
            "ADDRESS5, TEL, FAX, SHIMEBI, BIKOU) VALUES (:ID, :CD, :NAME, :KEISYO, :YUBIN, :A1, :A2, :A3, :A4, :A5, "
            ":TEL, :FAX, :SHIMEBI, :BIKOU)"));
        db::Statement genba(c, QStringLiteral(
            "INSERT INTO T_GENBA (GENBA_ID, GENBA_CD, GENBA_NAME, CUST_ID, G_KUBUN_ID, TOKUTEI_FLG, END_FLG, START_DATE, "
            "END_DATE, BIKOU) VALUES (:ID, :CD, :NAME, :CUST, :KUBUN, :TOKUTEI, :ENDFLG, :S, :E, :BIKOU)"));
        db::Statement syain(c, QStringLiteral(
            "INSERT INTO T_SYAIN (SYAIN_ID, SYAIN_CD, SYAIN_NAME, YUBIN, ADDRESS1, ADDRESS2, ADDRESS3, ADDRESS4, TEL1, "
            "TEL2, BIRTH, NYUSYA, TAISYA, SEX, KOYO_KUBUN, KIHON_HOU, SHIKYU_KUBUN, GEKKYU, NIKKYU, JIKYU, MINARAI_FLG) "
            "VALUES (:ID, :CD, :NAME, :YUBIN, :A1, :A2, :A3, :A4, :TEL1, :TEL2, :BIRTH, :NYUSYA, :TAISYA, :SEX, :KOYO, "
            ":HOU, :SHIKYU, :GEKKYU, :NIKKYU, :JIKYU, :MINARAI)"));
        // Customers index these lists by i and employees by i + 1 and i + 2. The customer and the
        // employee sharing a key therefore never get the same prefecture or city.
        static const QStringList prefectures{QStringLiteral("東京都"), QStringLiteral("神奈川県"), QStringLiteral("埼玉県"),
                                             QStringLiteral("千葉県")};
        static const QStringList cities{QStringLiteral("港区"), QStringLiteral("横浜市中区"), QStringLiteral("さいたま市浦和区"),
                                        QStringLiteral("千葉市中央区"), QStringLiteral("新宿区")};
        for (int i = 0; i < count; ++i) {
            // One customer in 23 (i = 7, 30, 53, ...) gets a null postal code and null first four
            // address lines, for the empty-address case.
            const bool noAddress = i % 23 == 7;
            cust.bind(QStringLiteral("ID"), Value(key(i)));
            cust.bind(QStringLiteral("CD"), Value(code(i)));
            cust.bind(QStringLiteral("NAME"), Value(customerName(i)));
            cust.bind(QStringLiteral("KEISYO"), Value(QStringLiteral("御中")));
            // Postal code: a leading 1, then a part running 10 to 99, then i * 37 mod 10000 padded
            // to four digits. For example, i = 1 gives "111-0037".
            cust.bind(QStringLiteral("YUBIN"), noAddress ? Value() : Value(QStringLiteral("1%1-%2").arg(i % 90 + 10).arg(i * 37 % 10000, 4, 10, QChar(u'0'))));
            cust.bind(QStringLiteral("A1"), noAddress ? Value() : Value(prefectures[i % prefectures.size()]));
            cust.bind(QStringLiteral("A2"), noAddress ? Value() : Value(cities[i % cities.size()]));
            cust.bind(QStringLiteral("A3"), noAddress ? Value() : Value(QStringLiteral("本町%1丁目").arg(i % 9 + 1)));
            cust.bind(QStringLiteral("A4"), noAddress ? Value() : Value(QStringLiteral("%1番%2号").arg(i % 30 + 1).arg(i % 12 + 1)));
            // The fifth line depends only on i mod 4, not on noAddress, so a row such as i = 76
            // has a fifth line but no other address.
            cust.bind(QStringLiteral("A5"), i % 4 == 0 ? Value(QStringLiteral("第%1ビル%2階").arg(i % 5 + 1).arg(i % 9 + 2)) : Value());
            cust.bind(QStringLiteral("TEL"), Value(QStringLiteral("03-%1-%2").arg(3000 + i).arg(1000 + i * 7)));
            // FAX is null when i is a multiple of 3. Otherwise it matches TEL except that its last
            // part is 1000 higher.
            cust.bind(QStringLiteral("FAX"), i % 3 ? Value(QStringLiteral("03-%1-%2").arg(3000 + i).arg(2000 + i * 7)) : Value());
            cust.bind(QStringLiteral("SHIMEBI"), Value(i % 2 ? QStringLiteral("末日") : QStringLiteral("20")));
            cust.bind(QStringLiteral("BIKOU"), i % 5 == 0 ? Value(QStringLiteral("請求書は担当者宛に郵送")) : Value());
            cust.execute();

            genba.bind(QStringLiteral("ID"), Value(key(i)));
            genba.bind(QStringLiteral("CD"), Value(code(i)));
            // mid(4, 3) skips the four-character prefix of customerName and keeps the next three
            // characters, which can run into the kind for one- and two-character words. The
            // section number cycles from 1 to 7.
            genba.bind(QStringLiteral("NAME"), Value(QStringLiteral("%1 第%2工区 交通誘導").arg(customerName(i).mid(4, 3)).arg(i % 7 + 1)));
            // Each site belongs to the customer with the same key.
            genba.bind(QStringLiteral("CUST"), Value(key(i)));
            // Ten characters like the other keys: nine zeros and a digit from 1 to 8, cycling over
            // eight values.
            genba.bind(QStringLiteral("KUBUN"), Value(QStringLiteral("000000000%1").arg(i % 8 + 1)));
            genba.bind(QStringLiteral("TOKUTEI"), i % 3 == 0 ? Value(QStringLiteral("●")) : Value());
            // Rows where i mod 6 is 5 are marked with the first value, and they are the only rows
            // given an END_DATE below.
            genba.bind(QStringLiteral("ENDFLG"), Value(i % 6 == 5 ? QStringLiteral("契約終了") : QStringLiteral("契約期間中")));
            // Null on rows where i mod 9 is 4. The day is kept at 28 or below, so every month is
            // valid: i = 30 gives 2012-07-03.
            genba.bind(QStringLiteral("S"), i % 9 == 4 ? Value() : Value(QDate(2012, i % 12 + 1, i % 28 + 1)));
            genba.bind(QStringLiteral("E"), i % 6 == 5 ? Value(QDate(2013, i % 12 + 1, 28)) : Value());
            genba.bind(QStringLiteral("BIKOU"), Value());
            genba.execute();

            syain.bind(QStringLiteral("ID"), Value(key(i)));
            syain.bind(QStringLiteral("CD"), Value(code(i)));
            syain.bind(QStringLiteral("NAME"), Value(personName(i)));
            // Employee postal codes use a leading 2 and factor 53, so they differ from customer
            // codes built the same way.
            syain.bind(QStringLiteral("YUBIN"), Value(QStringLiteral("2%1-%2").arg(i % 90 + 10).arg(i * 53 % 10000, 4, 10, QChar(u'0'))));
            syain.bind(QStringLiteral("A1"), Value(prefectures[(i + 1) % prefectures.size()]));
            syain.bind(QStringLiteral("A2"), Value(cities[(i + 2) % cities.size()]));
            syain.bind(QStringLiteral("A3"), Value(QStringLiteral("緑町%1-%2").arg(i % 5 + 1).arg(i % 20 + 1)));
            syain.bind(QStringLiteral("A4"), i % 2 ? Value(QStringLiteral("コーポ若葉%1号室").arg(100 + i)) : Value());
            syain.bind(QStringLiteral("TEL1"), Value(QStringLiteral("045-%1-%2").arg(200 + i).arg(4000 + i)));
            syain.bind(QStringLiteral("TEL2"), Value(QStringLiteral("090-%1-%2").arg(1000 + i).arg(5000 + i)));
            // Null when i mod 11 is 6. Otherwise the year runs 1950 to 1994 and the day stays at
            // 27 or below: i = 7 gives 1957-08-08.
            syain.bind(QStringLiteral("BIRTH"), i % 11 == 6 ? Value() : Value(QDate(1950 + i % 45, i % 12 + 1, i % 27 + 1)));
            // Always the first of a month between 2005 and 2012. The factor 5 in i * 5 mod 12
            // means consecutive rows land in different months.
            syain.bind(QStringLiteral("NYUSYA"), Value(QDate(2005 + i % 8, (i * 5) % 12 + 1, 1)));
            // Only rows 9, 19, 29, ... get this date, and these are the retired employees; it is
            // null on all other rows.
            syain.bind(QStringLiteral("TAISYA"), i % 10 == 9 ? Value(QDate(2013, 3, 31)) : Value());
            syain.bind(QStringLiteral("SEX"), Value(i % 4 == 3 ? QStringLiteral("女") : QStringLiteral("男")));
            // KOYO and HOU both switch on i mod 3. Rows where i is a multiple of 3 take the second
            // choice of both, and only those rows get a GEKKYU amount.
            syain.bind(QStringLiteral("KOYO"), Value(i % 3 ? QStringLiteral("アルバイト") : QStringLiteral("正社員")));
            syain.bind(QStringLiteral("HOU"), Value(i % 3 ? QStringLiteral("日給") : QStringLiteral("月給")));
            syain.bind(QStringLiteral("SHIKYU"), Value(i % 2 ? QStringLiteral("月払い") : QStringLiteral("週払い")));
            // Whole-unit amounts: i = 3 gives 223000 for GEKKYU, 10500 for NIKKYU and 1250 for
            // JIKYU.
            syain.bind(QStringLiteral("GEKKYU"), i % 3 ? Value() : Value(Decimal4::fromInt(220000 + i * 1000)));
            syain.bind(QStringLiteral("NIKKYU"), Value(Decimal4::fromInt(9000 + (i % 5) * 500)));
            syain.bind(QStringLiteral("JIKYU"), Value(Decimal4::fromInt(1100 + (i % 4) * 50)));
            // The flag is set only where i mod 8 is 1.
            syain.bind(QStringLiteral("MINARAI"), i % 8 == 1 ? Value(QStringLiteral("●")) : Value());
            syain.execute();
        }
        t.commit();
    }
};

} // namespace tamarack::test
