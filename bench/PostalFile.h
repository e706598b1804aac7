#pragma once
// The nationwide postal-code file for the postal benches: the path given on the command line, or the one the
// tests use (TAMARACK_SHARED_DATA, then the data folder beside the source tree), unpacked when it is gzipped.
#include <QFile>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>
#include <QTextStream>

namespace tamarack::bench {

inline QString postalSource(int argc, char **argv)
{
    if (argc > 1)
        return QString::fromLocal8Bit(argv[1]);
    QStringList folders;
    if (qEnvironmentVariableIsSet("TAMARACK_SHARED_DATA"))
        folders << qEnvironmentVariable("TAMARACK_SHARED_DATA");
    folders << QStringLiteral(TAMARACK_SHARED_DATA);
    for (const QString &folder : folders) {
        const QString gz = folder + QStringLiteral("/postal/KEN_ALL.CSV.gz");
        if (QFile::exists(gz))
            return gz;
    }
    QTextStream(stderr) << "KEN_ALL.CSV.gz not found in " << folders.join(QStringLiteral(", "))
                        << "; give the postal file as the first argument or set TAMARACK_SHARED_DATA" << Qt::endl;
    return {};
}

// The CSV's path, unpacked into dir when gzipped; empty (with the reason on stderr) when it cannot be had.
inline QString postalCsv(int argc, char **argv, const QTemporaryDir &dir)
{
    const QString source = postalSource(argc, argv);
    if (source.isEmpty() || !source.endsWith(QLatin1String(".gz")))
        return source;
    const QString path = dir.filePath(QStringLiteral("KEN_ALL.CSV"));
    QProcess gunzip;
    gunzip.setStandardOutputFile(path);
    gunzip.start(QStringLiteral("gzip"), {QStringLiteral("-dc"), source});
    if (gunzip.waitForFinished(120000) && gunzip.exitStatus() == QProcess::NormalExit && gunzip.exitCode() == 0)
        return path;
    QTextStream(stderr) << "cannot unpack " << source << Qt::endl;
    return {};
}

} // namespace tamarack::bench
