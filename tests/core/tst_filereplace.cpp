#include "core/FileReplace.h"

#include "support/FullDisk.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

using namespace tamarack;
using namespace Qt::StringLiterals;

namespace {

QByteArray read(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

void write(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

constexpr auto kModeBits = QFileDevice::Permissions(0x7777);

} // namespace

// The one writer behind every output: a file takes its name only when every byte is on the
// disk, a set of files enters its folder whole, and both are readable by their owner only.
class TestFileReplace : public QObject {
    Q_OBJECT

private slots:
    // The ways a full disk shows: a write that fails, a write cut short (which the file reports
    // as fewer bytes written, not as an error), or (everything fitting in the file's buffer)
    // only the last flush.
    void fullDiskKeepsTheEarlierFile_data()
    {
        QTest::addColumn<int>("size");
        QTest::addColumn<int>("room");
        QTest::newRow("fails on a write") << (128 << 10) << 0; // past the file's buffer, within the disk
        QTest::newRow("cut short") << (128 << 10) << (64 << 10);
        QTest::newRow("fails on the last flush") << 100 << 0;
    }
    void fullDiskKeepsTheEarlierFile()
    {
        QFETCH(int, size);
        QFETCH(int, room);
        test::FullDisk disk;
        if (!disk.isValid())
            QSKIP("mounting a small file system takes root");
        const QString path = disk.filePath(u"out.bin"_s);
        write(path, "earlier");
        QVERIFY(disk.fill(room));
        {
            ReplacingFile file(path);
            QVERIFY(file.open());
            file.file().write(QByteArray(size, 'n'));
            QVERIFY(!file.commit());
        }
        QCOMPARE(read(path), QByteArray("earlier"));
        QCOMPARE(QDir(QFileInfo(path).path()).entryList(QDir::Files), QStringList{u"out.bin"_s});
        disk.empty();
        ReplacingFile file(path);
        QVERIFY(file.open());
        file.file().write(QByteArray(size, 'n'));
        QVERIFY(file.commit());
        QCOMPARE(read(path), QByteArray(size, 'n'));
    }

    void unfinishedFileLeavesNothing()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(u"out.bin"_s);
        write(path, "earlier");
        {
            ReplacingFile file(path);
            QVERIFY(file.open());
            file.file().write("half");
        } // an error thrown while writing
        QCOMPARE(read(path), QByteArray("earlier"));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{u"out.bin"_s});
    }

    // Owner-only whatever the umask and the earlier file's mode; the group may read when the
    // settings say so.
    void permissions_data()
    {
        QTest::addColumn<int>("mask");
        QTest::addColumn<bool>("groupReadable");
        QTest::addColumn<int>("mode");
        QTest::newRow("umask 022") << 022 << false << 0x6000;
        QTest::newRow("umask 077") << 077 << false << 0x6000;
        QTest::newRow("group may read") << 022 << true << 0x6040;
    }
    void permissions()
    {
        QFETCH(int, mask);
        QFETCH(bool, groupReadable);
        QFETCH(int, mode);
        QTemporaryDir dir;
        const QString path = dir.filePath(u"out.csv"_s);
        write(path, "earlier");
        QVERIFY(QFile::setPermissions(path, QFileDevice::Permissions(0x6644)));
        const mode_t saved = ::umask(mode_t(mask));
        setPrivateFilesGroupReadable(groupReadable);
        ReplacingFile file(path);
        const bool opened = file.open();
        file.file().write("new");
        const bool committed = file.commit();
        setPrivateFilesGroupReadable(false);
        ::umask(saved);
        QVERIFY(opened && committed);
        QCOMPARE(QFile::permissions(path) & kModeBits & ~QFileDevice::Permissions(0x0700),
                 QFileDevice::Permissions(mode));
    }

    // A set goes into a new folder in one step, or into an existing one beside what is there;
    // a set never committed leaves the folder as it was and nothing beside it.
    void setEntersItsFolderWhole_data()
    {
        QTest::addColumn<bool>("folderExists");
        QTest::addColumn<bool>("commit");
        QTest::newRow("new folder") << false << true;
        QTest::newRow("existing folder") << true << true;
        QTest::newRow("new folder, failed part-way") << false << false;
        QTest::newRow("existing folder, failed part-way") << true << false;
    }
    void setEntersItsFolderWhole()
    {
        QFETCH(bool, folderExists);
        QFETCH(bool, commit);
        QTemporaryDir parent;
        const QString folder = parent.filePath(u"mail"_s);
        if (folderExists) {
            QVERIFY(QDir().mkpath(folder));
            write(folder + u"/own.txt"_s, "own");
            write(folder + u"/b.pdf"_s, "earlier b");
        }
        {
            StagedFolder set(folder + u'/');
            QVERIFY(set.isValid());
            write(set.filePath(u"a.pdf"_s), "a");
            write(set.filePath(u"b.pdf"_s), "b");
            QCOMPARE(set.existingNames(), folderExists ? QStringList{u"b.pdf"_s} : QStringList());
            if (commit) {
                QStringList moved;
                QString error;
                QVERIFY2(set.commit(&moved, &error), qPrintable(error));
                QCOMPARE(moved, (QStringList{u"a.pdf"_s, u"b.pdf"_s}));
            }
        }
        QStringList expected = folderExists ? QStringList{u"b.pdf"_s, u"own.txt"_s} : QStringList();
        if (commit)
            expected = folderExists ? QStringList{u"a.pdf"_s, u"b.pdf"_s, u"own.txt"_s} : QStringList{u"a.pdf"_s, u"b.pdf"_s};
        QCOMPARE(QDir(folder).entryList(QDir::Files, QDir::Name), expected);
        if (folderExists)
            QCOMPARE(read(folder + u"/b.pdf"_s), commit ? QByteArray("b") : QByteArray("earlier b"));
        QCOMPARE(QDir(parent.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 folderExists || commit ? QStringList{u"mail"_s} : QStringList());
    }
};

QTEST_GUILESS_MAIN(TestFileReplace)
#include "tst_filereplace.moc"
