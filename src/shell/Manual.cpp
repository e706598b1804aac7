/*
 * Locates the PDF manual among the program files and opens it with the session's document opener,
 * warning with the file's native path when it is missing or cannot be opened.
 */
#include "shell/Manual.h"

#include "data/settings/Folders.h"
#include "ui/Session.h"

#include <QDir>
#include <QFileInfo>

namespace tamarack::shell {

QString manualFile()
{
    return settings::programFile(QStringLiteral("マニュアル.pdf"));
}

void openManual(ui::Session &session)
{
    const QString manual = QDir::toNativeSeparators(manualFile());
    if (!QFileInfo::exists(manual)) {
        session.messages().warning(manual + QStringLiteral(" が見つかりません。"));
        return;
    }
    // A false return here covers a file that exists but that no viewer took.
    if (!session.openDocument(manual))
        session.messages().warning(QStringLiteral("マニュアルを表示できません。\r\n\r\n"
                                                  "※PDFを表示するアプリケーションが見つかりません。\r\n"
                                                  "　PDFを表示するアプリケーションをインストールするか、次のファイルを直接開いてください。\r\n\r\n")
                                   + manual);
}

} // namespace tamarack::shell
