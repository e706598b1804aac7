#include "ExportFixture.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>

using namespace tamarack;
using namespace tamarack::data;
using namespace tamarack::data::test;

namespace {

QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// The process may not grow a file beyond `bytes` while it lives.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &m_old);
        m_oldHandler = std::signal(SIGXFSZ, SIG_IGN); // a failed write, not a dead process
        rlimit limit = m_old;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &m_old);
        std::signal(SIGXFSZ, m_oldHandler);
    }

private:
    rlimit m_old{};
    void (*m_oldHandler)(int) = nullptr;
};

int fileMode(const QString &path)
{
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 0777) : -1;
}

} // namespace

class TestCsvExport : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

private slots:
    void writesTheListAsOtherProgramsReadIt()
    {
        auto ds = makeGrid();
        ds->first();
        const QString path = m_dir.filePath(u"資機材.txt"_s);
        QString error;
        QVERIFY2(CSV_EXPORT(*ds, gridColumns(), path, &error), qPrintable(error));

        // CP932; the wave dash leaves as the Windows byte pair 81 60; inner quotes are
        // doubled; both kinds of line break vanish; the filler stays in text files.
        const QByteArray expected =
            "\"\x83R\x81[\x83hNo\",\"\x8E\x91\x8B@\x8D\xDE\x81i\x82\xA4\x82\xBF\x94\xF1\x89\xDB\x90\xC5\x81j\","
            "\"\x92P\x89\xBF\",\"\x8B\xE0\x8Az\",\"\x97\xA6\",\"\x90\x94\x97\xCA\",\"\x8AJ\x8En\x93\xFA\","
            "\"\x94\xF5\x8Dl\",\"\x97\x5C\x94\xF5\"\r\n"
            "\"001\",\"say \"\"hi\"\"\",\"1234.5\",\"1234567.4\",\"0.125\",\"3\",\"2013/07/01\","
            "\"\x88\xEA\x8Ds\x96\xDA\x93\xF1\x8Ds\x96\xDA\",\"\"\r\n"
            "\"002\",\"\x82P\x81`\x82X\x92\x9A\x96\xDA\",\"\",\"-2500\",\"\",\"\",\"2013/07/31 09:05:00\","
            "\"LF\x89\xFC\x8Ds\",\"\"\r\n"
            "\"003\",\"\xFC" "K\xFC" "K\",\"0.004\",\"0\",\"\",\"-1\",\"1899/12/31 22:00:00\",\"\",\"\"\r\n";
        QCOMPARE(readAll(path), expected);
        QCOMPARE(ds->currentIndex(), 2); // left on the last row
        // Names, addresses and wages: the owner's alone.
        QCOMPARE(fileMode(path), 0600);
    }

    void emptyListWritesTheTitleLineOnly()
    {
        // Titles of two lines in the grid ("コード;No", "計算\n方法") are one line in the file.
        auto ds = makeRows(0);
        const QString path = m_dir.filePath(u"empty.txt"_s);
        QString error;
        QVERIFY2(CSV_EXPORT(*ds, {{u"CD"_s, u"コード;No"_s}, {u"CD"_s, u"計算\n方法"_s}, {u"CD"_s, u"時間\r\n内"_s}}, path,
                            &error),
                 qPrintable(error));
        QCOMPARE(readAll(path), QByteArray("\"\x83R\x81[\x83hNo\",\"\x8C\x76\x8E\x5A\x95\xFB\x96\x40\","
                                           "\"\x8E\x9E\x8A\xD4\x93\xE0\"\r\n"));
    }

    void characterWithoutCp932CodeIsWrittenAsQuestionMark()
    {
        DataSet ds(u"CDS_MEMO"_s, {FieldDef::text(u"MEMO"_s, 50).inMemory()});
        ds.loadRows({u"MEMO"_s}, std::vector<std::vector<Value>>{{u"A\U0001F600B\u00E9\u2460"_s}});
        const QString path = m_dir.filePath(u"memo.txt"_s);
        QString error;
        QVERIFY2(CSV_EXPORT(ds, {{u"MEMO"_s, u"M"_s}}, path, &error), qPrintable(error));
        // One "?" per character (the emoji is one), and ① keeps its CP932 code.
        QCOMPARE(readAll(path), QByteArray("\"M\"\r\n\"A?B?\x87@\"\r\n"));
    }

    void pendingEditIsPostedFirst()
    {
        auto ds = makeRows(2);
        ds->first();
        ds->field("CD").setValue(Value(u"9"_s));
        const QString path = m_dir.filePath(u"edited.txt"_s);
        QString error;
        QVERIFY2(CSV_EXPORT(*ds, {{u"CD"_s, u"CD"_s}}, path, &error), qPrintable(error));
        QCOMPARE(readAll(path), QByteArray("\"CD\"\r\n\"9\"\r\n\"2\"\r\n"));
        QCOMPARE(ds->state(), DataSetState::Browse);
    }

    void refusalsWriteNothing()
    {
        QString error;

        // An edit its dataset refuses to post: its message, no file, still editing.
        auto refusing = makeRows(1);
        refusing->onBeforePost([](DataSet &) { return u"コードNoを入力して下さい。"_s; });
        refusing->field("CD").setValue(Value());
        const QString refusedPath = m_dir.filePath(u"refused.txt"_s);
        QVERIFY(!CSV_EXPORT(*refusing, {{u"CD"_s, u"CD"_s}}, refusedPath, &error));
        QCOMPARE(error, u"コードNoを入力して下さい。"_s);
        QVERIFY(!QFile::exists(refusedPath));
        QVERIFY(refusing->isEditing());

        // A closed dataset: nothing to do, no message.
        DataSet closed(u"CDS_CLOSED"_s, {FieldDef::text(u"CD"_s, 5)});
        error = u"stale"_s;
        QVERIFY(!CSV_EXPORT(closed, {{u"CD"_s, u"CD"_s}}, m_dir.filePath(u"closed.txt"_s), &error));
        QVERIFY(error.isEmpty());
        QVERIFY(!QFile::exists(m_dir.filePath(u"closed.txt"_s)));
    }

    void fileThatCannotBeOpenedIsNamedInTheMessage()
    {
        auto ds = makeRows(3);
        ds->first();
        const QString path = m_dir.filePath(u"no-such-folder/list.txt"_s);
        QString error;
        QVERIFY(!CSV_EXPORT(*ds, {{u"CD"_s, u"CD"_s}}, path, &error));
        QCOMPARE(error, path + u"は他のアプリケーションで使用されているので書き込めません。"_s);
        QCOMPARE(ds->currentIndex(), 0); // nothing was read
    }

    void failedWriteKeepsTheOldFile()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(u"old.txt"_s);
        writeFile(path, "previous export\r\n");
        auto ds = makeRows(2000); // about 16 KB
        QString error;
        bool ok = true;
        {
            FileSizeLimit limit(4096);
            ok = CSV_EXPORT(*ds, {{u"CD"_s, u"CD"_s}}, path, &error);
        }
        QVERIFY(!ok);
        QCOMPARE(error, u"書込みに失敗しました。"_s);
        QCOMPARE(readAll(path), QByteArray("previous export\r\n"));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{u"old.txt"_s}); // no stray temporary file
    }
};

QTEST_GUILESS_MAIN(TestCsvExport)
#include "tst_csv_export.moc"
