/*
 * Checks how connectionString turns a Config and a database path into the string given to the
 * engine, and how isLocalServer decides whether the configured server is this machine. The helper
 * server builds a non-embedded Config from the defaults with a chosen protocol, address kind,
 * octets and host name, and the data tables pass whole Config values to each case.
 */
#include "data/settings/Config.h"
#include "data/settings/ConnectionString.h"

#include <QtTest>

using namespace tamarack::settings;
using namespace Qt::StringLiterals;

namespace {

// Missing octets from a short list become empty strings, because QStringList::value returns a
// default QString for an index out of range.
Config server(const QString &protocol, const QString &connect, const QStringList &ip, const QString &name)
{
    Config c = Config::defaults();
    c.path.EMBEDDED = false;
    c.path.SV_PROTOCOL = protocol;
    c.path.SV_CONNECT = connect;
    c.path.SV_IP1 = ip.value(0);
    c.path.SV_IP2 = ip.value(1);
    c.path.SV_IP3 = ip.value(2);
    c.path.SV_IP4 = ip.value(3);
    c.path.SV_NAME = name;
    return c;
}

const QStringList kLoopback{u"127"_s, u"0"_s, u"0"_s, u"1"_s};
const QStringList kLan{u"192"_s, u"168"_s, u"10"_s, u"5"_s};

} // namespace

class TestConnection : public QObject {
    Q_OBJECT

private slots:
    void connectionString_data();
    void connectionString();
    void embeddedIgnoresServer();
    void localServer_data();
    void localServer();
};

// TCP gives host:path, using the joined octets only when SV_CONNECT is exactly IP and the name
// otherwise; any other protocol gives \\host\path.
void TestConnection::connectionString_data()
{
    QTest::addColumn<Config>("config");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("expected");

    const QString unixPath = u"/opt/tamarack/data/DATA.FDB"_s;
    const QString winPath = u"C:\\Tamarack\\data\\DATA.FDB"_s;

    Config tcpDefault = Config::defaults();
    tcpDefault.path.EMBEDDED = false;
    QTest::newRow("tcp default") << tcpDefault << unixPath << u"127.0.0.1:/opt/tamarack/data/DATA.FDB"_s;
    QTest::newRow("tcp ip") << server(u"TCP"_s, u"IP"_s, kLan, u"srv"_s) << winPath
                            << u"192.168.10.5:C:\\Tamarack\\data\\DATA.FDB"_s;
    QTest::newRow("tcp name") << server(u"TCP"_s, u"NAME"_s, kLan, u"srv"_s) << unixPath
                              << u"srv:/opt/tamarack/data/DATA.FDB"_s;
    // Matching is case-sensitive: lower-case ip is not IP, so the name is used.
    QTest::newRow("tcp unknown kind uses name") << server(u"TCP"_s, u"ip"_s, kLan, u"srv"_s) << unixPath
                                                << u"srv:/opt/tamarack/data/DATA.FDB"_s;
    QTest::newRow("pipe ip") << server(u"NamedPipe"_s, u"IP"_s, kLan, u"srv"_s) << winPath
                             << u"\\\\192.168.10.5\\C:\\Tamarack\\data\\DATA.FDB"_s;
    QTest::newRow("pipe name") << server(u"NamedPipe"_s, u"NAME"_s, kLan, u"srv"_s) << winPath
                               << u"\\\\srv\\C:\\Tamarack\\data\\DATA.FDB"_s;
    // Any protocol that is not TCP is formatted as a named pipe.
    QTest::newRow("other protocol is a pipe") << server(u"SPX"_s, u"NAME"_s, kLan, u"srv"_s) << winPath
                                              << u"\\\\srv\\C:\\Tamarack\\data\\DATA.FDB"_s;
    // Octets are joined as stored, so a leading zero such as 010 is kept rather than normalised.
    QTest::newRow("octets as stored") << server(u"TCP"_s, u"IP"_s, {u"010"_s, u"0"_s, u"0"_s, u"7"_s}, {})
                                      << unixPath << u"010.0.0.7:/opt/tamarack/data/DATA.FDB"_s;
}

void TestConnection::connectionString()
{
    QFETCH(Config, config);
    QFETCH(QString, path);
    QFETCH(QString, expected);
    QCOMPARE(tamarack::settings::connectionString(config, path), expected);
}

// With EMBEDDED set, the path is returned unchanged whatever the server settings say.
void TestConnection::embeddedIgnoresServer()
{
    Config c = server(u"NamedPipe"_s, u"NAME"_s, kLan, u"srv"_s);
    c.path.EMBEDDED = true;
    QCOMPARE(tamarack::settings::connectionString(c, c.path.ZIP_PATH), c.path.ZIP_PATH);
    QCOMPARE(tamarack::settings::connectionString(c, u"/x/SAMPLE.FDB"_s), u"/x/SAMPLE.FDB"_s);
}

void TestConnection::localServer_data()
{
    QTest::addColumn<Config>("config");
    QTest::addColumn<bool>("local");
    QTest::newRow("defaults") << Config::defaults() << true;
    QTest::newRow("loopback other host") << server(u"TCP"_s, u"IP"_s, {u"127"_s, u"0"_s, u"0"_s, u"9"_s}, {})
                                         << true;
    QTest::newRow("127.0.1.1") << server(u"TCP"_s, u"IP"_s, {u"127"_s, u"0"_s, u"1"_s, u"1"_s}, {}) << false;
    QTest::newRow("lan ip") << server(u"TCP"_s, u"IP"_s, kLan, u"localhost"_s) << false;
    QTest::newRow("localhost") << server(u"TCP"_s, u"NAME"_s, kLan, u"localhost"_s) << true;
    QTest::newRow("localhost any case") << server(u"NamedPipe"_s, u"NAME"_s, kLan, u"LocalHost"_s) << true;
    QTest::newRow("named server") << server(u"TCP"_s, u"NAME"_s, kLoopback, u"srv"_s) << false;
    // An empty SV_CONNECT is local under neither rule, even with loopback octets and the name
    // localhost.
    QTest::newRow("unknown kind") << server(u"TCP"_s, u""_s, kLoopback, u"localhost"_s) << false;
}

void TestConnection::localServer()
{
    QFETCH(Config, config);
    QFETCH(bool, local);
    QCOMPARE(isLocalServer(config), local);
}

QTEST_GUILESS_MAIN(TestConnection)
#include "tst_connection.moc"
