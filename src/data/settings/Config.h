#pragma once

#include <QRect>
#include <QString>
#include <QStringList>

#include <optional>

namespace tamarack::settings {

// Values of the "Path" key: database files, folders and how the server is reached.
struct PathSettings {
    QString DB_PATH;
    QString ZIP_PATH;
    QString BACKUP_PATH;
    QString GRID_PATH;
    QString SV_IP1;
    QString SV_IP2;
    QString SV_IP3;
    QString SV_IP4;
    QString SV_NAME;
    QString SV_CONNECT;  // "IP" or "NAME"
    QString SV_PROTOCOL; // "TCP"; anything else means named pipes
    QString OS_BIT;      // "32bit" or "64bit"
    QString PICTURE_ROOT_PATH;
    QString SAMPLE_PATH;
    QString GBAKPath;
    // On: database files are opened by the embedded engine and the server values are ignored.
    bool EMBEDDED = true;
    // Never shown or logged.
    QString DB_USER;
    QString DB_PASSWORD;
};

// Values of the "Kankyo" key: display, backup and behaviour options.
struct KankyoSettings {
    bool FirstTime = true;
    bool GRID_SAVE = true;
    bool SHOW_HINT = true;
    bool AUTO_BACKUP = true;
    bool AUTO_REFRESH = true;
    bool ENTER_KEY_COPY = true;
    bool DataSelectFlg = true;
    // Off: databases, documents, CSV and backups are readable by their owner only; on: by the
    // owner's group too. Set in the settings file only.
    bool OUTPUT_GROUP_READ = false;
    // Windows color values, 0x00BBGGRR.
    int TITLE_FROM_COLOR = 0x808080;
    int TITLE_COLOR = 0x4D4D4D;
    int TITLE_FONT_COLOR = 0xFFFFFF;
    int READ_ONLY_COLOR = 0xE8E8E8;
    int GRID_COLOR = 0xD8E7FE;
    int ENTER_COLOR = 0xB5FDF8;
    int SELECT_GRID_BORDER_COLOR = 0xE8A766;
    int SELECT_GRID_COLOR = 0xFFE8D1;
    int APPEND_RECORD_COLOR = 0xEEEFFF;
    int BACKUP_COUNT_MAX = 20;
    int GRAPH_A4_YOKO = 270;
    int GRAPH_A4_TATE = 180;
    QString KIDO_ACTION;         // "実績" or "なし"
    QString SORT_ORDER;          // "登録順" or "コードNo順"
    QString AUTO_BACKUP_DISPLAY; // "表示", "最小化" or "非表示"
    int BackUpCount = 1;
    int RESTORE_KEEP_COUNT = 3; // safety copies of replaced databases kept after a restore
    int KEEP_YEARS_SEIKYU = 7;  // years issued invoices are kept after the end of their business year
    int KEEP_YEARS_KYUYO = 5;   // the same for pay statements
    int JikyuHasu = 2;
    QString ZIPURL;                   // empty: not set
    QString USE_OLD_TEATE_MEISAI_FLG; // empty: absent

    bool useOldTeateMeisai() const { return USE_OLD_TEATE_MEISAI_FLG == u"True"; }
};

// Main window placement kept under "Fmain".
struct MainWindowPlacement {
    std::optional<QRect> geometry; // the frame, title bar included; nullopt when any of Top/Left/Width/Height cannot be read
    QString State;                 // "wsMaximized", "wsNormal" or empty
};

// The shared configuration: read once at start-up, held in memory, written back by the
// windows that change it. Every save method writes the store and leaves the file private.
class Config {
public:
    PathSettings path;
    KankyoSettings kankyo;
    QStringList customColors; // ColorA .. ColorP, six hex digits each
    QString hostName;         // this machine, read at load time

    // Defaults for a fresh user, from the program and documents folders of this process.
    static Config defaults();

    // Reads Path, Kankyo and PColor (a missing, empty or unreadable value takes its default)
    // and writes back DB_PATH, ZIP_PATH and PICTURE_ROOT_PATH.
    void load();

    // The environment-settings dialog's OK: server values, paths (Program Files adjusted
    // to OS_BIT in the store only), options, colors and the picker's custom colors.
    // The credentials are written only when they differ from what is stored.
    void saveEnvironment() const;

    void saveCredentials() const;    // DB_USER, DB_PASSWORD
    void saveSamplePath() const;     // data-selection dialog
    void saveDataSelectFlg() const;  // data-selection dialog
    void saveGbakPath() const;       // backup and restore, once the tool is located
    void saveBackUpCount() const;    // automatic backup
    void saveZipUrl() const;         // postal-code update
    void saveJikyuHasu() const;      // wage-rate calculators
    void saveFirstTime() const;
    void saveCustomColors() const;

    static MainWindowPlacement readMainWindow();
    // Maximized: only State is written, so the last normal geometry survives.
    static void saveMainWindow(const QRect &geometry, bool maximized);

    // "ColorA=E0E1FC" .. "ColorP=FFFFFF" for the color picker.
    QStringList colorPickerEntries() const;

    // "\Program Files\" <-> "\Program Files (x86)\" for "64bit" / "32bit"; other values leave the path.
    static QString adjustForOsBit(const QString &path, const QString &osBit);
};

} // namespace tamarack::settings
