#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

namespace tamarack::test {

// A real small file system (tmpfs) mounted on a temporary folder, for writes that meet a full
// disk the way users meet one: ENOSPC from write() or only from the last flush. Mounting takes
// root; isValid() is false otherwise and the test skips.
class FullDisk {
public:
    explicit FullDisk(const QString &size = QStringLiteral("256k"))
    {
        if (!m_dir.isValid())
            return;
        m_mounted = QProcess::execute(QStringLiteral("mount"),
                                      {QStringLiteral("-t"), QStringLiteral("tmpfs"), QStringLiteral("-o"),
                                       QStringLiteral("size=") + size + QStringLiteral(",mode=0700"),
                                       QStringLiteral("tamarack-full"), m_dir.path()})
            == 0;
    }
    ~FullDisk()
    {
        if (m_mounted)
            QProcess::execute(QStringLiteral("umount"), {QStringLiteral("-l"), m_dir.path()});
    }
    FullDisk(const FullDisk &) = delete;
    FullDisk &operator=(const FullDisk &) = delete;

    bool isValid() const { return m_mounted; }
    QString filePath(const QString &name) const { return m_dir.filePath(name); }

    // Takes every free byte but `leave` with a filler file.
    bool fill(qint64 leave = 0)
    {
        QFile filler(filePath(QStringLiteral(".filler")));
        if (!filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
            return false;
        const QByteArray block(4096, 'x');
        while (filler.write(block) == block.size()) {
        }
        filler.close();
        return leave == 0 || filler.resize(std::max<qint64>(0, filler.size() - leave));
    }
    // Room again.
    void empty() { QFile::remove(filePath(QStringLiteral(".filler"))); }

private:
    QTemporaryDir m_dir;
    bool m_mounted = false;
};

} // namespace tamarack::test
