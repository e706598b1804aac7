#include "ExportRows.h"
#include "GridExport.h"

#include "core/ShiftJis.h"


namespace tamarack::data {

namespace {

// A value on one line: Windows line breaks, and the bare ones our own memo
// edits produce, would otherwise split the record.
QString oneLine(QString text)
{
    text.remove(QStringLiteral("\r\n"));
    text.remove(u'\n');
    text.remove(u'\r');
    return text;
}

// The whole line is converted at once; a character CP932 has no code for
// (only texts the program composes can hold one, the database cannot) is
// written as "?", as the Windows code-page conversion does.
QByteArray toCp932(QString line)
{
    for (;;) {
        if (std::optional<QByteArray> bytes = encodeCp932(line))
            return *bytes;
        const std::optional<qsizetype> bad = firstCharNotInCp932(line);
        if (!bad)
            return QByteArray(); // cannot happen: encoding failed, so some character is bad
        line.replace(*bad, characterAt(line, *bad).size(), u'?');
    }
}

void appendLine(QByteArray &out, const QStringList &values)
{
    QString line;
    for (qsizetype i = 0; i < values.size(); ++i) {
        if (i > 0)
            line += u',';
        // An inner quote is doubled, or it would end the value and shift every later column.
        QString value = values[i];
        value.replace(u'"', QStringLiteral("\"\""));
        line += u'"' + value + u'"';
    }
    out += toCp932(line);
    out += "\r\n";
}

} // namespace

bool CSV_EXPORT(DataSet &ds, const QVector<ExportColumn> &columns, const QString &path, QString *error)
{
    if (!exportrows::prepare(ds, error))
        return false;

    const std::unique_ptr<QSaveFile> file = exportrows::openTarget(path, error);
    if (!file)
        return false;

    QByteArray out;
    QStringList values;
    for (const ExportColumn &c : columns)
        values << exportrows::title(c);
    appendLine(out, values);

    const QVector<int> fields = exportrows::fieldIndexes(ds, columns);
    const int rows = ds.recordCount();
    for (int r = 0; r < rows; ++r) {
        values.clear();
        for (int f : fields)
            values << oneLine(exportrows::cell(ds, r, f).toText());
        appendLine(out, values);
    }
    exportrows::finish(ds);

    return exportrows::writeTarget(*file, out, error);
}

} // namespace tamarack::data
