/*
 * Checks the platform queries. The official host name must start from the local one. On systems
 * other than Windows, the documents folder must follow the XDG user-dirs file found through HOME
 * and XDG_CONFIG_HOME. The product version must be three dotted numbers.
 */
#include "core/SystemInfo.h"

#include <QDir>
#include <QRegularExpression>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QTest>

using namespace tamarack;
using namespace Qt::StringLiterals;

class TestSystemInfo : public QObject {
    Q_OBJECT

private slots:
    // The official name is the local name, possibly qualified by a domain.
    void hostName()
    {
        const QString name = GET_MY_HOST_NAME();
        const QString local = QSysInfo::machineHostName();
        QVERIFY(!name.isEmpty());
        // The comparison ignores case and accepts either the bare local name or that name followed
        // by a dot and a domain.
        QVERIFY2(name.compare(local, Qt::CaseInsensitive) == 0
                     || name.startsWith(local + u'.', Qt::CaseInsensitive),
                 qPrintable(name + u" / "_s + local));
    }

#ifndef Q_OS_WIN
    // The documents folder follows the user's own settings, not a fixed path.
    void documentsFolder()
    {
        QTemporaryDir home;
        QVERIFY(home.isValid());
        const QByteArray savedHome = qgetenv("HOME");
        const QByteArray savedConfig = qgetenv("XDG_CONFIG_HOME");
        qputenv("HOME", QFile::encodeName(home.path()));
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.filePath(u"config"_s)));

        // No user-dirs.dirs exists yet, so the default under HOME is expected.
        QCOMPARE(GetMyDocFolderPath(), home.filePath(u"Documents"_s));

        QDir(home.path()).mkpath(u"config"_s);
        QFile dirs(home.filePath(u"config/user-dirs.dirs"_s));
        QVERIFY(dirs.open(QIODevice::WriteOnly));
        // The value holds $HOME, which must be expanded; the folder name is written as UTF-8
        // bytes.
        dirs.write("XDG_DOCUMENTS_DIR=\"$HOME/\xe6\x9b\xb8\xe9\xa1\x9e\"\n"); // 書類
        dirs.close();
        QCOMPARE(GetMyDocFolderPath(), home.filePath(u"書類"_s));

        // Restores the environment: XDG_CONFIG_HOME is unset again if it had no value before.
        qputenv("HOME", savedHome);
        if (savedConfig.isNull())
            qunsetenv("XDG_CONFIG_HOME");
        else
            qputenv("XDG_CONFIG_HOME", savedConfig);
    }
#endif

    void productVersion()
    {
        // "1.2.3" matches, while "1.2" or "1.2.3-beta" do not.
        QVERIFY(QRegularExpression(u"^\\d+\\.\\d+\\.\\d+$"_s).match(GetProductVersion()).hasMatch());
    }
};

QTEST_GUILESS_MAIN(TestSystemInfo)
#include "tst_systeminfo.moc"
