#pragma once

// The memory a bench's step takes, from Linux's /proc/self files.

#include <QByteArray>
#include <QFile>

namespace tamarack::bench {

// A line of /proc/self/status in MB ("VmHWM" the peak since the last reset, "VmRSS" now);
// 0 where there is none.
inline double statusMb(const char *key)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith(key))
            return line.mid(qstrlen(key) + 1).trimmed().split(' ').first().toDouble() / 1024.0;
    return 0;
}

// Starts a new peak at the memory in use now; returns that memory.
inline double resetPeak()
{
    QFile refs(QStringLiteral("/proc/self/clear_refs"));
    if (refs.open(QIODevice::WriteOnly))
        refs.write("5");
    return statusMb("VmRSS");
}

} // namespace tamarack::bench
