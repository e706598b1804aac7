/*
 * Wraps one QSettings per SettingsStore object over the user's settings: the native registry on
 * Windows, an INI file elsewhere. Reads turn missing or unreadable values into defaults or
 * nullopt. Each setter marks the store dirty, so sync, which the destructor also calls, flushes
 * only when something changed and then puts the file back to owner-only permissions. Off Windows,
 * the constructor first creates the file with those permissions, so it never exists readable by
 * others.
 */
#include "SettingsStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>

namespace tamarack::settings {

namespace {

constexpr QFileDevice::Permissions kOwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

std::unique_ptr<QSettings> openUserSettings()
{
    const QString org = QString::fromUtf16(kOrganization);
    const QString app = QString::fromUtf16(kApplication);
#ifdef Q_OS_WIN
    return std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope, org, app);
#else
    return std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope, org, app);
#endif
}

// Create the file before QSettings writes it: its atomic save keeps the permissions of an
// existing file, so the credentials are never readable by others, not even for a moment.
void ensurePrivateFile(const QString &fileName)
{
#ifndef Q_OS_WIN
    if (fileName.isEmpty() || QFileInfo::exists(fileName))
        return;
    // The folder is made first because QFile cannot create the file when its parent folder does
    // not exist yet.
    QDir().mkpath(QFileInfo(fileName).absolutePath());
    QFile file(fileName);
    if (file.open(QIODevice::WriteOnly)) {
        file.setPermissions(kOwnerOnly);
        file.close();
    }
#else
    Q_UNUSED(fileName)
#endif
}

void restrictToOwner(const QString &fileName)
{
#ifndef Q_OS_WIN
    if (QFileInfo::exists(fileName))
        QFile::setPermissions(fileName, kOwnerOnly);
#else
    Q_UNUSED(fileName)
#endif
}

} // namespace

std::optional<bool> parseBool(const QString &text)
{
    const QString t = text.trimmed();
    if (t.compare(u"True", Qt::CaseInsensitive) == 0)
        return true;
    if (t.compare(u"False", Qt::CaseInsensitive) == 0)
        return false;
    bool ok = false;
    // Numbers are accepted, so a stored "1" or "-1" reads as true and "0" as false; text such as
    // "yes" gives nullopt.
    const qlonglong n = t.toLongLong(&ok);
    if (ok)
        return n != 0;
    return std::nullopt;
}

QString boolText(bool value)
{
    return value ? QStringLiteral("True") : QStringLiteral("False");
}

SettingsStore::SettingsStore()
    : m_settings(openUserSettings())
{
    ensurePrivateFile(m_settings->fileName());
}

SettingsStore::~SettingsStore()
{
    sync();
}

bool SettingsStore::contains(const QString &key) const
{
    return m_settings->contains(key);
}

QString SettingsStore::string(const QString &key, const QString &def) const
{
    const QString text = m_settings->value(key).toString();
    // Empty text is treated like a missing value, so with a non-empty default an empty string
    // cannot be stored and read back as empty.
    return text.isEmpty() ? def : text;
}

std::optional<int> SettingsStore::integer(const QString &key) const
{
    const QVariant v = m_settings->value(key);
    if (!v.isValid())
        return std::nullopt;
    bool ok = false;
    int n = 0;
    if (v.typeId() == QMetaType::QString)
        n = v.toString().trimmed().toInt(&ok); // INI files keep every value as text
    else
        n = v.toInt(&ok);
    if (!ok)
        return std::nullopt;
    return n;
}

bool SettingsStore::boolean(const QString &key, bool def) const
{
    return parseBool(m_settings->value(key).toString()).value_or(def);
}

void SettingsStore::setString(const QString &key, const QString &value)
{
    m_settings->setValue(key, value);
    m_dirty = true;
}

void SettingsStore::setInteger(const QString &key, int value)
{
    m_settings->setValue(key, value);
    m_dirty = true;
}

void SettingsStore::setBoolean(const QString &key, bool value)
{
    // Booleans are stored as text, so the stored form is always "True" or "False", which parseBool
    // reads back.
    setString(key, boolText(value));
}

void SettingsStore::remove(const QString &key)
{
    m_settings->remove(key);
    m_dirty = true;
}

void SettingsStore::sync()
{
    // When nothing was set, a store that was only read leaves the file and its permissions
    // untouched.
    if (!m_dirty)
        return;
    m_settings->sync();
    restrictToOwner(m_settings->fileName());
    m_dirty = false;
}

QString SettingsStore::fileName() const
{
    return m_settings->fileName();
}

} // namespace tamarack::settings
