/*
 * Reads and writes the program's settings through SettingsStore, under keys of the form
 * "group/name" such as "Path/DB_PATH". defaults builds the complete baseline for this machine.
 * load reads every key with that baseline as fallback, using the Entry tables of member pointers
 * so one loop covers each group of same-typed fields. saveEnvironment writes a large subset at
 * once, while each small save method writes a single value. Window placement is read and written
 * separately through readMainWindow and saveMainWindow.
 */
#include "Config.h"

#include "Folders.h"
#include "SettingsStore.h"

#include "core/FileReplace.h"

#include <QStandardPaths>
#include <QSysInfo>

#include <array>

namespace tamarack::settings {

namespace {

// Reserves the joined length before appending: group "Kankyo" and name "GRID_SAVE" give
// "Kankyo/GRID_SAVE".
QString key(QStringView group, QStringView name)
{
    QString k;
    k.reserve(group.size() + 1 + name.size());
    return k.append(group).append(u'/').append(name);
}

constexpr QStringView kPath = u"Path";
constexpr QStringView kKankyo = u"Kankyo";
constexpr QStringView kPColor = u"PColor";
constexpr QStringView kFmain = u"Fmain";

// Pairs a store key name with a pointer to the member it fills; the Group parameter lets one
// template serve both PathSettings and KankyoSettings.
template <class Group, class T>
struct Entry {
    QStringView name;
    T Group::*member;
};

// Plain string values of "Path"; OS_BIT, GBAKPath and the credentials are handled on their own.
constexpr std::array<Entry<PathSettings, QString>, 12> kPathStrings{{
    {u"DB_PATH", &PathSettings::DB_PATH},
    {u"ZIP_PATH", &PathSettings::ZIP_PATH},
    {u"BACKUP_PATH", &PathSettings::BACKUP_PATH},
    {u"GRID_PATH", &PathSettings::GRID_PATH},
    {u"SV_IP1", &PathSettings::SV_IP1},
    {u"SV_IP2", &PathSettings::SV_IP2},
    {u"SV_IP3", &PathSettings::SV_IP3},
    {u"SV_IP4", &PathSettings::SV_IP4},
    {u"SV_NAME", &PathSettings::SV_NAME},
    {u"SV_CONNECT", &PathSettings::SV_CONNECT},
    {u"SV_PROTOCOL", &PathSettings::SV_PROTOCOL},
    {u"PICTURE_ROOT_PATH", &PathSettings::PICTURE_ROOT_PATH},
}};

// Adding an entry means raising the array size too, or the last entry holds a null member pointer.
// kColors is kept separate because saveEnvironment writes all of it, while only some of these
// bools and of kOtherInts are saved there.
constexpr std::array<Entry<KankyoSettings, bool>, 8> kKankyoBools{{
    {u"FirstTime", &KankyoSettings::FirstTime},
    {u"GRID_SAVE", &KankyoSettings::GRID_SAVE},
    {u"SHOW_HINT", &KankyoSettings::SHOW_HINT},
    {u"AUTO_BACKUP", &KankyoSettings::AUTO_BACKUP},
    {u"AUTO_REFRESH", &KankyoSettings::AUTO_REFRESH},
    {u"ENTER_KEY_COPY", &KankyoSettings::ENTER_KEY_COPY},
    {u"DataSelectFlg", &KankyoSettings::DataSelectFlg},
    {u"OUTPUT_GROUP_READ", &KankyoSettings::OUTPUT_GROUP_READ},
}};

constexpr std::array<Entry<KankyoSettings, int>, 7> kColors{{
    {u"TITLE_FROM_COLOR", &KankyoSettings::TITLE_FROM_COLOR},
    {u"TITLE_COLOR", &KankyoSettings::TITLE_COLOR},
    {u"TITLE_FONT_COLOR", &KankyoSettings::TITLE_FONT_COLOR},
    {u"READ_ONLY_COLOR", &KankyoSettings::READ_ONLY_COLOR},
    {u"GRID_COLOR", &KankyoSettings::GRID_COLOR},
    {u"ENTER_COLOR", &KankyoSettings::ENTER_COLOR},
    {u"APPEND_RECORD_COLOR", &KankyoSettings::APPEND_RECORD_COLOR},
}};

constexpr std::array<Entry<KankyoSettings, int>, 10> kOtherInts{{
    {u"SELECT_GRID_BORDER_COLOR", &KankyoSettings::SELECT_GRID_BORDER_COLOR},
    {u"SELECT_GRID_COLOR", &KankyoSettings::SELECT_GRID_COLOR},
    {u"BACKUP_COUNT_MAX", &KankyoSettings::BACKUP_COUNT_MAX},
    {u"GRAPH_A4_YOKO", &KankyoSettings::GRAPH_A4_YOKO},
    {u"GRAPH_A4_TATE", &KankyoSettings::GRAPH_A4_TATE},
    {u"BackUpCount", &KankyoSettings::BackUpCount},
    {u"RESTORE_KEEP_COUNT", &KankyoSettings::RESTORE_KEEP_COUNT},
    {u"KEEP_YEARS_SEIKYU", &KankyoSettings::KEEP_YEARS_SEIKYU},
    {u"KEEP_YEARS_KYUYO", &KankyoSettings::KEEP_YEARS_KYUYO},
    {u"JikyuHasu", &KankyoSettings::JikyuHasu},
}};

constexpr std::array<Entry<KankyoSettings, QString>, 5> kKankyoStrings{{
    {u"KIDO_ACTION", &KankyoSettings::KIDO_ACTION},
    {u"SORT_ORDER", &KankyoSettings::SORT_ORDER},
    {u"AUTO_BACKUP_DISPLAY", &KankyoSettings::AUTO_BACKUP_DISPLAY},
    {u"ZIPURL", &KankyoSettings::ZIPURL},
    {u"USE_OLD_TEATE_MEISAI_FLG", &KankyoSettings::USE_OLD_TEATE_MEISAI_FLG},
}};

// The store holds sixteen color slots, ColorA to ColorP; defaults pads to this count and load
// reads exactly this many.
constexpr qsizetype kCustomColorCount = 16;

QString colorName(qsizetype i)
{
    // i = 0 gives "ColorA" and i = 15 gives "ColorP".
    return QStringLiteral("Color") + QChar(char16_t(u'A' + i));
}

QString defaultOsBit(const QString &dbPath)
{
    // A database path inside "Program Files (x86)" gives the 64-bit default; any other path gives
    // the 32-bit one.
    return dbPath.contains(u"Program Files (x86)") ? QStringLiteral("64bit") : QStringLiteral("32bit");
}

QString defaultGbakPath()
{
#ifdef Q_OS_WIN
    return {}; // located through the Firebird installation when first needed
#else
    return QStandardPaths::findExecutable(QStringLiteral("gbak"));
#endif
}

} // namespace

// Paths are built from dataFolder and documentsFolder, so the defaults, and every fallback load
// and saveEnvironment take from them, depend on this machine.
Config Config::defaults()
{
    Config c;
    const QString program = dataFolder();
    const QString documents = documentsFolder();
    PathSettings &p = c.path;
    p.DB_PATH = program + nativeRelative(QStringLiteral("data/DATA.FDB"));
    p.ZIP_PATH = program + nativeRelative(QStringLiteral("data/ZIP/ZIP.FDB"));
    p.BACKUP_PATH = documents + nativeRelative(QStringLiteral("/Tamarack/backup"));
    p.GRID_PATH = documents + nativeRelative(QStringLiteral("/Tamarack/grids"));
    p.SV_IP1 = QStringLiteral("127");
    p.SV_IP2 = QStringLiteral("0");
    p.SV_IP3 = QStringLiteral("0");
    p.SV_IP4 = QStringLiteral("1");
    p.SV_NAME = QStringLiteral("localhost");
    p.SV_CONNECT = QStringLiteral("IP");
    p.SV_PROTOCOL = QStringLiteral("TCP");
    p.OS_BIT = defaultOsBit(p.DB_PATH);
    p.PICTURE_ROOT_PATH = program + QStringLiteral("picture");
    p.SAMPLE_PATH = program + nativeRelative(QStringLiteral("data/SAMPLE.FDB"));
    p.GBAKPath = defaultGbakPath();
    p.EMBEDDED = true;
    p.DB_USER = QStringLiteral("SYSDBA");
    p.DB_PASSWORD = QStringLiteral("quillbeam");

    KankyoSettings &k = c.kankyo;
    k.KIDO_ACTION = QStringLiteral("実績");
    k.SORT_ORDER = QStringLiteral("登録順");
    k.AUTO_BACKUP_DISPLAY = QStringLiteral("最小化");

    c.customColors = {
        QStringLiteral("E0E1FC"), QStringLiteral("FDE3E1"), QStringLiteral("EEEEEE"), QStringLiteral("E1FFE2"),
        QStringLiteral("B5FDF8"), QStringLiteral("DFDFDF"), QStringLiteral("E4FEE0"), QStringLiteral("D8E7FE"),
    };
    // Eight listed colors, then white up to kCustomColorCount, so load can call
    // def.customColors.at(i) for every slot.
    while (c.customColors.size() < kCustomColorCount)
        c.customColors.append(QStringLiteral("FFFFFF"));

    c.hostName = QSysInfo::machineHostName();
    return c;
}

void Config::load()
{
    // Defaults are recomputed on each load, so every missing key falls back to this machine's
    // value.
    const Config def = defaults();
    SettingsStore store;

    for (const auto &e : kPathStrings)
        path.*e.member = store.string(key(kPath, e.name), def.path.*e.member);
    // The OS default follows the database path actually in use.
    path.OS_BIT = store.string(key(kPath, u"OS_BIT"), defaultOsBit(path.DB_PATH));
    path.SAMPLE_PATH = store.string(key(kPath, u"SAMPLE_PATH"), def.path.SAMPLE_PATH);
    path.GBAKPath = store.string(key(kPath, u"GBAKPath"), def.path.GBAKPath);
    path.EMBEDDED = store.boolean(key(kPath, u"EMBEDDED"), def.path.EMBEDDED);
    path.DB_USER = store.string(key(kPath, u"DB_USER"), def.path.DB_USER);
    path.DB_PASSWORD = store.string(key(kPath, u"DB_PASSWORD"), def.path.DB_PASSWORD);

    for (const auto &e : kKankyoBools)
        kankyo.*e.member = store.boolean(key(kKankyo, e.name), def.kankyo.*e.member);
    for (const auto &e : kColors)
        kankyo.*e.member = store.integer(key(kKankyo, e.name), def.kankyo.*e.member);
    for (const auto &e : kOtherInts)
        kankyo.*e.member = store.integer(key(kKankyo, e.name), def.kankyo.*e.member);
    for (const auto &e : kKankyoStrings)
        kankyo.*e.member = store.string(key(kKankyo, e.name), def.kankyo.*e.member);

    // Rebuilt from scratch, so after load the list holds exactly kCustomColorCount entries
    // whatever the store contains.
    customColors.clear();
    for (qsizetype i = 0; i < kCustomColorCount; ++i)
        customColors.append(store.string(key(kPColor, colorName(i)), def.customColors.at(i)));

    // The host name is never read from the store; it always names the machine running now.
    hostName = def.hostName;
    // The loaded group-read choice goes straight to the file-permission setting.
    setPrivateFilesGroupReadable(kankyo.OUTPUT_GROUP_READ);

    // Written back after loading, so the store carries these three even when they came from
    // defaults.
    store.setString(key(kPath, u"DB_PATH"), path.DB_PATH);
    store.setString(key(kPath, u"ZIP_PATH"), path.ZIP_PATH);
    store.setString(key(kPath, u"PICTURE_ROOT_PATH"), path.PICTURE_ROOT_PATH);
}

void Config::saveEnvironment() const
{
    SettingsStore store;
    const PathSettings &p = path;
    store.setString(key(kPath, u"SV_PROTOCOL"), p.SV_PROTOCOL);
    store.setString(key(kPath, u"SV_CONNECT"), p.SV_CONNECT);
    store.setString(key(kPath, u"SV_NAME"), p.SV_NAME);
    store.setString(key(kPath, u"SV_IP1"), p.SV_IP1);
    store.setString(key(kPath, u"SV_IP2"), p.SV_IP2);
    store.setString(key(kPath, u"SV_IP3"), p.SV_IP3);
    store.setString(key(kPath, u"SV_IP4"), p.SV_IP4);
    store.setString(key(kPath, u"OS_BIT"), p.OS_BIT);
    // The database, sample and zip paths are stored with their Program Files folder matched to
    // OS_BIT, while the in-memory paths stay as they are.
    store.setString(key(kPath, u"DB_PATH"), adjustForOsBit(p.DB_PATH, p.OS_BIT));
    store.setString(key(kPath, u"SAMPLE_PATH"), adjustForOsBit(p.SAMPLE_PATH, p.OS_BIT));
    store.setString(key(kPath, u"ZIP_PATH"), adjustForOsBit(p.ZIP_PATH, p.OS_BIT));
    store.setString(key(kPath, u"BACKUP_PATH"), p.BACKUP_PATH);
    store.setString(key(kPath, u"PICTURE_ROOT_PATH"), p.PICTURE_ROOT_PATH);
    store.setBoolean(key(kPath, u"EMBEDDED"), p.EMBEDDED);

    // Credentials are written only when they differ from what the store, or failing that the
    // default, already gives, so unchanged credentials add no keys.
    const Config def = defaults();
    if (store.string(key(kPath, u"DB_USER"), def.path.DB_USER) != p.DB_USER)
        store.setString(key(kPath, u"DB_USER"), p.DB_USER);
    if (store.string(key(kPath, u"DB_PASSWORD"), def.path.DB_PASSWORD) != p.DB_PASSWORD)
        store.setString(key(kPath, u"DB_PASSWORD"), p.DB_PASSWORD);

    const KankyoSettings &k = kankyo;
    store.setBoolean(key(kKankyo, u"AUTO_REFRESH"), k.AUTO_REFRESH);
    store.setBoolean(key(kKankyo, u"AUTO_BACKUP"), k.AUTO_BACKUP);
    store.setInteger(key(kKankyo, u"BACKUP_COUNT_MAX"), k.BACKUP_COUNT_MAX);
    store.setString(key(kKankyo, u"AUTO_BACKUP_DISPLAY"), k.AUTO_BACKUP_DISPLAY);
    store.setBoolean(key(kKankyo, u"SHOW_HINT"), k.SHOW_HINT);
    store.setBoolean(key(kKankyo, u"ENTER_KEY_COPY"), k.ENTER_KEY_COPY);
    store.setBoolean(key(kKankyo, u"DataSelectFlg"), k.DataSelectFlg);
    for (const auto &e : kColors)
        store.setInteger(key(kKankyo, e.name), k.*e.member);
    store.setBoolean(key(kKankyo, u"GRID_SAVE"), k.GRID_SAVE);
    store.setString(key(kKankyo, u"KIDO_ACTION"), k.KIDO_ACTION);
    store.setString(key(kKankyo, u"SORT_ORDER"), k.SORT_ORDER);

    // Writes at most kCustomColorCount slots; with a shorter list, the remaining stored slots keep
    // their old values.
    for (qsizetype i = 0; i < customColors.size() && i < kCustomColorCount; ++i)
        store.setString(key(kPColor, colorName(i)), customColors.at(i));
}

void Config::saveCredentials() const
{
    SettingsStore store;
    store.setString(key(kPath, u"DB_USER"), path.DB_USER);
    store.setString(key(kPath, u"DB_PASSWORD"), path.DB_PASSWORD);
}

void Config::saveSamplePath() const
{
    SettingsStore().setString(key(kPath, u"SAMPLE_PATH"), path.SAMPLE_PATH);
}

void Config::saveDataSelectFlg() const
{
    SettingsStore().setBoolean(key(kKankyo, u"DataSelectFlg"), kankyo.DataSelectFlg);
}

void Config::saveGbakPath() const
{
    SettingsStore().setString(key(kPath, u"GBAKPath"), path.GBAKPath);
}

void Config::saveBackUpCount() const
{
    SettingsStore().setInteger(key(kKankyo, u"BackUpCount"), kankyo.BackUpCount);
}

void Config::saveZipUrl() const
{
    SettingsStore().setString(key(kKankyo, u"ZIPURL"), kankyo.ZIPURL);
}

void Config::saveJikyuHasu() const
{
    SettingsStore().setInteger(key(kKankyo, u"JikyuHasu"), kankyo.JikyuHasu);
}

void Config::saveFirstTime() const
{
    SettingsStore().setBoolean(key(kKankyo, u"FirstTime"), kankyo.FirstTime);
}

void Config::saveCustomColors() const
{
    SettingsStore store;
    for (qsizetype i = 0; i < customColors.size() && i < kCustomColorCount; ++i)
        store.setString(key(kPColor, colorName(i)), customColors.at(i));
}

MainWindowPlacement Config::readMainWindow()
{
    SettingsStore store;
    MainWindowPlacement placement;
    // Geometry is set only when all four keys exist; if any is missing the placement keeps no
    // geometry.
    const auto top = store.integer(key(kFmain, u"Top"));
    const auto left = store.integer(key(kFmain, u"Left"));
    const auto width = store.integer(key(kFmain, u"Width"));
    const auto height = store.integer(key(kFmain, u"Height"));
    if (top && left && width && height)
        placement.geometry = QRect(*left, *top, *width, *height);
    placement.State = store.string(key(kFmain, u"State"), {});
    return placement;
}

void Config::saveMainWindow(const QRect &geometry, bool maximized)
{
    SettingsStore store;
    // A maximized window saves only its state, so the last normal geometry stays in the store for
    // restoring.
    if (maximized) {
        store.setString(key(kFmain, u"State"), QStringLiteral("wsMaximized"));
        return;
    }
    store.setInteger(key(kFmain, u"Top"), geometry.top());
    store.setInteger(key(kFmain, u"Left"), geometry.left());
    store.setInteger(key(kFmain, u"Width"), geometry.width());
    store.setInteger(key(kFmain, u"Height"), geometry.height());
    store.setString(key(kFmain, u"State"), QStringLiteral("wsNormal"));
}

// Entries such as "ColorA=E0E1FC", one per slot, up to sixteen.
QStringList Config::colorPickerEntries() const
{
    QStringList entries;
    for (qsizetype i = 0; i < customColors.size() && i < kCustomColorCount; ++i)
        entries.append(colorName(i) + u'=' + customColors.at(i));
    return entries;
}

// Swaps the Program Files folder to match the bitness, ignoring case. "C:\Program
// Files\App\DATA.FDB" with "64bit" becomes "C:\Program Files (x86)\App\DATA.FDB", and "32bit" maps
// it back. Any other osBit, or a path without the folder, comes back unchanged. The plain pattern
// needs a backslash right after "Files", so it never matches inside the (x86) name.
QString Config::adjustForOsBit(const QString &path, const QString &osBit)
{
    static const QString plain = QStringLiteral("\\Program Files\\");
    static const QString x86 = QStringLiteral("\\Program Files (x86)\\");
    QString adjusted = path;
    if (osBit == u"64bit")
        adjusted.replace(plain, x86, Qt::CaseInsensitive);
    else if (osBit == u"32bit")
        adjusted.replace(x86, plain, Qt::CaseInsensitive);
    return adjusted;
}

} // namespace tamarack::settings
