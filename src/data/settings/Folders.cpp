/*
 * Builds the folder paths the program reads from: the executable's folder and the data folder each
 * end in one native separator, while the documents folder has its trailing separators stripped.
 */
#include "Folders.h"

#include <QCoreApplication>
#include <QDir>
#include <QStandardPaths>

namespace tamarack::settings {

namespace {

QString withTrailingSeparator(QString folder)
{
    folder = QDir::toNativeSeparators(folder);
    if (!folder.endsWith(QDir::separator()))
        folder += QDir::separator();
    return folder;
}

} // namespace

QString programFolder()
{
    return withTrailingSeparator(QCoreApplication::applicationDirPath());
}

QString dataFolder()
{
    const QString home = qEnvironmentVariable("TAMARACK_HOME");
    if (!home.isEmpty())
        return withTrailingSeparator(QDir(home).absolutePath());
    return programFolder();
}

QString programFile(const QString &name)
{
    return programFolder() + name;
}

QString documentsFolder()
{
    QString folder = QDir::toNativeSeparators(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
    // Stops at one character, so a root such as "/" is kept rather than emptied.
    while (folder.size() > 1 && folder.endsWith(QDir::separator()))
        folder.chop(1);
    return folder;
}

QString nativeRelative(const QString &relative)
{
    return QDir::toNativeSeparators(relative);
}

} // namespace tamarack::settings
