/*
 * Checks the workbook export in two ways. First, the row and column limits are checked through
 * excelExportRefusal and EXCEL_EXPORT, along with the message for a path that cannot be written.
 * Second, the workbook's contents are checked by converting each produced .xlsx with LibreOffice
 * in headless mode and reading the result: a tab-separated text file for the cell values, and a
 * flat ODS file for the column widths. initTestCase looks up the office program once. Each content
 * test checks that the file exists and where the cursor ended before requireOffice, so those
 * checks still run on machines without the program.
 */
#include "ExportFixture.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

using namespace tamarack;
using namespace tamarack::data;
using namespace tamarack::data::test;

namespace {

// Returns the path of the first of the two program names found on the search path, or an empty
// string if neither is found; an empty m_office makes requireOffice skip.
QString officeProgram()
{
    for (const QString &name : {u"libreoffice"_s, u"soffice"_s}) {
        const QString path = QStandardPaths::findExecutable(name);
        if (!path.isEmpty())
            return path;
    }
    return {};
}

// Tab-separated, text cells quoted, numbers as the sheet shows them: tells a
// number from a text and shows the number format at work.
const QString kShownCsv = u"csv:Text - txt - csv (StarCalc):9,34,76,1,,0,true,false,true"_s;

// An unreadable or missing file gives an empty string, so a failed conversion shows up as a
// comparison mismatch.
QString readUtf8(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

} // namespace

class TestExcelExport : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    QTemporaryDir m_profile; // the spreadsheet program's own settings, away from the user's
    // Set once in initTestCase; empty when no office program was found.
    QString m_office;

    // Converts with the spreadsheet program; returns the converted file's path.
    QString convert(const QString &xlsx, const QString &format, const QString &extension)
    {
        const QString outDir = m_dir.filePath(u"converted"_s);
        QProcess p;
        p.setProcessChannelMode(QProcess::MergedChannels);
        // The user-installation option takes a file URL, so the temporary profile path is
        // converted first; this keeps conversions from touching or waiting on the user's own
        // profile.
        p.start(m_office, {u"-env:UserInstallation="_s + QUrl::fromLocalFile(m_profile.path()).toString(),
                           u"--headless"_s, u"--norestore"_s, u"--convert-to"_s, format, u"--outdir"_s, outDir, xlsx});
        // Waits up to 300000 ms (five minutes) and kills the process on timeout, leaving the
        // output file absent.
        if (!p.waitForFinished(300000))
            p.kill();
        // The converter names its output after the input's base name, e.g. grid.xlsx with
        // extension csv becomes converted/grid.csv.
        const QString out = outDir + u'/' + QFileInfo(xlsx).completeBaseName() + u'.' + extension;
        // The path is returned even when the file is missing; the merged program output is printed
        // to explain why the comparison that follows fails.
        if (!QFile::exists(out))
            qWarning() << p.readAll();
        return out;
    }

    void requireOffice()
    {
        // Skips the current test when no office program was found.
        if (m_office.isEmpty())
            QSKIP("libreoffice/soffice is not installed");
    }

    // Returns the path whether or not the export succeeded and only logs the error, so callers
    // check that the file exists.
    QString exportGrid(DataSet &ds, const QVector<ExportColumn> &columns, const QString &name)
    {
        const QString path = m_dir.filePath(name);
        QString error;
        if (!EXCEL_EXPORT(ds, columns, path, &error))
            qWarning() << error;
        return path;
    }

private slots:
    void initTestCase() { m_office = officeProgram(); }

    // 65535 rows by 256 columns is the largest accepted size and gives an empty refusal; one more
    // row or one more column is refused, and when both limits are exceeded the row message wins.
    void sizeLimits_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("columns");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("fullest sheet") << 65535 << 256 << QString();
        QTest::newRow("one row too many") << 65536 << 1 << u"表示している行数が多すぎます。"_s;
        QTest::newRow("one column too many") << 1 << 257 << u"表示している列数が多すぎます。"_s;
        QTest::newRow("rows are told first") << 70000 << 300 << u"表示している行数が多すぎます。"_s;
    }

    void sizeLimits()
    {
        QFETCH(int, rows);
        QFETCH(int, columns);
        QFETCH(QString, refusal);
        // The refusal is decided from the two counts alone, without a dataset.
        QCOMPARE(excelExportRefusal(rows, columns), refusal);
    }

    void oversizedListWritesNoWorkbook()
    {
        // One row over the limit: the refusal comes before any file is created, so the path must
        // not exist afterwards.
        auto ds = makeRows(65536);
        const QString path = m_dir.filePath(u"too-many.xlsx"_s);
        QString error;
        QVERIFY(!EXCEL_EXPORT(*ds, {{u"CD"_s, u"CD"_s}}, path, &error));
        QCOMPARE(error, u"表示している行数が多すぎます。"_s);
        QVERIFY(!QFile::exists(path));

        auto few = makeRows(1);
        // 257 copies of the same column are enough to exceed the column limit; the field does not
        // need to differ.
        const QVector<ExportColumn> wide(257, ExportColumn{u"CD"_s, u"CD"_s});
        QVERIFY(!EXCEL_EXPORT(*few, wide, path, &error));
        QCOMPARE(error, u"表示している列数が多すぎます。"_s);
        QVERIFY(!QFile::exists(path));
    }

    void unwritablePathIsNamedInTheMessage()
    {
        auto ds = makeRows(1);
        const QString path = m_dir.filePath(u"no-such-folder/list.xlsx"_s);
        QString error;
        QVERIFY(!EXCEL_EXPORT(*ds, {{u"CD"_s, u"CD"_s}}, path, &error));
        QCOMPARE(error, path + u"は他のアプリケーションで使用されているので書き込めません。"_s);
    }

    void workbookHoldsTheListAsTheGridShowsIt()
    {
        auto ds = makeGrid();
        ds->first();
        const QString xlsx = exportGrid(*ds, gridColumns(), u"grid.xlsx"_s);
        QVERIFY(QFile::exists(xlsx));
        // Exporting walks the rows and leaves the cursor on the last one (index 2 of the three
        // fixture rows).
        QCOMPARE(ds->currentIndex(), 2);
        requireOffice();

        // Numbers (unquoted) rounded and grouped as their display format shows them;
        // every other field text (quoted) as in the text file, line breaks kept in the
        // cell; null and the filler empty.
        const QString expected =
            u"\"コードNo\"\t\"資機材（うち非課税）\"\t\"単価\"\t\"金額\"\t\"率\"\t\"数量\"\t\"開始日\"\t\"備考\"\t\"予備\"\n"
            u"\"001\"\t\"say \"\"hi\"\"\"\t1,234.5\t1,234,567\t0.125\t\"3\"\t\"2013/07/01\"\t\"一行目\n二行目\"\t\n"
            u"\"002\"\t\"１\u301C９丁目\"\t\t-2,500\t\t\t\"2013/07/31 09:05:00\"\t\"LF\n改行\"\t\n"
            u"\"003\"\t\t0\t0\t\t\"-1\"\t\"1899/12/31 22:00:00\"\t\t\n"_s;
        QCOMPARE(readUtf8(convert(xlsx, kShownCsv, u"csv"_s)), expected);

        // Columns fitted to their contents: the long title's column is far wider
        // than the short one's.
        const QString fods = readUtf8(convert(xlsx, u"fods"_s, u"fods"_s));
        // Maps each column style name in the flat ODS to its width in inches.
        QHash<QString, double> styleWidth;
        static const QRegularExpression styleRe(
            uR"re(<style:style style:name="(co\d+)" style:family="table-column">\s*<style:table-column-properties[^>]*style:column-width="([\d.]+)in")re"_s);
        for (auto it = styleRe.globalMatch(fods); it.hasNext();) {
            const auto m = it.next();
            styleWidth[m.captured(1)] = m.captured(2).toDouble();
        }
        QStringList columnStyles;
        // The repeat attribute is optional; when it is present, for example co2 repeated 3 times,
        // the style is added once per covered column.
        static const QRegularExpression columnRe(uR"re(<table:table-column table:style-name="(co\d+)"(?: table:number-columns-repeated="(\d+)")?)re"_s);
        for (auto it = columnRe.globalMatch(fods); it.hasNext();) {
            const auto m = it.next();
            const int repeat = m.captured(2).isEmpty() ? 1 : m.captured(2).toInt();
            // The list is capped at nine entries, the number of exported columns, so styles for
            // columns beyond the list are ignored.
            for (int i = 0; i < repeat && columnStyles.size() < 9; ++i)
                columnStyles << m.captured(1);
        }
        // On failure, the first 2000 characters of the file are shown to help find a format
        // change.
        QVERIFY2(columnStyles.size() >= 6, qPrintable(fods.left(2000)));
        // Column 1 holds the long name title and column 5 holds the short quantity title; fitting
        // to contents must make the name column more than 2.5 times as wide.
        const double nameWidth = styleWidth.value(columnStyles[1]);
        const double quantityWidth = styleWidth.value(columnStyles[5]);
        QVERIFY2(quantityWidth > 0 && nameWidth > 2.5 * quantityWidth,
                 qPrintable(u"%1 vs %2"_s.arg(nameWidth).arg(quantityWidth)));
    }

    void emptyListGivesTheTitleRowOnly()
    {
        auto ds = makeRows(0);
        const QString xlsx = exportGrid(*ds, {{u"CD"_s, u"コード;No"_s}, {u"CD"_s, u"再掲"_s}}, u"empty.xlsx"_s);
        QVERIFY(QFile::exists(xlsx));
        requireOffice();
        // The semicolon in the first title is dropped in the sheet, just as it is in the text
        // file.
        QCOMPARE(readUtf8(convert(xlsx, kShownCsv, u"csv"_s)), u"\"コードNo\"\t\"再掲\"\n"_s);
    }

    void fullestSheetExports()
    {
        auto ds = makeRows(65535);
        const QString xlsx = exportGrid(*ds, {{u"CD"_s, u"CD"_s}}, u"fullest.xlsx"_s);
        QVERIFY(QFile::exists(xlsx));
        // The cursor ends on the last row, index 65534.
        QCOMPARE(ds->currentIndex(), 65534);
        requireOffice();
        // SkipEmptyParts drops the empty piece after the final newline, so the count is 65535 data
        // lines plus one title line.
        const QStringList lines = readUtf8(convert(xlsx, kShownCsv, u"csv"_s)).split(u'\n', Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 65536);
        QCOMPARE(lines.first(), u"\"CD\""_s);
        QCOMPARE(lines.at(1), u"\"1\""_s);
        QCOMPARE(lines.last(), u"\"65535\""_s);
    }
};

QTEST_GUILESS_MAIN(TestExcelExport)
#include "tst_excel_export.moc"
