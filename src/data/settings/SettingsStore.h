#pragma once

#include <QString>

#include <memory>
#include <optional>

class QSettings;

namespace tamarack::settings {

// Registry names: HKEY_CURRENT_USER\Software\Brenwick\Tamarack on Windows,
// <config>/Brenwick/Tamarack.ini everywhere else.
inline constexpr char16_t kOrganization[] = u"Brenwick";
inline constexpr char16_t kApplication[] = u"Tamarack";

// "True"/"False" as the registry keeps them; also accepts any case and whole numbers
// (non-zero is true). Anything else is unreadable.
std::optional<bool> parseBool(const QString &text);
QString boolText(bool value);

// The user's settings. Keys are "Group/Value" ("Path/DB_PATH", "F_buzai_list/Top").
// The INI file is created readable by its user only and put back to 0600 after each write,
// because it holds the database credentials.
class SettingsStore {
public:
    SettingsStore();
    ~SettingsStore();
    SettingsStore(const SettingsStore &) = delete;
    SettingsStore &operator=(const SettingsStore &) = delete;

    bool contains(const QString &key) const;

    // Missing or empty text takes the default.
    QString string(const QString &key, const QString &def) const;
    // nullopt when missing or not a whole number.
    std::optional<int> integer(const QString &key) const;
    int integer(const QString &key, int def) const { return integer(key).value_or(def); }
    // Missing, empty or unreadable takes the default.
    bool boolean(const QString &key, bool def) const;

    void setString(const QString &key, const QString &value);
    void setInteger(const QString &key, int value);
    void setBoolean(const QString &key, bool value);
    void remove(const QString &key);

    // Flushes pending writes and restores the owner-only permissions; the destructor does it too.
    void sync();

    QString fileName() const;

private:
    std::unique_ptr<QSettings> m_settings;
    bool m_dirty = false;
};

} // namespace tamarack::settings
