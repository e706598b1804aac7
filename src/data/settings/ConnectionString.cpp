/*
 * Turns the configured server settings into the database string for a file path and tells whether
 * that server is this machine; both functions read only config.path and keep no state.
 */
#include "ConnectionString.h"

#include "Config.h"

namespace tamarack::settings {

namespace {

QString ipAddress(const PathSettings &p)
{
    return p.SV_IP1 + u'.' + p.SV_IP2 + u'.' + p.SV_IP3 + u'.' + p.SV_IP4;
}

} // namespace

QString connectionString(const Config &config, const QString &path)
{
    const PathSettings &p = config.path;
    if (p.EMBEDDED)
        return path;
    // Any SV_CONNECT other than "IP", empty included, falls back to the server name.
    const QString host = p.SV_CONNECT == u"IP" ? ipAddress(p) : p.SV_NAME;
    if (p.SV_PROTOCOL == u"TCP")
        return host + u':' + path;
    return QStringLiteral("\\\\") + host + u'\\' + path;
}

bool isLocalServer(const Config &config)
{
    const PathSettings &p = config.path;
    if (p.SV_CONNECT == u"IP")
        return p.SV_IP1 == u"127" && p.SV_IP2 == u"0" && p.SV_IP3 == u"0";
    if (p.SV_CONNECT == u"NAME")
        return p.SV_NAME.compare(u"localhost", Qt::CaseInsensitive) == 0;
    return false;
}

} // namespace tamarack::settings
