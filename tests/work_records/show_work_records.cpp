// Shows the work-record list and the entry window (all three tabs and the line windows)
// on the sample company and saves a screenshot of each into the folder given as the
// argument, at 1366 × 768; prints the list and the three entry sheets through the windows'
// print actions into PDF files beside them. Run under a display (Xvfb) or offscreen.
#include "data/DMdb_lookup.h"
#include "data/DMdb_m.h"
#include "data/dataset/DataSet.h"
#include "data/settings/Config.h"
#include "data/settings/SettingsSandbox.h"
#include "reports/PageOutput.h"
#include "reports/ui/Fpreview_vb.h"
#include "support/RecordingMessages.h"
#include "support/TempDatabase.h"
#include "ui/CalcTraceDialog.h"
#include "ui/Session.h"
#include "work_records/DMdb_jisseki.h"
#include "work_records/sample/SampleData.h"
#include "work_records/ui/EntryGrid.h"
#include <QToolTip>
#include <QPainter>
#include "db/Statement.h"
#include "work_records/ui/Fjisseki_genba.h"
#include "work_records/ui/Fjisseki_genba_lines.h"
#include "work_records/ui/Fjisseki_genba_sub.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <QTextDocument>
#include <QTabWidget>
#include <QThread>

using namespace tamarack;
using namespace tamarack::work_records;

namespace {

void save(QWidget *w, const QString &folder, const QString &name)
{
    for (int i = 0; i < 10; ++i) {
        QApplication::processEvents();
        QThread::msleep(20);
    }
    const QString path = QDir(folder).filePath(name + QStringLiteral(".png"));
    w->grab().save(path);
    qInfo("%s", qPrintable(path));
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::currentPath();
    QDir().mkpath(folder);
    SettingsSandbox sandbox;
    test::TempDatabase tmp;
    const db::ConnectParams params = tmp.params(QStringLiteral("SAMPLE.FDB"));
    test::RecordingMessages created;
    if (!createSampleDatabase(params, created)) {
        qWarning("%s", qPrintable(created.texts().join(u'\n')));
        return 1;
    }
    settings::Config config = settings::Config::defaults();
    config.path.GRID_PATH = tmp.dir() + QStringLiteral("/grids");
    data::DM_db_m dm;
    dm.SQLC_DB.open(params);
    data::DM_db_lookup lookup(dm.SQLC_DB);
    lookup.openAll();
    ui::Session session(config, dm, lookup);
    session.sampleMode = true;
    // Every preview is saved as a PDF (and the first one photographed), then closed.
    QString pdfName;
    bool previewShot = false;
    session.modalRunner = [&](QDialog &d) {
        if (auto *trace = qobject_cast<ui::CalcTraceDialog *>(&d)) {
            trace->resize(820, 900);
            trace->show();
            // From the pay side on, where the bands and premiums are.
            QPlainTextEdit *text = trace->textView();
            text->moveCursor(QTextCursor::End);
            text->find(QStringLiteral("■ 給与時間"), QTextDocument::FindBackward);
            text->ensureCursorVisible();
            QTextCursor at = text->textCursor();
            at.clearSelection();
            text->setTextCursor(at);
            save(&d, folder, QStringLiteral("jisseki_keisan_utiwake"));
            return int(QDialog::Rejected);
        }
        if (auto *preview = qobject_cast<reports::TF_preview_vb *>(&d)) {
            reports::exportPdf(preview->document(), QDir(folder).filePath(pdfName + QStringLiteral(".pdf")));
            qInfo("%s: %d pages", qPrintable(pdfName), preview->PageCount());
            if (!previewShot) {
                previewShot = true;
                preview->resize(1366, 768);
                preview->show();
                save(preview, folder, QStringLiteral("jisseki_preview"));
                preview->hide();
            }
        }
        return int(QDialog::Rejected);
    };

    TF_jisseki_genba list;
    list.resize(1366, 768);
    list.show();
    list.reload();
    save(&list, folder, QStringLiteral("jisseki_genba_list"));
    pdfName = QStringLiteral("sheet_jisseki_genba");
    list.A_PRINT->trigger();

    // The site with the most records of the month.
    data::DataSet &rows = list.list();
    int busiest = 0;
    for (int i = 0; i < rows.recordCount(); ++i)
        if (rows.rowAt(i).value(u"SU").toInt() > rows.rowAt(busiest).value(u"SU").toInt())
            busiest = i;
    const QString site = rows.rowAt(busiest).value(u"GENBA_ID").toText();

    TF_jisseki_genba_sub entry(site, QDate(2013, 7, 1), QDate(2013, 7, 31));
    entry.resize(1366, 768);
    entry.openData();
    entry.show();
    entry.dm().CDS_JISSEKI_GENBA.moveTo(3);
    const char *names[] = {"jisseki_genba_sub_1_both", "jisseki_genba_sub_2_billing", "jisseki_genba_sub_3_pay"};
    for (int tab = 0; tab < 3; ++tab) {
        entry.tabs()->setCurrentIndex(tab);
        entry.grid(entry::Tab(tab))->setFocus();
        save(&entry, folder, QString::fromLatin1(names[tab]));
    }
    const char *sheets[] = {"sheet_meisai_1_both", "sheet_meisai_2_billing", "sheet_meisai_3_pay"};
    for (int tab = 0; tab < 3; ++tab) {
        entry.tabs()->setCurrentIndex(tab);
        pdfName = QString::fromLatin1(sheets[tab]);
        entry.A_PRINT->trigger();
    }
    entry.tabs()->setCurrentIndex(0);
    entry.A_TEATE->trigger();
    save(entry.teateWindow(), folder, QStringLiteral("jisseki_genba_teate"));
    entry.teateWindow()->hide();
    entry.A_BUZAI->trigger();
    save(entry.buzaiWindow(), folder, QStringLiteral("jisseki_genba_buzai"));
    entry.buzaiWindow()->hide();

    // 計算の内訳 of a night shift (of overtime where the site has none).
    data::DataSet &shifts = entry.dm().CDS_JISSEKI_GENBA;
    for (const char16_t *column : {u"K_ZANGYO_KIN", u"K_SHINYA_KIN"}) {
        for (int i = 0; i < shifts.recordCount(); ++i) {
            if (!shifts.rowAt(i).value(column).toDecimal().isZero()) {
                shifts.moveTo(i);
                break;
            }
        }
    }
    entry.A_KEISAN->trigger();

    // At the end of the month, scrolled, with a subtotal added and a row being typed: the
    // date and guard beside their own rows, the totals with the typed row.
    data::DataSet &records = entry.dm().CDS_JISSEKI_GENBA;
    records.moveTo(records.recordCount() - 1);
    entry.A_SYOKEI->trigger();
    int typed = records.recordCount() - 1;
    while (typed > 0 && records.rowAt(typed).value(u"SYAIN_ID").isNull())
        --typed;
    records.moveTo(typed);
    records.edit();
    records.field(QStringLiteral("S_GEBAN")).setText(QStringLiteral("23:00:00"));
    entry.grid(entry::Tab::Both)->setFocus();
    save(&entry, folder, QStringLiteral("jisseki_genba_sub_end"));
    entry.dm().discard();

    // The fireworks site, whose two zones lack a 1級 over them: the marked rows and a tooltip.
    const QString fireworks = db::scalar(dm.SQLC_DB, QStringLiteral("SELECT GENBA_ID FROM T_GENBA WHERE GENBA_CD = '015'")).toText();
    TF_jisseki_genba_sub placement(fireworks, QDate(2013, 7, 1), QDate(2013, 7, 31));
    placement.resize(1366, 768);
    placement.openData();
    placement.show();
    entry::EntryGrid *grid = placement.grid(entry::Tab::Both);
    grid->setFocus();
    QApplication::processEvents();
    for (int row = 0; row < placement.dm().CDS_JISSEKI_GENBA.recordCount(); ++row) {
        if (grid->rowNote(row).isEmpty())
            continue;
        const QRect cell = grid->visualRect(grid->model()->index(row, 1));
        QToolTip::showText(grid->viewport()->mapToGlobal(cell.center()), grid->rowNote(row), grid->viewport());
        break;
    }
    QApplication::processEvents();
    const QPixmap window = placement.grab();
    QPixmap shot = window.copy();
    if (QWidget *tip = QApplication::topLevelWidgets().isEmpty() ? nullptr : [] {
            for (QWidget *w : QApplication::topLevelWidgets())
                if (w->inherits("QTipLabel") && w->isVisible())
                    return w;
            return static_cast<QWidget *>(nullptr);
        }()) {
        QPainter p(&shot);
        p.drawPixmap(placement.mapFromGlobal(tip->pos()), tip->grab());
    }
    shot.save(QDir(folder).filePath(QStringLiteral("jisseki_placement.png")));
    placement.dm().discard();
    placement.hide();
    pdfName = QStringLiteral("haichi"); // the month's 配置基準チェック表 from the list window
    list.A_HAICHI->trigger();
    save(&list, folder, QStringLiteral("jisseki_genba_list_haichi"));
    return 0;
}
