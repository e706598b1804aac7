#pragma once
// The anchor of the month batches: the rows a batch wrote, read back and written again with nothing else to do —
// one block INSERT per table, one transaction, one commit. What the batch spends beyond it is its reading,
// aggregating and per-document bookkeeping.
#include "db/BlockWriter.h"
#include "db/Statement.h"
#include "db/Transaction.h"

#include <QElapsedTimer>
#include <utility>
#include <vector>

namespace tamarack::bench {

struct WrittenRows {
    QString table;
    QString where; // selects the batch's rows, e.g. "SEIKYU_ID IN (SELECT SEIKYU_ID FROM T_SEIKYU WHERE ...)"
};

// Milliseconds for the inserts and the commit alone; the rows are back as they were afterwards.
inline qint64 rewriteAnchorMs(db::Connection &c, const std::vector<WrittenRows> &tables, qint64 *rowCount = nullptr)
{
    struct Held {
        QString insert;
        QStringList types;
        std::vector<std::vector<Value>> rows;
    };
    std::vector<Held> held;
    {
        db::Transaction t(c);
        for (const WrittenRows &w : tables) {
            db::Statement q(c, QStringLiteral("SELECT * FROM %1 WHERE %2").arg(w.table, w.where));
            q.open();
            Held h;
            QStringList columns, params;
            for (int i = 0; i < q.columnCount(); ++i) {
                columns << q.columnName(i);
                params << QStringLiteral(":P%1").arg(i);
                h.types << QStringLiteral("TYPE OF COLUMN %1.%2").arg(w.table, q.columnName(i));
            }
            h.insert = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(w.table, columns.join(u','), params.join(u','));
            while (q.fetch()) {
                std::vector<Value> row;
                for (int i = 0; i < q.columnCount(); ++i)
                    row.push_back(q.value(i));
                h.rows.push_back(std::move(row));
            }
            held.push_back(std::move(h));
        }
        // Listed headers first: deleted lines first, written headers first, so that references hold.
        for (auto w = tables.rbegin(); w != tables.rend(); ++w)
            db::exec(c, QStringLiteral("DELETE FROM %1 WHERE %2").arg(w->table, w->where));
        t.commit();
    }
    QElapsedTimer timer;
    timer.start();
    db::Transaction t(c);
    qint64 count = 0;
    for (Held *h = held.data(); h != held.data() + held.size(); ++h) {
        db::BlockWriter writer(c, h->insert, h->types);
        for (std::vector<Value> &row : h->rows)
            writer.add(std::move(row));
        writer.flush();
        count += qint64(h->rows.size());
    }
    t.commit();
    if (rowCount)
        *rowCount = count;
    return timer.elapsed();
}

inline void reportRatio(const QString &what, qint64 ms, const QString &anchorWhat, qint64 anchorMs)
{
    QTextStream(stdout) << what << ": " << ms << " ms; anchor (" << anchorWhat << "): " << anchorMs << " ms; ratio "
                        << QString::number(anchorMs > 0 ? double(ms) / double(anchorMs) : 0.0, 'f', 2) << Qt::endl;
}

} // namespace tamarack::bench
