/*
 * Connects list windows to the exporters in data/export. Both paths take the grid's open dataset
 * and its columns and run the exporter under a ControlsFreeze of the dataset. They report through
 * the session's messages. CSV asks the user for a file, while the workbook goes to an owner-only
 * temporary folder and is handed to the desktop.
 */
#include "ui/GridExportUi.h"

#include "data/dataset/DataSet.h"
#include "data/export/GridExport.h"
#include "ui/DataGrid.h"
#include "ui/Session.h"
#include "ui/WaitCursor.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace tamarack::ui {

namespace {

QVector<data::ExportColumn> exportColumns(const DataGrid *grid)
{
    // Only the field and the title are passed on; width, visibility and IME mode are not used by
    // the exporters.
    QVector<data::ExportColumn> out;
    for (const GridColumn &c : grid->columns())
        out.append({c.field, c.title});
    return out;
}

// Workbooks go to a folder of their own so the spreadsheet application can keep them open
// after the program ends; the user saves them wherever they like from there.
QString newWorkbookPath(const QString &baseName)
{
    QDir dir(QStandardPaths::writableLocation(QStandardPaths::TempLocation));
    dir.mkpath(QStringLiteral("tamarack-export"));
    dir.cd(QStringLiteral("tamarack-export"));
    // Access is reset to the owner only on every call, including when the folder already existed.
    QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    // The milliseconds keep two exports made within the same second from sharing a name.
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd_HHmmss_zzz"));
    return dir.filePath(baseName + u'_' + stamp + QStringLiteral(".xlsx"));
}

} // namespace

void exportGridCsv(DataGrid *grid, const QString &baseName)
{
    data::DataSet *ds = grid->dataSet();
    if (!ds || !ds->isOpen())
        return;
    Session &s = Session::current();
    // The dialog adds ".txt" to a bare name before it asks about overwriting.
    const QString path = s.saveFileName(QStringLiteral("ファイルの保存"), QStringLiteral("テキストファイル (*.txt)"),
                                        baseName + QStringLiteral(".txt"));
    if (path.isEmpty())
        return;
    WaitCursor wait;
    QString error;
    bool ok = false;
    {
        data::ControlsFreeze freeze(*ds);
        // The freeze lives in this block, so it ends before the wait cursor is restored and any
        // message box appears.
        ok = data::CSV_EXPORT(*ds, exportColumns(grid), path, &error);
    }
    wait.restore();
    // A failure that comes with an empty error text shows nothing.
    if (ok)
        s.messages().information(QStringLiteral("書込みが完了しました。"));
    else if (!error.isEmpty())
        s.messages().error(error);
}

QString exportGridExcel(DataGrid *grid, const QString &baseName)
{
    data::DataSet *ds = grid->dataSet();
    if (!ds || !ds->isOpen())
        return {};
    Session &s = Session::current();
    const QVector<data::ExportColumn> columns = exportColumns(grid);
    // Non-empty text means the record or column count is beyond what the exporter accepts. It is
    // shown as a warning and nothing is written.
    const QString refusal = data::excelExportRefusal(ds->recordCount(), int(columns.size()));
    if (!refusal.isEmpty()) {
        s.messages().warning(refusal);
        return {};
    }
    const QString path = newWorkbookPath(baseName);
    WaitCursor wait;
    QString error;
    bool ok = false;
    {
        data::ControlsFreeze freeze(*ds);
        ok = data::EXCEL_EXPORT(*ds, columns, path, &error);
    }
    wait.restore();
    if (!ok) {
        if (!error.isEmpty())
            s.messages().error(error);
        return {};
    }
    // The path is still returned when no application could open it, because the workbook was
    // written.
    if (!s.openDocument(path))
        s.messages().error(QStringLiteral("表計算ソフトを起動できません。\r\n\r\n") + QDir::toNativeSeparators(path));
    return path;
}

} // namespace tamarack::ui
