#include "ExportRows.h"

#include "core/FileReplace.h"

namespace tamarack::data::exportrows {

QString title(const ExportColumn &column)
{
    // A grid title breaks into lines at ";" or a line break ("計算\n方法"); a file's
    // title line is one line.
    QString t = column.title;
    t.remove(u';');
    t.remove(u'\r');
    t.remove(u'\n');
    return t;
}

QString cannotWriteMessage(const QString &path)
{
    return path + QStringLiteral("は他のアプリケーションで使用されているので書き込めません。");
}

QString writeFailedMessage()
{
    return QStringLiteral("書込みに失敗しました。");
}

bool prepare(DataSet &ds, QString *error)
{
    QString why;
    if (!ds.isOpen() || !ds.tryPost(&why)) {
        if (error)
            *error = why;
        return false;
    }
    return true;
}

QVector<int> fieldIndexes(const DataSet &ds, const QVector<ExportColumn> &columns)
{
    QVector<int> out;
    out.reserve(columns.size());
    for (const ExportColumn &c : columns)
        out << ds.fieldIndex(c.field);
    return out;
}

Value cell(DataSet &ds, int row, int fieldIndex)
{
    if (fieldIndex < 0)
        return {};
    return ds.rowAt(row).field(fieldIndex).value();
}

std::unique_ptr<QSaveFile> openTarget(const QString &path, QString *error)
{
    auto file = std::make_unique<QSaveFile>(path);
    // Unbuffered: a buffered QSaveFile takes a short write on flush (disk full,
    // size limit) for success and commits a truncated file.
    if (!file->open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        if (error)
            *error = cannotWriteMessage(path);
        return nullptr;
    }
    // Names, addresses, birthdays and wages: readable by the owner only, also when an
    // existing file of looser permissions is replaced.
    file->setPermissions(privateFilePermissions());
    return file;
}

bool writeTarget(QSaveFile &file, const QByteArray &bytes, QString *error)
{
    const bool written = file.write(bytes) == bytes.size();
    if (!written)
        file.cancelWriting();
    if (!written || !file.commit()) {
        if (error)
            *error = writeFailedMessage();
        return false;
    }
    return true;
}

void finish(DataSet &ds)
{
    // Rows are read by position, so the cursor moves once instead of scrolling
    // every row through the window's after-scroll handlers.
    if (!ds.isEmpty())
        ds.last();
}

} // namespace tamarack::data::exportrows
