/*
 * Builds the borderless start-up window: a dark-blue panel with the program's title, a subtitle
 * and, at the bottom right, the version, centred on the primary screen's available area.
 */
#include "shell/Fsplash.h"

#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QVBoxLayout>

namespace tamarack::shell {

TF_splash::TF_splash(const QString &version)
    : QWidget(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("F_splash"));
    setStyleSheet(QStringLiteral("#F_splash { background: #1f3b5c; } QLabel { color: white; }"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(40, 32, 40, 24);
    auto *title = new QLabel(QStringLiteral("Tamarack"));
    QFont f = title->font();
    f.setPointSize(28);
    f.setBold(true);
    title->setFont(f);
    auto *subtitle = new QLabel(QStringLiteral("警備業務管理システム"));
    QFont s = subtitle->font();
    s.setPointSize(14);
    subtitle->setFont(s);
    // With an empty version the label is still added, only with no text, so the layout is the same
    // either way.
    auto *ver = new QLabel(version.isEmpty() ? QString() : QStringLiteral("Version ") + version);
    ver->setObjectName(QStringLiteral("L_VERSION"));
    ver->setAlignment(Qt::AlignRight);
    layout->addWidget(title);
    layout->addWidget(subtitle);
    layout->addStretch();
    layout->addWidget(ver);
    // The size is set before centring because the move uses rect(). Without a primary screen the
    // window stays at its default position.
    resize(420, 220);
    if (QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

} // namespace tamarack::shell
