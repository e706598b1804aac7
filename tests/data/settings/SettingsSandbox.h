#pragma once

#include <QDir>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

// Points the user's settings and the program folder at a fresh temporary folder, so that
// every test case starts from an empty configuration.
class SettingsSandbox {
public:
    SettingsSandbox()
    {
        QVERIFY(m_dir.isValid());
        QDir(m_dir.path()).mkpath(QStringLiteral("config"));
        QDir(m_dir.path()).mkpath(QStringLiteral("home"));
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, m_dir.filePath(QStringLiteral("config")));
        qputenv("TAMARACK_HOME", m_dir.filePath(QStringLiteral("home")).toUtf8());
    }

    ~SettingsSandbox() { qunsetenv("TAMARACK_HOME"); }

    // Program folder as the configuration sees it, with its trailing separator.
    QString home() const { return m_dir.filePath(QStringLiteral("home")) + u'/'; }
    QString iniFile() const { return m_dir.filePath(QStringLiteral("config/Brenwick/Tamarack.ini")); }

    // Direct access to the stored values, bypassing the module under test.
    std::unique_ptr<QSettings> raw() const
    {
        return std::make_unique<QSettings>(iniFile(), QSettings::IniFormat);
    }

private:
    QTemporaryDir m_dir;
};
