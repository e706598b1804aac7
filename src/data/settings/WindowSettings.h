#pragma once

#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>

#include <optional>

namespace tamarack::settings {

// Values kept under a window's own key, named after the window ("F_buzai_list"):
// its geometry and the few options some windows remember (CB_COL, Visible, PreviewSize, ...).
class WindowSettings {
public:
    explicit WindowSettings(const QString &windowName);

    const QString &windowName() const { return m_name; }

    // Top/Left/Width/Height; nullopt when any of them is missing or unreadable.
    std::optional<QRect> geometry() const;
    // The usual placement: the stored geometry, or Top 120, Left 120 with the designed size.
    QRect geometry(const QSize &designedSize) const;
    void setGeometry(const QRect &geometry) const;

    std::optional<int> integer(const QString &name) const;
    int integer(const QString &name, int def) const { return integer(name).value_or(def); }
    void setInteger(const QString &name, int value) const;
    QString string(const QString &name, const QString &def = {}) const;
    void setString(const QString &name, const QString &value) const;
    void remove(const QString &name) const;

    static constexpr int kDefaultTop = 120;
    static constexpr int kDefaultLeft = 120;

private:
    QString key(const QString &name) const;
    QString m_name;
};

// Windows whose saved position the environment settings can reset.
QStringList positionResetWindows();

// Forgets Top and Left of these windows; their sizes are kept.
void forgetWindowPositions(const QStringList &windowNames = positionResetWindows());

} // namespace tamarack::settings
