#pragma once

#include <QString>

namespace tamarack::maintenance {

// The file filter of the backup and restore dialogs. Manual backups are named ".GBK", the
// automatic ones ".gbk"; the restore offers both.
inline QString backupFileFilter()
{
    return QStringLiteral("バックアップファイル (*.GBK *.gbk)");
}

} // namespace tamarack::maintenance
