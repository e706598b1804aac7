/*
 * Applies the program-wide setup once, before any window: the names settings live under, a
 * Japanese (Japan) default locale, Qt's own Japanese texts when they can be loaded, and the window
 * icon.
 */
#include "shell/Application.h"

#include <QApplication>
#include <QIcon>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace tamarack::shell {

void setUpApplication(QApplication &app)
{
    QApplication::setOrganizationName(QStringLiteral("Brenwick"));
    QApplication::setApplicationName(QStringLiteral("Tamarack"));
    QLocale::setDefault(QLocale(QLocale::Japanese, QLocale::Japan));

    // Qt's texts in Japanese whatever the desktop's language: the program speaks only Japanese.
    auto *qtTexts = new QTranslator(&app);
    // When qtbase_ja cannot be loaded from Qt's translations folder, the translator is deleted at
    // once instead of staying parented to app, and Qt's standard texts stay untranslated.
    if (qtTexts->load(QStringLiteral("qtbase_ja"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(qtTexts);
    else
        delete qtTexts;

    QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/tamarack.png")));
}

} // namespace tamarack::shell
