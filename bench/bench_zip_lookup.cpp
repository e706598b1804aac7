/*
 * Imports the nationwide postal file into a new T_ZIP database and collects its distinct codes. It
 * then times postal-code lookups through a one-row address dataset three ways: with the
 * T_ZIP_ZIPCODE index, after dropping it, and after `upgradeZipSchema` has run, with the upgrade's
 * own time printed between. Fewer lookups run without the index, since each one reads the whole
 * table; the report divides by its own count.
 */
#include "BenchDatabase.h"
#include "PostalFile.h"
#include "data/MessageSink.h"
#include "data/SchemaUpgrade.h"
#include "data/ZipImport.h"
#include "data/dataset/DataSet.h"
#include "db/SqlScript.h"
#include "db/Statement.h"
#include "masters/PostalLookup.h"

#include <QCoreApplication>
#include <QFile>

using namespace tamarack;

namespace {
class Quiet : public MessageSink {
public:
    void warning(const QString &t) override { QTextStream(stderr) << t << Qt::endl; }
    void error(const QString &t) override { QTextStream(stderr) << t << Qt::endl; }
    void information(const QString &) override {}
    bool confirm(const QString &) override { return true; }
};

// Typing postal codes into an address (YUBIN_CHANGE), `count` codes spread over the table.
qint64 lookups(db::Connection &zip, const QStringList &codes, int count)
{
    // A single appended row; only the `setValue` loop is timed, not setting up the dataset or
    // attaching the lookup.
    data::DataSet row(QStringLiteral("CDS_CUSTMOR"),
                      {data::FieldDef::text(QStringLiteral("YUBIN"), 8), data::FieldDef::text(QStringLiteral("ADDRESS1"), 8),
                       data::FieldDef::text(QStringLiteral("ADDRESS2"), 30), data::FieldDef::text(QStringLiteral("ADDRESS3"), 40)});
    row.open();
    row.append();
    masters::attachPostalLookup(row, zip);
    QElapsedTimer t;
    t.start();
    for (int i = 0; i < count; ++i)
        row.field(u"YUBIN").setValue(Value(codes[(i * 7919) % codes.size()]));
    return t.elapsed();
}
} // namespace

// The postal-code lookup of an address over the nationwide table, with and without the index
// on T_ZIP.ZIPCODE, and the time the upgrade takes to build it:
//   bench_zip_lookup [KEN_ALL.CSV | KEN_ALL.CSV.gz]
int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    const QString path = bench::postalCsv(argc, argv, dir);
    if (path.isEmpty())
        return 1;
    Quiet messages;
    db::Connection zip;
    createZipDatabase(zip, {dir.filePath(QStringLiteral("ZIP.FDB")), QStringLiteral("SYSDBA"), QStringLiteral("bench")});
    const ZipImportResult imported = importNationalZipCsv(zip, path, messages);
    if (!imported.ok)
        return 1;
    QStringList codes;
    {
        db::Statement all(zip, QStringLiteral("SELECT DISTINCT ZIPCODE FROM T_ZIP"));
        all.open();
        while (all.fetch())
            codes << all.value(0).toText();
    }
    QTextStream(stdout) << "T_ZIP: " << imported.rows << " rows, " << codes.size() << " postal codes" << Qt::endl;

    bench::report(QStringLiteral("lookup with the index"), 2000, lookups(zip, codes, 2000), QStringLiteral("lookups"));
    // The upgrade below is what builds this index again.
    db::runSqlScript(zip, QStringLiteral("DROP INDEX T_ZIP_ZIPCODE;\n"));
    bench::report(QStringLiteral("lookup without the index (the whole table read)"), 100, lookups(zip, codes, 100),
                  QStringLiteral("lookups"));
    QElapsedTimer t;
    t.start();
    if (!upgradeZipSchema(zip, messages).ok)
        return 1;
    QTextStream(stdout) << "upgrade building the index: " << t.elapsed() << " ms" << Qt::endl;
    bench::report(QStringLiteral("lookup after the upgrade"), 2000, lookups(zip, codes, 2000), QStringLiteral("lookups"));
    return 0;
}
