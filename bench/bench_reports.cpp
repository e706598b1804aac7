// Report engine speed: a 200-page customer list filled from 7,600 rows, then saved as a
// workbook, exported to PDF and rendered for the preview. One figure per line.
#include "BenchDatabase.h"

#include "data/dataset/DataSet.h"
#include "reports/MasterListReport.h"
#include "reports/PageOutput.h"
#include "reports/PageRenderer.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

using namespace tamarack;
using namespace tamarack::reports;

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    constexpr int kPages = 200;
    constexpr int kRows = kPages * 38;

    QVector<data::FieldDef> defs;
    for (const char *f : {"CUST_CD", "CUST_NAME", "YUBIN", "ADDRESS1", "ADDRESS2", "ADDRESS3", "ADDRESS4", "ADDRESS5",
                          "TEL", "FAX", "SHIMEBI", "BIKOU"})
        defs << data::FieldDef::text(QString::fromLatin1(f), 100);
    data::DataSet rows(QStringLiteral("CDS_Q_CUSTMOR"), defs);
    std::vector<std::vector<Value>> data;
    data.reserve(kRows);
    for (int i = 0; i < kRows; ++i) {
        data.push_back({Value(QString::number(i + 1).rightJustified(5, u'0')),
                        Value(QStringLiteral("株式会社テスト建設%1").arg(i % 500)), Value(QStringLiteral("105-0001")),
                        Value(QStringLiteral("東京都")), Value(QStringLiteral("港区")),
                        Value(QStringLiteral("虎ノ門%1丁目").arg(i % 9 + 1)), Value(QStringLiteral("%1番%2号").arg(i % 30 + 1).arg(i % 9 + 1)),
                        Value(i % 3 ? QString() : QStringLiteral("第%1ビル").arg(i % 7 + 1)),
                        Value(QStringLiteral("03-3000-%1").arg(i % 10000, 4, 10, QChar(u'0'))), Value(QString()),
                        Value(QStringLiteral("末日")), Value(i % 5 ? QString() : QStringLiteral("請求書は担当者宛に郵送"))});
    }
    QStringList columns;
    for (const auto &d : defs)
        columns << d.name;
    rows.loadRows(columns, data);

    QElapsedTimer t;
    t.start();
    const ReportDocument doc = buildMasterList(MasterList::Customers, rows);
    bench::report(QStringLiteral("fill customer list (%1 rows)").arg(kRows), doc.pageCount(), t.elapsed(),
                  QStringLiteral("pages"));

    QTemporaryDir dir;
    t.restart();
    doc.saveWorkbook(dir.filePath(QStringLiteral("list.xlsx")));
    bench::report(QStringLiteral("save workbook"), doc.pageCount(), t.elapsed(), QStringLiteral("pages"));

    t.restart();
    exportPdf(doc, dir.filePath(QStringLiteral("list.pdf")));
    bench::report(QStringLiteral("render to PDF"), doc.pageCount(), t.elapsed(), QStringLiteral("pages"));

    // The preview draws one page at a time at screen resolution.
    const int previewPages = 40;
    t.restart();
    for (int i = 0; i < previewPages; ++i) {
        const Sheet &page = doc.page(i);
        const QSizeF paper = paperSizePt(page.pageSetup());
        QImage image(qCeil(paper.width() * 96 / 72), qCeil(paper.height() * 96 / 72), QImage::Format_RGB32);
        image.setDotsPerMeterX(3780);
        image.setDotsPerMeterY(3780);
        image.fill(Qt::white);
        QPainter p(&image);
        paintPage(p, page, doc.styles(), 96.0 / 72.0);
    }
    bench::report(QStringLiteral("render preview at 96 dpi"), previewPages, t.elapsed(), QStringLiteral("pages"));
    return 0;
}
