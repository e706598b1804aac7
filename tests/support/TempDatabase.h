#pragma once

#include "db/Connection.h"

#include <QString>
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

} // namespace tamarack::test
