/*
 * Reads and writes values under a window's own group in the settings. Each call opens a fresh
 * SettingsStore, which syncs when it is destroyed at the end of the call, so every setter is
 * flushed at once. Geometry is four separate integers that must all be readable to count.
 * forgetWindowPositions clears only the position of the listed windows.
 */
#include "WindowSettings.h"

#include "SettingsStore.h"

namespace tamarack::settings {

WindowSettings::WindowSettings(const QString &windowName)
    : m_name(windowName)
{
}

QString WindowSettings::key(const QString &name) const
{
    return m_name + u'/' + name;
}

std::optional<QRect> WindowSettings::geometry() const
{
    SettingsStore store;
    const auto top = store.integer(key(QStringLiteral("Top")));
    const auto left = store.integer(key(QStringLiteral("Left")));
    const auto width = store.integer(key(QStringLiteral("Width")));
    const auto height = store.integer(key(QStringLiteral("Height")));
    // One missing value discards all four, so a window whose Top and Left were forgotten falls
    // back to the default position even though its Width and Height remain.
    if (!top || !left || !width || !height)
        return std::nullopt;
    // QRect takes left before top: Left 50, Top 80, Width 640 and Height 480 give a rect at x 50,
    // y 80.
    return QRect(*left, *top, *width, *height);
}

QRect WindowSettings::geometry(const QSize &designedSize) const
{
    return geometry().value_or(QRect(QPoint(kDefaultLeft, kDefaultTop), designedSize));
}

void WindowSettings::setGeometry(const QRect &geometry) const
{
    SettingsStore store;
    store.setInteger(key(QStringLiteral("Top")), geometry.top());
    store.setInteger(key(QStringLiteral("Left")), geometry.left());
    store.setInteger(key(QStringLiteral("Width")), geometry.width());
    store.setInteger(key(QStringLiteral("Height")), geometry.height());
}

std::optional<int> WindowSettings::integer(const QString &name) const
{
    return SettingsStore().integer(key(name));
}

void WindowSettings::setInteger(const QString &name, int value) const
{
    SettingsStore().setInteger(key(name), value);
}

QString WindowSettings::string(const QString &name, const QString &def) const
{
    return SettingsStore().string(key(name), def);
}

void WindowSettings::setString(const QString &name, const QString &value) const
{
    SettingsStore().setString(key(name), value);
}

void WindowSettings::remove(const QString &name) const
{
    SettingsStore().remove(key(name));
}

QStringList positionResetWindows()
{
    return {
        QStringLiteral("F_buzai_list"),
        QStringLiteral("F_calendar"),
        QStringLiteral("F_cust_list"),
        QStringLiteral("F_g_k_kubun_list"),
        QStringLiteral("F_g_s_kubun_list"),
        QStringLiteral("F_genba_list"),
        QStringLiteral("F_j_bikou_list"),
        QStringLiteral("F_jisseki_genba_buzai"),
        QStringLiteral("F_jisseki_genba_teate"),
        QStringLiteral("F_kojo_list"),
        QStringLiteral("F_kyuyo_sub_edit"),
        QStringLiteral("F_preview_vb"),
        QStringLiteral("F_shikaku_list"),
        QStringLiteral("F_syain_list"),
        QStringLiteral("F_teate_list"),
    };
}

void forgetWindowPositions(const QStringList &windowNames)
{
    // One store serves the whole loop, so all removals are flushed together when it goes out of
    // scope.
    SettingsStore store;
    for (const QString &name : windowNames) {
        store.remove(name + QStringLiteral("/Top"));
        store.remove(name + QStringLiteral("/Left"));
    }
}

} // namespace tamarack::settings
