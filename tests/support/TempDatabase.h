#pragma once

#include "db/Connection.h"
#include "db/Statement.h"

#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QtTest>

namespace tamarack::test {

// Credentials of the embedded engine (not checked there) and, when the CI server
// runs, of that server; tests never print them.
inline db::ConnectParams embeddedParams(const QString &path)
{
    return {path, QStringLiteral("SYSDBA"), QStringLiteral("embedded")};
}

// A fresh database file in a temporary folder, removed with the object.
class TempDatabase {
public:
    TempDatabase() { QVERIFY2(m_dir.isValid(), "temporary folder"); }
    QString path(const QString &name = QStringLiteral("TEST.FDB")) const { return m_dir.filePath(name); }
    db::ConnectParams params(const QString &name = QStringLiteral("TEST.FDB")) const { return embeddedParams(path(name)); }
    QString dir() const { return m_dir.path(); }

private:
    QTemporaryDir m_dir;
};

// Keys drawn from here on start at `next`: rows a fixture inserted with low keys of its own
// never meet a drawn key.
inline void restartKeys(db::Connection &c, int next)
{
    QStringList sequences;
    db::Statement q(c, QStringLiteral("SELECT TRIM(RDB$GENERATOR_NAME) FROM RDB$GENERATORS WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0"));
    q.open();
    while (q.fetch())
        sequences << q.value(0).toText();
    for (const QString &sequence : sequences)
        db::exec(c, QStringLiteral("ALTER SEQUENCE %1 RESTART WITH %2").arg(sequence).arg(next));
}

} // namespace tamarack::test
