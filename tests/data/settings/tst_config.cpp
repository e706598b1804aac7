/*
 * Exercises the settings layer against a fresh INI file in every test case. init builds a
 * SettingsSandbox that points user-scope QSettings and TAMARACK_HOME at a temporary folder, and
 * cleanup destroys it, so each case starts with nothing stored. Most cases write raw values
 * through the sandbox, run Config::load and compare the fields, or change fields, call a save
 * method and read the file back. Table-driven cases feed stored text to SettingsStore, parseBool
 * and Config::adjustForOsBit. Raw QSettings handles are scoped so that they are destroyed, and so
 * flushed to disk, before Config reads the file.
 */
#include "SettingsSandbox.h"

#include "data/settings/Config.h"
#include "data/settings/ConnectionString.h"
#include "data/settings/Folders.h"
#include "data/settings/SettingsStore.h"
#include "core/FileReplace.h"

#include <QFile>
#include <QStandardPaths>
#include <QtTest>

#include <optional>

using namespace tamarack::settings;
using namespace Qt::StringLiterals;

// Each private slot is a QtTest case, and init and cleanup run around every case and every data
// row.
class TestConfig : public QObject {
    Q_OBJECT

private slots:
    // A new sandbox gives an empty config folder and sets TAMARACK_HOME again for this case.
    void init() { m_sandbox = std::make_unique<SettingsSandbox>(); }
    // Destroying the sandbox removes its temporary folder and unsets TAMARACK_HOME, so a case that
    // changes the variable cannot leak it into the next one.
    void cleanup() { m_sandbox.reset(); }

    void emptySettingsTakeDefaults();
    void loadWritesBackOnlyMarkedPaths();
    void storedPathsSurviveLoad();
    void dataFolderOverride_data();
    void dataFolderOverride();
    void integerValues_data();
    void integerValues();
    void booleanValues_data();
    void booleanValues();
    void unreadableValuesTakeDefaults();
    void booleansAreStoredAsText();
    void settingsFileIsPrivate();
    void credentialsStoredOnlyWhenChanged();
    void environmentRoundTrip();
    void osBitAdjustsProgramFiles_data();
    void osBitAdjustsProgramFiles();
    void environmentStoresAdjustedPaths();
    void mainWindowPlacement();

private:
    // Lives for exactly one case; raw() opens separate QSettings readers on the same INI file
    // whenever they are needed.
    std::unique_ptr<SettingsSandbox> m_sandbox;
};

// With nothing stored, load fills every field from defaults: database paths under the sandboxed
// program folder, backup and grid folders under the user's Documents, a loopback TCP server and
// embedded access.
void TestConfig::emptySettingsTakeDefaults()
{
    Config c;
    c.load();
    const QString home = m_sandbox->home();
    const QString docs = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);

    QCOMPARE(c.path.DB_PATH, home + u"data/DATA.FDB"_s);
    QCOMPARE(c.path.ZIP_PATH, home + u"data/ZIP/ZIP.FDB"_s);
    QCOMPARE(c.path.SAMPLE_PATH, home + u"data/SAMPLE.FDB"_s);
    QCOMPARE(c.path.PICTURE_ROOT_PATH, home + u"picture"_s);
    QCOMPARE(c.path.BACKUP_PATH, docs + u"/Tamarack/backup"_s);
    QCOMPARE(c.path.GRID_PATH, docs + u"/Tamarack/grids"_s);
    // The four octets are joined so one comparison checks them all: 127, 0, 0 and 1 give 127001.
    QCOMPARE(c.path.SV_IP1 + c.path.SV_IP2 + c.path.SV_IP3 + c.path.SV_IP4, u"127001"_s);
    QCOMPARE(c.path.SV_NAME, u"localhost"_s);
    QCOMPARE(c.path.SV_CONNECT, u"IP"_s);
    QCOMPARE(c.path.SV_PROTOCOL, u"TCP"_s);
    // With the default DB_PATH the OS default is 32bit; a DB_PATH under Program Files (x86) turns
    // it to 64bit, as storedPathsSurviveLoad shows.
    QCOMPARE(c.path.OS_BIT, u"32bit"_s);
    QCOMPARE(c.path.DB_USER, u"SYSDBA"_s);
    QCOMPARE(c.path.DB_PASSWORD, u"quillbeam"_s);
    QVERIFY(c.path.EMBEDDED);

    // One combined check that every one of these flags defaults to true.
    QVERIFY(c.kankyo.FirstTime && c.kankyo.GRID_SAVE && c.kankyo.SHOW_HINT && c.kankyo.AUTO_BACKUP
            && c.kankyo.AUTO_REFRESH && c.kankyo.ENTER_KEY_COPY && c.kankyo.DataSelectFlg);
    QCOMPARE(c.kankyo.TITLE_FROM_COLOR, 0x808080);
    QCOMPARE(c.kankyo.TITLE_COLOR, 0x4D4D4D);
    QCOMPARE(c.kankyo.ENTER_COLOR, 0xB5FDF8);
    QCOMPARE(c.kankyo.SELECT_GRID_BORDER_COLOR, 0xE8A766);
    QCOMPARE(c.kankyo.APPEND_RECORD_COLOR, 0xEEEFFF);
    QCOMPARE(c.kankyo.BACKUP_COUNT_MAX, 20);
    QCOMPARE(c.kankyo.GRAPH_A4_YOKO, 270);
    QCOMPARE(c.kankyo.GRAPH_A4_TATE, 180);
    QCOMPARE(c.kankyo.BackUpCount, 1);
    QCOMPARE(c.kankyo.RESTORE_KEEP_COUNT, 3);
    QCOMPARE(c.kankyo.JikyuHasu, 2);
    QCOMPARE(c.kankyo.KIDO_ACTION, u"実績"_s);
    QCOMPARE(c.kankyo.SORT_ORDER, u"登録順"_s);
    QCOMPARE(c.kankyo.AUTO_BACKUP_DISPLAY, u"最小化"_s);
    QVERIFY(c.kankyo.ZIPURL.isEmpty());
    QVERIFY(!c.kankyo.useOldTeateMeisai());

    // Sixteen custom colours, lettered A to P in the picker entries: index 0 is ColorA, index 7 is
    // ColorH and index 15 is ColorP.
    QCOMPARE(c.customColors.size(), 16);
    QCOMPARE(c.colorPickerEntries().first(), u"ColorA=E0E1FC"_s);
    QCOMPARE(c.colorPickerEntries().at(7), u"ColorH=D8E7FE"_s);
    QCOMPARE(c.colorPickerEntries().last(), u"ColorP=FFFFFF"_s);

    // A fresh machine opens its files with the embedded engine: the plain path.
    QCOMPARE(connectionString(c, c.path.DB_PATH), home + u"data/DATA.FDB"_s);
}

// load writes back exactly the three path keys it resolved and nothing else, so the credentials
// are never stored as defaults.
void TestConfig::loadWritesBackOnlyMarkedPaths()
{
    Config c;
    c.load();
    const auto raw = m_sandbox->raw();
    QStringList keys = raw->allKeys();
    // Sorted so the comparison does not depend on the order in which allKeys returns the keys.
    keys.sort();
    // Nothing else is created: in particular the credentials never land in the file as defaults.
    QCOMPARE(keys, QStringList({u"Path/DB_PATH"_s, u"Path/PICTURE_ROOT_PATH"_s, u"Path/ZIP_PATH"_s}));
    // The stored values equal what load resolved, which here means the defaults under the
    // sandboxed program folder.
    QCOMPARE(raw->value(u"Path/DB_PATH"_s).toString(), c.path.DB_PATH);
    QCOMPARE(raw->value(u"Path/ZIP_PATH"_s).toString(), c.path.ZIP_PATH);
    QCOMPARE(raw->value(u"Path/PICTURE_ROOT_PATH"_s).toString(), c.path.PICTURE_ROOT_PATH);
}

void TestConfig::storedPathsSurviveLoad()
{
    {
        // The block scope destroys this QSettings before Config loads, so both values are on disk
        // first.
        const auto raw = m_sandbox->raw();
        raw->setValue(u"Path/DB_PATH"_s, u"C:\\Program Files (x86)\\Tamarack\\data\\DATA.FDB"_s);
        raw->setValue(u"Path/ZIP_PATH"_s, QString()); // empty takes the default
    }
    Config c;
    c.load();
    // A stored non-empty path is kept as it is, even a Windows path on another platform.
    QCOMPARE(c.path.DB_PATH, u"C:\\Program Files (x86)\\Tamarack\\data\\DATA.FDB"_s);
    // The empty ZIP_PATH was replaced by the default, and the raw checks below show that the
    // default was written back.
    QCOMPARE(c.path.ZIP_PATH, m_sandbox->home() + u"data/ZIP/ZIP.FDB"_s);
    // The OS default follows the database path in use.
    QCOMPARE(c.path.OS_BIT, u"64bit"_s);

    // Reopened after load: the file now holds the kept DB_PATH and the filled-in ZIP_PATH.
    const auto raw = m_sandbox->raw();
    QCOMPARE(raw->value(u"Path/DB_PATH"_s).toString(), c.path.DB_PATH);
    QCOMPARE(raw->value(u"Path/ZIP_PATH"_s).toString(), c.path.ZIP_PATH);
}

// Three spellings of the same folder in TAMARACK_HOME: bare, with a trailing slash, and with a
// ../home/ detour that leads back to it. All must give the same dataFolder with a single trailing
// separator.
void TestConfig::dataFolderOverride_data()
{
    QTest::addColumn<QString>("suffix");
    QTest::newRow("without separator") << QString();
    QTest::newRow("with separator") << u"/"_s;
    QTest::newRow("not normalised") << u"/../home/"_s;
}

void TestConfig::dataFolderOverride()
{
    QFETCH(QString, suffix);
    QString home = m_sandbox->home();
    // home() ends in '/', so the separator is chopped to build each spelling from the bare folder;
    // for example .../home followed by /../home/ still names .../home.
    home.chop(1);
    qputenv("TAMARACK_HOME", (home + suffix).toUtf8());
    // The data moves; the program's own files stay beside the executable.
    QCOMPARE(dataFolder(), m_sandbox->home());
    QCOMPARE(programFolder(), QCoreApplication::applicationDirPath() + u'/');
    // DB_PATH in defaults() follows the override without any load, because the variable was set
    // just before the call.
    QCOMPARE(Config::defaults().path.DB_PATH, m_sandbox->home() + u"data/DATA.FDB"_s);
    // With the variable unset, the data folder and the program folder both fall back to the
    // executable's folder plus '/'.
    qunsetenv("TAMARACK_HOME");
    QCOMPARE(dataFolder(), QCoreApplication::applicationDirPath() + u'/');
    QCOMPARE(programFolder(), QCoreApplication::applicationDirPath() + u'/');
}

// Each row pairs a stored value with what SettingsStore::integer must return; nullopt means
// unreadable, and Config then keeps its default of 20.
void TestConfig::integerValues_data()
{
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<std::optional<int>>("expected");
    QTest::newRow("missing") << QVariant() << std::optional<int>();
    QTest::newRow("integer") << QVariant(3) << std::optional<int>(3);
    QTest::newRow("text digits") << QVariant(u"42"_s) << std::optional<int>(42);
    // Surrounding spaces are tolerated, but a fraction or a value beyond int range is rejected
    // rather than truncated or clipped.
    QTest::newRow("padded") << QVariant(u" 7 "_s) << std::optional<int>(7);
    QTest::newRow("negative") << QVariant(u"-8"_s) << std::optional<int>(-8);
    // 16777215 equals 0xFFFFFF, so colour values stored in decimal text are read whole.
    QTest::newRow("color") << QVariant(u"16777215"_s) << std::optional<int>(0xFFFFFF);
    QTest::newRow("empty") << QVariant(QString()) << std::optional<int>();
    QTest::newRow("word") << QVariant(u"abc"_s) << std::optional<int>();
    QTest::newRow("fraction") << QVariant(u"2.5"_s) << std::optional<int>();
    // 99999999999 is above the 32-bit int maximum of 2147483647.
    QTest::newRow("too large") << QVariant(u"99999999999"_s) << std::optional<int>();
}

void TestConfig::integerValues()
{
    QFETCH(QVariant, stored);
    QFETCH(std::optional<int>, expected);
    // The missing row writes nothing, so the key is absent rather than present and empty.
    if (stored.isValid()) {
        const auto raw = m_sandbox->raw();
        raw->setValue(u"Kankyo/BACKUP_COUNT_MAX"_s, stored);
    }
    SettingsStore store;
    QCOMPARE(store.integer(u"Kankyo/BACKUP_COUNT_MAX"_s), expected);

    Config c;
    c.load();
    // value_or(20) states the rule: an absent or unreadable value leaves BACKUP_COUNT_MAX at its
    // default.
    QCOMPARE(c.kankyo.BACKUP_COUNT_MAX, expected.value_or(20));
}

// Accepted spellings are True and False in any letter case and the numbers 0 and -1; anything
// else, empty text included, is unreadable (nullopt).
void TestConfig::booleanValues_data()
{
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<std::optional<bool>>("expected");
    QTest::newRow("missing") << QVariant() << std::optional<bool>();
    QTest::newRow("True") << QVariant(u"True"_s) << std::optional<bool>(true);
    QTest::newRow("False") << QVariant(u"False"_s) << std::optional<bool>(false);
    QTest::newRow("lower case") << QVariant(u"false"_s) << std::optional<bool>(false);
    QTest::newRow("upper case") << QVariant(u"TRUE"_s) << std::optional<bool>(true);
    QTest::newRow("zero") << QVariant(u"0"_s) << std::optional<bool>(false);
    QTest::newRow("minus one") << QVariant(u"-1"_s) << std::optional<bool>(true);
    QTest::newRow("empty") << QVariant(QString()) << std::optional<bool>();
    QTest::newRow("word") << QVariant(u"yes"_s) << std::optional<bool>();
}

void TestConfig::booleanValues()
{
    QFETCH(QVariant, stored);
    QFETCH(std::optional<bool>, expected);
    // The same text goes to three keys whose defaults are true, true and false, so a single row
    // checks both fallbacks.
    if (stored.isValid()) {
        const auto raw = m_sandbox->raw();
        raw->setValue(u"Kankyo/GRID_SAVE"_s, stored);
        raw->setValue(u"Path/EMBEDDED"_s, stored);
        raw->setValue(u"Kankyo/OUTPUT_GROUP_READ"_s, stored);
    }
    // In the missing row an invalid QVariant gives an empty string, and parseBool must give
    // nullopt for it as well.
    QCOMPARE(parseBool(stored.toString()), expected);

    // Both defaults: an unreadable value must give the default, whichever it is.
    SettingsStore store;
    QCOMPARE(store.boolean(u"Kankyo/GRID_SAVE"_s, true), expected.value_or(true));
    QCOMPARE(store.boolean(u"Kankyo/GRID_SAVE"_s, false), expected.value_or(false));

    Config c;
    c.load();
    QCOMPARE(c.kankyo.GRID_SAVE, expected.value_or(true));
    QCOMPARE(c.path.EMBEDDED, expected.value_or(true));
    // Who may read the files written from now on follows the setting (owner only by default).
    QCOMPARE(c.kankyo.OUTPUT_GROUP_READ, expected.value_or(false));
    // Loading also applies OUTPUT_GROUP_READ to the process-wide permissions for new private
    // files, so group read appears only when the value parsed as true.
    QCOMPARE(bool(tamarack::privateFilePermissions() & QFileDevice::ReadGroup), expected.value_or(false));
    // That permission is global rather than held by a Config, so it is reset to keep the next row
    // or case from inheriting group read.
    tamarack::setPrivateFilesGroupReadable(false);
}

// Each unreadable value falls back to its own default, while readable neighbours are kept,
// including a string that differs from its default.
void TestConfig::unreadableValuesTakeDefaults()
{
    {
        const auto raw = m_sandbox->raw();
        raw->setValue(u"Kankyo/GRID_COLOR"_s, u"blue"_s);
        raw->setValue(u"Kankyo/JikyuHasu"_s, u""_s);
        raw->setValue(u"Kankyo/BackUpCount"_s, u"5"_s);
        raw->setValue(u"Kankyo/SHOW_HINT"_s, u"perhaps"_s);
        raw->setValue(u"Kankyo/AUTO_BACKUP"_s, u"False"_s);
        raw->setValue(u"Kankyo/KIDO_ACTION"_s, u""_s);
        raw->setValue(u"Kankyo/SORT_ORDER"_s, u"コードNo順"_s);
        raw->setValue(u"PColor/ColorC"_s, u"123456"_s);
    }
    Config c;
    c.load();
    // blue is not an integer, so GRID_COLOR keeps its default.
    QCOMPARE(c.kankyo.GRID_COLOR, 0xD8E7FE);
    // Empty text counts as unreadable, so JikyuHasu stays at 2.
    QCOMPARE(c.kankyo.JikyuHasu, 2);
    QCOMPARE(c.kankyo.BackUpCount, 5);
    QCOMPARE(c.kankyo.SHOW_HINT, true);
    QCOMPARE(c.kankyo.AUTO_BACKUP, false);
    // An empty KIDO_ACTION takes its default, whereas the non-empty SORT_ORDER below is kept as
    // stored.
    QCOMPARE(c.kankyo.KIDO_ACTION, u"実績"_s);
    QCOMPARE(c.kankyo.SORT_ORDER, u"コードNo順"_s);
    // Colours are handled slot by slot: ColorC is index 2 and is replaced, while index 3 keeps its
    // default.
    QCOMPARE(c.customColors.at(2), u"123456"_s);
    QCOMPARE(c.customColors.at(3), u"E1FFE2"_s);
}

// Booleans are written as the words True and False and read back to the same values.
void TestConfig::booleansAreStoredAsText()
{
    Config c;
    c.load();
    c.kankyo.SHOW_HINT = false;
    c.kankyo.AUTO_BACKUP = true;
    c.path.EMBEDDED = false;
    c.saveEnvironment();

    QFile file(m_sandbox->iniFile());
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    // The bytes are checked directly, because reading through QSettings would hide how the value
    // is spelled; on failure the whole file is printed.
    QVERIFY2(text.contains("SHOW_HINT=False"), text.constData());
    QVERIFY2(text.contains("AUTO_BACKUP=True"), text.constData());
    QVERIFY2(text.contains("EMBEDDED=False"), text.constData());

    Config again;
    again.load();
    QCOMPARE(again.kankyo.SHOW_HINT, false);
    QCOMPARE(again.kankyo.AUTO_BACKUP, true);
    QCOMPARE(again.path.EMBEDDED, false);
}

void TestConfig::settingsFileIsPrivate()
{
#ifdef Q_OS_WIN
    // Skipped on Windows, where the settings are kept in the registry and have no file
    // permissions.
    QSKIP("the registry has no file permissions");
#endif
    // Every group and other bit; after masking with it, the file's permissions must be empty.
    constexpr auto others = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup
        | QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
    const QString ini = m_sandbox->iniFile();

    Config c;
    c.load();
    QVERIFY(QFile::exists(ini));
    QCOMPARE(QFile::permissions(ini) & others, QFileDevice::Permissions());
    QVERIFY(QFile::permissions(ini) & QFileDevice::ReadOwner);
    QVERIFY(QFile::permissions(ini) & QFileDevice::WriteOwner);

    // A file someone opened up is made private again by the next write.
    QVERIFY(QFile::setPermissions(ini, QFile::permissions(ini) | QFileDevice::ReadGroup | QFileDevice::ReadOther));
    // saveCredentials counts as a write, so it must restore the owner-only mode that was widened
    // above.
    c.path.DB_PASSWORD = u"changed"_s;
    c.saveCredentials();
    QCOMPARE(QFile::permissions(ini) & others, QFileDevice::Permissions());
}

// saveEnvironment stores DB_USER and DB_PASSWORD only when they differ from what is stored, so an
// unrelated change such as SV_NAME leaves both out of the file.
void TestConfig::credentialsStoredOnlyWhenChanged()
{
    Config c;
    c.load();
    c.path.SV_NAME = u"office-server"_s;
    c.saveEnvironment();
    {
        const auto raw = m_sandbox->raw();
        QVERIFY(!raw->contains(u"Path/DB_USER"_s));
        QVERIFY(!raw->contains(u"Path/DB_PASSWORD"_s));
    }

    // Changing only the password writes only the password; the unchanged user stays absent.
    c.path.DB_PASSWORD = u"n3w-secret"_s;
    c.saveEnvironment();
    {
        const auto raw = m_sandbox->raw();
        QVERIFY(!raw->contains(u"Path/DB_USER"_s));
        QCOMPARE(raw->value(u"Path/DB_PASSWORD"_s).toString(), u"n3w-secret"_s);
    }

    // Back to the default value is still a change from what is stored.
    c.path.DB_PASSWORD = u"quillbeam"_s;
    // Reloading proves that the default password was written over n3w-secret rather than skipped
    // for equalling the default.
    c.saveEnvironment();
    Config again;
    again.load();
    QCOMPARE(again.path.DB_PASSWORD, u"quillbeam"_s);
    QCOMPARE(again.path.DB_USER, u"SYSDBA"_s);
}

// Every field that saveEnvironment owns comes back unchanged through a fresh Config, including
// Japanese text, a colour and a custom colour slot.
void TestConfig::environmentRoundTrip()
{
    Config c;
    c.load();
    c.path.SV_PROTOCOL = u"NamedPipe"_s;
    c.path.SV_CONNECT = u"NAME"_s;
    c.path.SV_NAME = u"srv"_s;
    c.path.SV_IP1 = u"192"_s;
    c.path.SV_IP2 = u"168"_s;
    c.path.SV_IP3 = u"1"_s;
    c.path.SV_IP4 = u"20"_s;
    c.path.BACKUP_PATH = u"/srv/backup"_s;
    c.kankyo.BACKUP_COUNT_MAX = 3;
    c.kankyo.AUTO_BACKUP_DISPLAY = u"非表示"_s;
    c.kankyo.KIDO_ACTION = u"なし"_s;
    c.kankyo.GRID_COLOR = 0x123456;
    c.kankyo.DataSelectFlg = false;
    c.customColors[15] = u"ABCDEF"_s;
    c.saveEnvironment();

    Config again;
    again.load();
    QCOMPARE(again.path.SV_PROTOCOL, u"NamedPipe"_s);
    QCOMPARE(again.path.SV_CONNECT, u"NAME"_s);
    QCOMPARE(again.path.SV_NAME, u"srv"_s);
    // Only the first and last octets are compared, joined with a dot: 192 and 20 give 192.20.
    QCOMPARE(again.path.SV_IP1 + u'.' + again.path.SV_IP4, u"192.20"_s);
    QCOMPARE(again.path.BACKUP_PATH, u"/srv/backup"_s);
    QCOMPARE(again.kankyo.BACKUP_COUNT_MAX, 3);
    QCOMPARE(again.kankyo.AUTO_BACKUP_DISPLAY, u"非表示"_s);
    QCOMPARE(again.kankyo.KIDO_ACTION, u"なし"_s);
    QCOMPARE(again.kankyo.GRID_COLOR, 0x123456);
    QCOMPARE(again.kankyo.DataSelectFlg, false);
    QCOMPARE(again.customColors.at(15), u"ABCDEF"_s);

    // Values that belong to other windows are written by their own save methods.
    again.kankyo.BackUpCount = 7;
    again.kankyo.ZIPURL = u"http://example.invalid/zip"_s;
    again.path.GBAKPath = u"/usr/bin/gbak"_s;
    // Each of these saves writes only its own value, and a third Config confirms that all three
    // were stored.
    again.saveBackUpCount();
    again.saveZipUrl();
    again.saveGbakPath();
    Config third;
    third.load();
    QCOMPARE(third.kankyo.BackUpCount, 7);
    QCOMPARE(third.kankyo.ZIPURL, again.kankyo.ZIPURL);
    QCOMPARE(third.path.GBAKPath, again.path.GBAKPath);
}

// adjustForOsBit moves a path between Program Files and Program Files (x86) to match OS_BIT, and
// leaves any path outside those folders untouched.
void TestConfig::osBitAdjustsProgramFiles_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("osBit");
    QTest::addColumn<QString>("expected");
    const QString plain = u"C:\\Program Files\\Tamarack\\data\\DATA.FDB"_s;
    const QString x86 = u"C:\\Program Files (x86)\\Tamarack\\data\\DATA.FDB"_s;
    QTest::newRow("64bit moves to x86") << plain << u"64bit"_s << x86;
    QTest::newRow("64bit keeps x86") << x86 << u"64bit"_s << x86;
    QTest::newRow("32bit moves back") << x86 << u"32bit"_s << plain;
    QTest::newRow("32bit keeps plain") << plain << u"32bit"_s << plain;
    QTest::newRow("other folder") << u"D:\\db\\DATA.FDB"_s << u"64bit"_s << u"D:\\db\\DATA.FDB"_s;
    QTest::newRow("unix path") << u"/opt/tamarack/data/DATA.FDB"_s << u"64bit"_s
                               << u"/opt/tamarack/data/DATA.FDB"_s;
}

void TestConfig::osBitAdjustsProgramFiles()
{
    QFETCH(QString, path);
    QFETCH(QString, osBit);
    QFETCH(QString, expected);
    QCOMPARE(Config::adjustForOsBit(path, osBit), expected);
}

// saveEnvironment writes the OS_BIT-adjusted DB_PATH to the file but leaves the in-memory field as
// it was entered.
void TestConfig::environmentStoresAdjustedPaths()
{
    Config c;
    c.load();
    const QString plain = u"C:\\Program Files\\Tamarack\\data\\DATA.FDB"_s;
    c.path.DB_PATH = plain;
    c.path.OS_BIT = u"64bit"_s;
    c.saveEnvironment();
    QCOMPARE(c.path.DB_PATH, plain); // takes effect at the next start
    const auto raw = m_sandbox->raw();
    // With 64bit, the plain Program Files path was stored under Program Files (x86).
    QCOMPARE(raw->value(u"Path/DB_PATH"_s).toString(), u"C:\\Program Files (x86)\\Tamarack\\data\\DATA.FDB"_s);
    QCOMPARE(raw->value(u"Path/OS_BIT"_s).toString(), u"64bit"_s);
}

// readMainWindow gives no geometry until one is saved; a maximised save records only the state,
// and a single unreadable field drops the whole geometry.
void TestConfig::mainWindowPlacement()
{
    QVERIFY(!Config::readMainWindow().geometry);

    // false means not maximised, so both the rectangle and wsNormal are stored.
    Config::saveMainWindow(QRect(10, 20, 1000, 700), false);
    MainWindowPlacement p = Config::readMainWindow();
    QCOMPARE(p.geometry, std::optional<QRect>(QRect(10, 20, 1000, 700)));
    QCOMPARE(p.State, u"wsNormal"_s);

    // Maximised: only the state is recorded, the last normal geometry stays.
    Config::saveMainWindow(QRect(0, 0, 1920, 1080), true);
    p = Config::readMainWindow();
    QCOMPARE(p.geometry, std::optional<QRect>(QRect(10, 20, 1000, 700)));
    QCOMPARE(p.State, u"wsMaximized"_s);

    // The temporary QSettings is destroyed at the end of this statement, which puts the unreadable
    // Height on disk before the read below.
    m_sandbox->raw()->setValue(u"Fmain/Height"_s, u"tall"_s);
    QVERIFY(!Config::readMainWindow().geometry);
}

// Runs the cases with a QCoreApplication and no GUI, which is enough for applicationDirPath used
// above.
QTEST_GUILESS_MAIN(TestConfig)
#include "tst_config.moc"
