/*
 * Checks the CP932 conversions. encodeCp932 refuses any text holding a character CP932 lacks, and
 * firstCharNotInCp932 gives that character's index. encodeForDatabase also refuses characters
 * whose code has a lead byte of 0xF0 or above, moving them onto their NEC codes where CP932 has
 * one, and it refuses the user-defined area. firstCharNotStorable reports the first character it
 * cannot store. decodeCp932 reads file bytes, IBM extension included, and puts U+FFFD in place of
 * bytes it cannot map. Indexes count UTF-16 units, and characterAt returns the whole character at
 * one of them.
 */
#include "core/ShiftJis.h"

#include <QTest>

using namespace tamarack;
using namespace Qt::StringLiterals;

namespace {
// fromUcs4 with a count of one; a code point past U+FFFF would come back as two UTF-16 units.
QString fromCodePoint(char32_t cp) { return QString::fromUcs4(&cp, 1); }
}

class TestShiftJis : public QObject {
    Q_OBJECT

private slots:
    // What the database is given: CP932 bytes, with the characters the engine refuses
    // (lead bytes 0xF0 and above) on their NEC codes where CP932 has one.
    void databaseBytes_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("bytes"); // empty: refused
        QTest::newRow("ten-digit key") << u"0000000123"_s << QByteArray("0000000123");
        QTest::newRow("half-width kana") << u"ｶﾌﾞｼｷ"_s << QByteArray("\xb6\xcc\xde\xbc\xb7");
        QTest::newRow("Windows tilde") << u"～"_s << QByteArray("\x81\x60");
        QTest::newRow("wave dash typed elsewhere") << u"〜"_s << QByteArray("\x81\x60");
        QTest::newRow("full-width hyphen-minus") << u"－"_s << QByteArray("\x81\x7c");
        QTest::newRow("ASCII tilde and backslash") << u"~\\"_s << QByteArray("~\\");
        QTest::newRow("NEC row 13 circled digit") << u"①"_s << QByteArray("\x87\x40");
        QTest::newRow("NEC row 13 ㈱") << u"㈱"_s << QByteArray("\x87\x8a");
        // 髙 sits in the IBM extension on lead byte 0xFB, as the decode rows show, so the database
        // is given its NEC-selected code EE E0 instead, while 橋 keeps its ordinary code.
        QTest::newRow("IBM 髙 as its NEC-selected code") << u"髙橋"_s << QByteArray("\xee\xe0\x8b\xb4");
        QTest::newRow("IBM 﨑 as its NEC-selected code") << u"山﨑"_s << QByteArray("\x8e\x52\xed\x95");
        QTest::newRow("IBM small roman numeral") << u"ⅰ"_s << QByteArray("\xee\xef");
        QTest::newRow("IBM broken bar") << u"￤"_s << QByteArray("\xee\xfa");
        QTest::newRow("NEC-selected kanji") << u"纊"_s << QByteArray("\xed\x40");
        // One character outside the storable set rejects the whole string, so the storable "a" is
        // not passed on alone either.
        QTest::newRow("user-defined area") << u"a\uE000"_s << QByteArray();
        QTest::newRow("emoji") << u"ab😀"_s << QByteArray();
        QTest::newRow("euro sign") << u"€"_s << QByteArray();
        QTest::newRow("replacement character") << u"\uFFFD"_s << QByteArray();
    }
    void databaseBytes()
    {
        QFETCH(QString, text);
        QFETCH(QByteArray, bytes);
        const auto encoded = encodeForDatabase(text);
        QCOMPARE(encoded.value_or(QByteArray()), bytes);
        QCOMPARE(firstCharNotStorable(text).has_value(), bytes.isEmpty());
        // 〜 and － share their cells with other characters (〜 with ～, － with −), so decoding their
        // bytes would not give the same text back.
        if (!bytes.isEmpty() && !text.contains(u'〜') && !text.contains(u'－'))
            QCOMPARE(decodeCp932(bytes), text);
    }

    // Every character CP932 can write is storable, except the user-defined area; ASCII (which
    // skips the converter) is stored as the converter writes it.
    void everyCp932CharacterIsStorable()
    {
        int refused = 0;
        // Walks the Basic Multilingual Plane, skipping surrogates and the private use range U+E000
        // to U+F8FF, which the database refuses.
        for (char32_t cp = 0x01; cp < 0x10000; ++cp) {
            if (QChar::isSurrogate(cp) || (cp >= 0xE000 && cp <= 0xF8FF))
                continue;
            const QString text = fromCodePoint(cp);
            // Only characters CP932 can write are tested; the rest are outside this check.
            if (!encodeCp932(text))
                continue;
            const auto bytes = encodeForDatabase(text);
            if (!bytes) {
                ++refused;
                qWarning("refused U+%04X", unsigned(cp));
                continue;
            }
            // A single character's first byte is its lead byte, so this checks that nothing stored
            // starts at 0xF0 or above.
            QVERIFY(bytes->isEmpty() || static_cast<unsigned char>(bytes->at(0)) < 0xF0);
            if (cp < 0x80)
                QCOMPARE(*bytes, *encodeCp932(text));
        }
        // Each refused code point was named in a warning above; the count must stay at zero.
        QCOMPARE(refused, 0);
    }

    void firstCharNotStorableIndex_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<qsizetype>("index"); // -1: all fit
        QTest::newRow("empty") << QString() << qsizetype(-1);
        QTest::newRow("postal town area") << u"１～１９丁目"_s << qsizetype(-1);
        QTest::newRow("mixed widths") << u"ｶﾌﾞｼｷｶﾞｲｼｬ 株式会社－東京①髙"_s << qsizetype(-1);
        // 髙 is one UTF-16 unit, so the emoji after it starts at index 1.
        QTest::newRow("emoji after an IBM character") << u"髙😀"_s << qsizetype(1);
        QTest::newRow("second bad character not reported") << u"€é"_s << qsizetype(0);
        QTest::newRow("emoji after text") << u"ab😀"_s << qsizetype(2);
        // A lone high surrogate is not storable and is reported at its own index.
        QTest::newRow("lone surrogate") << (u"ab"_s + QChar(0xD800)) << qsizetype(2);
    }
    void firstCharNotStorableIndex()
    {
        QFETCH(QString, text);
        QFETCH(qsizetype, index);
        QCOMPARE(firstCharNotStorable(text).value_or(-1), index);
    }

    void characterAtKeepsSurrogatePairs()
    {
        const QString text = u"ab😀"_s;
        // Index 2 is the high half of the pair, and characterAt returns both halves; an index past
        // the end gives an empty string.
        QCOMPARE(characterAt(text, 2), u"😀"_s);
        QCOMPARE(characterAt(text, 0), u"a"_s);
        QVERIFY(characterAt(text, 9).isEmpty());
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
        // The trail byte 0x20 is out of range, so the lead becomes U+FFFD and 0x20 is read again
        // as a plain space before z.
        QTest::newRow("bad trail byte") << QByteArray("\x81\x20z") << u"\uFFFD z"_s;
        // A lead byte with nothing after it decodes to one U+FFFD.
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
        // ¥ and ‾ go to 5C and 7E, the same bytes as ASCII backslash and tilde, which decode back
        // as ASCII.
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
        // The index is the first unwritable character only, e.g. é after the two kanji of 東京 is at
        // 2.
        QCOMPARE(firstCharNotInCp932(text), std::optional<qsizetype>(index));
    }
};

QTEST_GUILESS_MAIN(TestShiftJis)
#include "tst_shiftjis.moc"
