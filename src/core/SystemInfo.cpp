/*
 * Gives the host name, the user's documents folder and the product version fixed at build time.
 * The host name is the canonical name from a lookup of gethostname's result, or gethostname's own
 * name when the lookup gives none.
 */
#include "SystemInfo.h"

#include <QStandardPaths>

#ifdef _WIN32
#include <winsock2.h>
#include <ws2tcpip.h>
#else
#include <netdb.h>
#include <sys/socket.h>
#include <unistd.h>
#endif

#include <cstring>

#ifndef TAMARACK_VERSION
#error "TAMARACK_VERSION must be defined by the build"
#endif

namespace tamarack {

namespace {

#ifdef _WIN32
// Winsock must be started before gethostname and getaddrinfo.
struct WinsockSession {
    bool ok = false;
    WinsockSession()
    {
        WSADATA data;
        // Asks for Winsock 2.2. Cleanup runs only after a successful start.
        ok = WSAStartup(MAKEWORD(2, 2), &data) == 0;
    }
    ~WinsockSession()
    {
        if (ok)
            WSACleanup();
    }
};
#endif

QString canonicalName(const char *host)
{
    addrinfo hints;
    std::memset(&hints, 0, sizeof hints);
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    // AI_CANONNAME asks for the canonical name, which the first result carries.
    hints.ai_flags = AI_CANONNAME;
    addrinfo *result = nullptr;
    if (getaddrinfo(host, nullptr, &hints, &result) != 0 || !result)
        return {};
    QString name;
    if (result->ai_canonname)
        name = QString::fromLocal8Bit(result->ai_canonname);
    // The name is copied into a QString first, so freeing the list here leaves it intact.
    freeaddrinfo(result);
    return name;
}

} // namespace

QString GET_MY_HOST_NAME()
{
#ifdef _WIN32
    WinsockSession session;
    if (!session.ok)
        return {};
#endif
    char host[256] = {};
    // Passing one byte less than the buffer keeps the last byte zero, so a name that was cut short
    // still ends in a terminator.
    if (gethostname(host, sizeof host - 1) != 0)
        return {};
    const QString official = canonicalName(host);
    return official.isEmpty() ? QString::fromLocal8Bit(host) : official;
}

QString GetMyDocFolderPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
}

QString GetProductVersion()
{
    return QStringLiteral(TAMARACK_VERSION);
}

} // namespace tamarack
