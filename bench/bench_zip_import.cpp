#include "BenchDatabase.h"
#include "data/MessageSink.h"
#include "data/ZipImport.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>

using namespace tamarack;

namespace {
class Quiet : public MessageSink {
public:
    void warning(const QString &t) override { QTextStream(stderr) << t << Qt::endl; }
    void error(const QString &t) override { QTextStream(stderr) << t << Qt::endl; }
    void information(const QString &) override {}
    bool confirm(const QString &) override { return true; }
};
}

// The nationwide postal-code file into T_ZIP: bench_zip_import [KEN_ALL.CSV | KEN_ALL.CSV.gz]
int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QString csv = argc > 1 ? QString::fromLocal8Bit(argv[1])
                           : QStringLiteral(TAMARACK_SHARED_DATA "/postal/KEN_ALL.CSV.gz");
    QTemporaryDir dir;
    if (csv.endsWith(QLatin1String(".gz"))) {
        const QString plain = dir.filePath(QStringLiteral("KEN_ALL.CSV"));
        QProcess gunzip;
        gunzip.setStandardOutputFile(plain);
        gunzip.start(QStringLiteral("gzip"), {QStringLiteral("-dc"), csv});
        if (!gunzip.waitForFinished(60000) || gunzip.exitCode() != 0) {
            QTextStream(stderr) << "cannot unpack " << csv << Qt::endl;
            return 1;
        }
        csv = plain;
    }
    db::Connection zip;
    createZipDatabase(zip, {dir.filePath(QStringLiteral("ZIP.FDB")), QStringLiteral("SYSDBA"), QStringLiteral("bench")});
    Quiet messages;
    QElapsedTimer t;
    t.start();
    const ZipImportResult r = importNationalZipCsv(zip, csv, messages);
    if (!r.ok)
        return 1;
    bench::report(QStringLiteral("postal-code import"), double(r.rows), t.elapsed(), QStringLiteral("rows"));
    return 0;
}
