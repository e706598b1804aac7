#include "BenchDatabase.h"
#include "RawFirebird.h"
#include "data/Keys.h"
#include "db/Transaction.h"

#include <QCoreApplication>

using namespace tamarack;
using namespace Firebird;

namespace {

// The key procedure executed n times through one prepared statement in one transaction.
qint64 rawDraws(const db::ConnectParams &p, int n)
{
    bench::raw::Attachment raw(p.database, p.user, p.password);
    QElapsedTimer t;
    t.start();
    ITransaction *tra = raw.begin();
    IStatement *st = raw.prepare(tra, "EXECUTE PROCEDURE STR_GET_JISSEKI_ID");
    IMessageMetadata *out = st->getOutputMetadata(&raw.status);
    std::vector<unsigned char> buffer(out->getMessageLength(&raw.status));
    for (int i = 0; i < n; ++i)
        st->execute(&raw.status, tra, nullptr, nullptr, out, buffer.data());
    tra->commit(&raw.status);
    const qint64 ms = t.elapsed();
    out->release();
    st->free(&raw.status);
    return ms;
}

} // namespace

// Keys drawn one at a time, as a new work record or master row draws them: bench_keys [N]
int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const int base = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 2000;
    bench::BenchDatabase db;
    // Every commit waits for the disk, as in a real installation.
    db.connection.openSettingForcedWrites(db.params, true);
    const QString procedure = QStringLiteral("STR_GET_JISSEKI_ID");
    for (const int n : {base, base * 10}) {
        QElapsedTimer t;
        t.start();
        for (int i = 0; i < n; ++i)
            drawKey(db.connection, procedure);
        const qint64 alone = t.elapsed();
        t.restart();
        {
            db::Transaction tr(db.connection);
            for (int i = 0; i < n; ++i)
                drawKey(db.connection, procedure);
            tr.commit();
        }
        const qint64 inside = t.elapsed();
        const qint64 raw = rawDraws(db.params, n);
        bench::raw::compare(QStringLiteral("keys drawn outside a transaction"), n, alone, raw, QStringLiteral("keys"));
        bench::raw::compare(QStringLiteral("keys drawn in the caller's transaction"), n, inside, raw, QStringLiteral("keys"));
    }
    return 0;
}
