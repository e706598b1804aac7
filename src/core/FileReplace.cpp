/*
 * Helpers for writing files that hold private data, so that a target is replaced whole or not at
 * all and gets owner-only permissions, with group read when allowed. One process-wide flag, set by
 * setPrivateFilesGroupReadable, decides the group bit for privateFilePermissions and for folders
 * that StagedFolder moves into place. ReplacingFile is used as open, then writes through file(),
 * then commit. Commit runs finishWriting (flush, sync to disk, close) and then renames the ".part"
 * file over the target. StagedFolder builds files in a hidden temporary folder beside the target
 * and moves them in on commit.
 */
#include "FileReplace.h"

#include <QDir>
#include <QFileInfo>

#include <atomic>
#include <filesystem>
#include <system_error>

#ifdef Q_OS_UNIX
#include <unistd.h>
#elif defined(Q_OS_WIN)
#include <io.h>
#endif

namespace tamarack {

namespace {

// Atomic so it can be set and read from different threads without a lock.
std::atomic<bool> groupReadable{false};

bool syncHandle(int handle)
{
#ifdef Q_OS_UNIX
    // On platforms with neither call, syncing is skipped and reported as success.
    return ::fsync(handle) == 0;
#elif defined(Q_OS_WIN)
    return ::_commit(handle) == 0;
#else
    Q_UNUSED(handle);
    return true;
#endif
}

} // namespace

bool replaceFile(const QString &from, const QString &to)
{
    std::error_code ec;
    // The std::filesystem rename replaces an existing file at `to`. The error_code form reports
    // failure instead of throwing. UTF-16 paths keep non-ASCII names intact.
    std::filesystem::rename(std::filesystem::path(from.toStdU16String()), std::filesystem::path(to.toStdU16String()), ec);
    return !ec;
}

QFileDevice::Permissions privateFilePermissions()
{
    QFileDevice::Permissions p = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    // The flag is read on every call, so a change applies only to files opened or fixed
    // afterwards.
    if (groupReadable.load())
        p |= QFileDevice::ReadGroup;
    return p;
}

void setPrivateFilesGroupReadable(bool readable)
{
    groupReadable.store(readable);
}

bool openPrivateFile(QFile &file)
{
    // Removing first makes open create a new file, so it gets the given permissions; the result of
    // the removal is ignored.
    QFile::remove(file.fileName());
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate, privateFilePermissions()))
        return false;
    return file.setPermissions(privateFilePermissions()); // a file that could not be removed keeps its old mode otherwise
}

bool makePrivate(const QString &path)
{
    return QFile::setPermissions(path, privateFilePermissions());
}

qint64 CheckedFile::writeData(const char *data, qint64 len)
{
    const qint64 written = QFile::writeData(data, len);
    // The flag is never cleared, so one short write fails the whole file in finishWriting.
    if (written != len)
        m_lostBytes = true;
    return written;
}

bool finishWriting(QFile &file)
{
    // A CheckedFile that lost bytes is closed and failed at once, without flushing or syncing.
    if (const auto *checked = dynamic_cast<const CheckedFile *>(&file); checked && checked->lostBytes()) {
        file.close();
        return false;
    }
    if (file.isOpen()) {
        // Asked before the close, which forgets an earlier failed write once its own flush succeeds.
        const bool written = file.error() == QFileDevice::NoError && file.flush() && syncHandle(file.handle());
        file.close();
        return written && file.error() == QFileDevice::NoError;
    }
    if (file.error() != QFileDevice::NoError)
        return false; // a write or the close failed while another piece held the file
    // The file was closed elsewhere, so a new read-only handle to it is opened only to sync it to
    // disk.
    QFile again(file.fileName());
    if (!again.open(QIODevice::ReadOnly))
        return false;
    const bool synced = syncHandle(again.handle());
    again.close();
    return synced;
}

ReplacingFile::ReplacingFile(const QString &target)
    : m_target(target), m_file(target + QStringLiteral(".part"))
{
}

ReplacingFile::~ReplacingFile()
{
    // After a commit the ".part" name has been renamed onto the target, so there is nothing to
    // remove.
    if (m_committed)
        return;
    if (m_file.isOpen())
        m_file.close();
    QFile::remove(m_file.fileName());
}

bool ReplacingFile::open()
{
    return openPrivateFile(m_file);
}

bool ReplacingFile::commit()
{
    // The data reaches the disk before the rename, so the target never names a file whose bytes
    // may still be lost. On either failure the ".part" file is deleted and the target stays as it
    // was.
    if (!finishWriting(m_file) || !replaceFile(m_file.fileName(), m_target)) {
        QFile::remove(m_file.fileName());
        return false;
    }
    m_committed = true;
    return true;
}

// The path is cleaned so that a trailing slash does not empty fileName(). For example, "out/docs/"
// becomes ".../out/docs", and the staging folder is ".../out/.docs.part-XXXXXX".
StagedFolder::StagedFolder(const QString &target)
    : m_target(QDir::cleanPath(QFileInfo(target).absoluteFilePath()))
{
    // Beside the target, so that the files move in by renaming on the same disk; hidden and
    // named after it, so that what a kill leaves behind is plain to see.
    const QFileInfo info(m_target);
    // The parent must exist before the temporary folder can be made inside it.
    QDir().mkpath(info.absolutePath());
    m_staging = std::make_unique<QTemporaryDir>(info.absolutePath() + QStringLiteral("/.") + info.fileName()
                                                + QStringLiteral(".part-XXXXXX"));
}

StagedFolder::~StagedFolder() = default;

bool StagedFolder::isValid() const
{
    return m_staging->isValid();
}

QString StagedFolder::filePath(const QString &name) const
{
    return m_staging->filePath(name);
}

QStringList StagedFolder::names() const
{
    // Hidden files are listed too; subfolders are not. The list is sorted by name, and commit
    // moves files in that order.
    return QDir(m_staging->path()).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

QStringList StagedFolder::existingNames() const
{
    QStringList found;
    const QDir target(m_target);
    for (const QString &name : names())
        if (QFileInfo::exists(target.filePath(name)))
            found << name;
    return found;
}

bool StagedFolder::commit(QStringList *moved, QString *error)
{
    // Cleared first, so `moved` lists only what this call moved.
    moved->clear();
    const QStringList set = names();
    // A folder that does not exist yet takes the whole set in one step.
    if (!QFileInfo::exists(m_target) && replaceFile(m_staging->path(), m_target)) {
        // The staging folder is now the target, so auto-removal must be turned off or the
        // destructor would delete the committed files.
        m_staging->setAutoRemove(false);
        // The owner gets read, write and traverse. The group gets read and traverse only when the
        // group-readable flag is set.
        QFile::setPermissions(m_target, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                                            | (groupReadable.load() ? QFileDevice::ReadGroup | QFileDevice::ExeGroup
                                                                    : QFileDevice::Permissions()));
        *moved = set;
        return true;
    }
    if (!QDir().mkpath(m_target)) {
        *error = m_target;
        return false;
    }
    const QDir target(m_target);
    // The first failed move stops the loop. Earlier files stay in the target, and the rest are
    // removed with the staging folder when it is destroyed.
    for (const QString &name : set) {
        if (!replaceFile(filePath(name), target.filePath(name))) {
            *error = target.filePath(name);
            return false;
        }
        *moved << name;
    }
    return true;
}

} // namespace tamarack
