#include "core/ShiftJis.h"

#include <QTest>

using namespace tamarack;
using namespace Qt::StringLiterals;

namespace {
QString fromCodePoint(char32_t cp) { return QString::fromUcs4(&cp, 1); }
}

class TestShiftJis : public QObject {
    Q_OBJECT

private slots:
    // Verdicts of a Firebird 3 database with DEFAULT CHARACTER SET SJIS_0208,
    // text sent through a UTF8 connection (INSERT of each character).
    void sjis0208Verdicts_data()
    {
        QTest::addColumn<uint>("codePoint");
        QTest::addColumn<bool>("acceptedAsIs");  // what Firebird said
        QTest::addColumn<bool>("acceptedMapped"); // after toJisForms
        const struct { char32_t cp; bool asIs; bool mapped; const char *name; } rows[] = {
            {U'A', true, true, "ASCII letter"},
            {U'\t', true, true, "tab"},
            {0x0000, true, true, "NUL"},
            {0x007F, true, true, "DEL"},
            {U'~', true, true, "ASCII tilde (stored 0x7E, read back as U+203E)"},
            {U'\\', true, true, "backslash (stored in the full-width cell 0x815F)"},
            {0x00A5, true, true, "yen sign (stored 0x5C)"},
            {0x203E, true, true, "overline (stored 0x7E)"},
            {0xFF71, true, true, "half-width katakana ｱ"},
            {0xFF9F, true, true, "half-width ﾟ"},
            {0xFF61, true, true, "half-width ｡"},
            {0x30A2, true, true, "katakana ア"},
            {0x3042, true, true, "hiragana あ"},
            {0xFF21, true, true, "full-width Ａ"},
            {0xFF11, true, true, "full-width １"},
            {0x3000, true, true, "ideographic space"},
            {0xFFE3, true, true, "full-width macron ￣"},
            {0xFFE5, true, true, "full-width yen ￥"},
            {0x2015, true, true, "horizontal bar ―"},
            {0x301C, true, true, "wave dash 〜"},
            {0xFF5E, false, true, "full-width tilde ～"},
            {0x2212, true, true, "minus sign −"},
            {0xFF0D, false, true, "full-width hyphen-minus －"},
            {0x2016, true, true, "double vertical line ‖"},
            {0x2225, false, true, "parallel to ∥"},
            {0x00A2, true, true, "cent sign ¢"},
            {0xFFE0, false, true, "full-width cent ￠"},
            {0x00A3, true, true, "pound sign £"},
            {0xFFE1, false, true, "full-width pound ￡"},
            {0x00AC, true, true, "not sign ¬"},
            {0xFFE2, false, true, "full-width not ￢"},
            {0xFF3C, false, true, "full-width backslash ＼"},
            {0x2014, false, true, "em dash —"},
            {0x2252, true, true, "≒ (JIS X 0208 row 2)"},
            {0x222B, true, true, "∫ (JIS X 0208 row 2)"},
            {0x9AD8, true, true, "高"},
            {0x5D0E, true, true, "崎"},
            {0x7476, true, true, "瑶 (JIS level 2)"},
            {0x7199, true, true, "熙 (last cell of row 84)"},
            {0x2460, false, false, "① (NEC row 13)"},
            {0x2160, false, false, "Ⅰ (NEC row 13)"},
            {0x2170, false, false, "ⅰ (IBM extension)"},
            {0x3231, false, false, "㈱ (NEC row 13)"},
            {0x2116, false, false, "№ (NEC row 13)"},
            {0x2121, false, false, "℡ (NEC row 13)"},
            {0x2211, false, false, "∑ (NEC row 13)"},
            {0x222E, false, false, "∮ (NEC row 13)"},
            {0x7E8A, false, false, "纊 (NEC-selected IBM extension)"},
            {0x9348, false, false, "鍈 (NEC-selected IBM extension)"},
            {0x9AD9, false, false, "髙 (IBM extension)"},
            {0xFA11, false, false, "﨑 (IBM extension)"},
            {0x4E02, false, false, "丂 (not in JIS X 0208)"},
            {0x20AC, false, false, "euro sign"},
            {0x00E9, false, false, "é"},
            {0x00B7, false, false, "middle dot ·"},
            {0xE000, false, false, "private use (CP932 user-defined)"},
            {0xFFFD, false, false, "replacement character"},
            {0x1F600, false, false, "emoji"},
            {0x20B9F, false, false, "𠮟 (outside the BMP)"},
        };
        for (const auto &r : rows)
            QTest::addRow("U+%04X %s", unsigned(r.cp), r.name) << uint(r.cp) << r.asIs << r.mapped;
    }
    void sjis0208Verdicts()
    {
        QFETCH(uint, codePoint);
        QFETCH(bool, acceptedAsIs);
        QFETCH(bool, acceptedMapped);
        QCOMPARE(isInSjis0208(codePoint), acceptedAsIs);
        const QString text = u"山田"_s + fromCodePoint(codePoint) + u"太郎"_s;
        QCOMPARE(firstCharNotInSjis0208(text), acceptedMapped ? std::nullopt : std::optional<qsizetype>(2));
    }

    // Firebird accepted exactly 7,071 BMP code points: U+0000..U+007F, ¥, ‾,
    // 63 half-width katakana and the 6,879 characters of JIS X 0208, one of
    // which (U+005C in cell 0x815F) is ASCII as well.
    void sjis0208SetSize()
    {
        int accepted = 0;
        for (char32_t cp = 0; cp < 0x10000; ++cp)
            accepted += isInSjis0208(cp) ? 1 : 0;
        QCOMPARE(accepted, 128 + 2 + 63 + 6879 - 1);
    }

    // Whatever the database holds can be written to a CP932 file and read back.
    void everythingStorableIsWritable()
    {
        for (char32_t cp = 0; cp < 0x10000; ++cp) {
            if (!isInSjis0208(cp))
                continue;
            const QString text = fromCodePoint(cp);
            const auto bytes = encodeCp932(text);
            QVERIFY2(bytes.has_value(), qPrintable(u"U+%1"_s.arg(uint(cp), 4, 16, QChar(u'0'))));
            // JIS X 0201 puts ¥ and ‾ on the bytes CP932 reads as \ and ~.
            const QString expected = cp == 0xA5 ? u"\\"_s : cp == 0x203E ? u"~"_s : text;
            QCOMPARE(toJisForms(decodeCp932(*bytes)), expected);
        }
    }

    void firstCharNotInSjis0208Index_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<qsizetype>("index"); // -1: all fit
        QTest::newRow("empty") << QString() << qsizetype(-1);
        QTest::newRow("postal town area") << u"１～１９丁目"_s << qsizetype(-1);
        QTest::newRow("mixed widths") << u"ｶﾌﾞｼｷｶﾞｲｼｬ 株式会社－東京"_s << qsizetype(-1);
        QTest::newRow("circled digit in the middle") << u"第①工区"_s << qsizetype(1);
        QTest::newRow("second bad character not reported") << u"髙橋①"_s << qsizetype(0);
        QTest::newRow("emoji first") << u"😀a"_s << qsizetype(0);
        QTest::newRow("emoji after text") << u"ab😀"_s << qsizetype(2);
        QTest::newRow("lone surrogate") << (u"ab"_s + QChar(0xD800)) << qsizetype(2);
    }
    void firstCharNotInSjis0208Index()
    {
        QFETCH(QString, text);
        QFETCH(qsizetype, index);
        const auto result = firstCharNotInSjis0208(text);
        QCOMPARE(result.value_or(-1), index);
    }

    void characterAtKeepsSurrogatePairs()
    {
        const QString text = u"ab😀"_s;
        QCOMPARE(characterAt(text, 2), u"😀"_s);
        QCOMPARE(characterAt(text, 0), u"a"_s);
        QVERIFY(characterAt(text, 9).isEmpty());
    }

    void forms()
    {
        const QString windows = u"～－∥￠￡￢"_s;
        const QString jis = u"〜−‖¢£¬"_s;
        QCOMPARE(toJisForms(windows), jis);
        QCOMPARE(toWindowsForms(jis), windows);
        // One-way mappings, and characters both sides share.
        QCOMPARE(toJisForms(u"＼—"_s), u"\\―"_s);
        QCOMPARE(toWindowsForms(u"\\―~あ"_s), u"\\―~あ"_s);
        QCOMPARE(toJisForms(u"１～１９丁目"_s), u"１〜１９丁目"_s);
    }

    void decode_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("text");
        QTest::newRow("hiragana") << QByteArray("\x82\xa0\x82\xa2") << u"あい"_s;
        QTest::newRow("ASCII bytes stay ASCII") << QByteArray("a\\~") << u"a\\~"_s;
        QTest::newRow("wave cell is the Windows tilde") << QByteArray("\x81\x60") << u"～"_s;
        QTest::newRow("half-width katakana") << QByteArray("\xb1\xdf") << u"ｱﾟ"_s;
        QTest::newRow("NEC row 13 in files") << QByteArray("\x87\x40") << u"①"_s;
        QTest::newRow("IBM extension in files") << QByteArray("\xfb\xfc") << u"髙"_s;
        QTest::newRow("undefined single byte") << QByteArray("\xa0") << u"\uFFFD"_s;
        QTest::newRow("undefined double byte") << QByteArray("\x85\x40") << u"\uFFFD"_s;
        QTest::newRow("bad trail byte") << QByteArray("\x81\x20z") << u"\uFFFD z"_s;
        QTest::newRow("cut-off lead byte") << QByteArray("a\x82") << u"a\uFFFD"_s;
        QTest::newRow("empty") << QByteArray() << QString();
    }
    void decode()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, text);
        QCOMPARE(decodeCp932(bytes), text);
    }

    void encode_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("wave dash as the Windows tilde") << u"〜"_s << QByteArray("\x81\x60");
        QTest::newRow("Windows tilde") << u"～"_s << QByteArray("\x81\x60");
        QTest::newRow("minus sign") << u"−"_s << QByteArray("\x81\x7c");
        QTest::newRow("double vertical line") << u"‖"_s << QByteArray("\x81\x61");
        QTest::newRow("cent, pound, not") << u"¢£¬"_s << QByteArray("\x81\x91\x81\x92\x81\xca");
        QTest::newRow("yen and overline on their JIS X 0201 bytes") << u"¥‾"_s << QByteArray("\x5c\x7e");
        QTest::newRow("ASCII") << u"a,b\r\n"_s << QByteArray("a,b\r\n");
        QTest::newRow("postal town area") << u"１〜１９丁目"_s
                                          << QByteArray("\x82\x50\x81\x60\x82\x50\x82\x58\x92\x9a\x96\xda");
        QTest::newRow("NEC row 13") << u"①"_s << QByteArray("\x87\x40");
        QTest::newRow("empty") << QString() << QByteArray();
    }
    void encode()
    {
        QFETCH(QString, text);
        QFETCH(QByteArray, bytes);
        const auto result = encodeCp932(text);
        QVERIFY(result.has_value());
        QCOMPARE(*result, bytes);
        QVERIFY(!firstCharNotInCp932(text).has_value());
    }

    void encodeRefusesWhatCp932Lacks_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<qsizetype>("index");
        QTest::newRow("emoji") << u"ab😀c"_s << qsizetype(2);
        QTest::newRow("euro") << u"€100"_s << qsizetype(0);
        QTest::newRow("accent after kanji") << u"東京é"_s << qsizetype(2);
    }
    void encodeRefusesWhatCp932Lacks()
    {
        QFETCH(QString, text);
        QFETCH(qsizetype, index);
        QVERIFY(!encodeCp932(text).has_value());
        QCOMPARE(firstCharNotInCp932(text), std::optional<qsizetype>(index));
    }
};

QTEST_GUILESS_MAIN(TestShiftJis)
#include "tst_shiftjis.moc"
