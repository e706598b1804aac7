#pragma once

#include <QFile>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>

namespace tamarack {

// Puts `from` in the place of `to` in one step (replacing what is there): at every instant
// `to` names either the old file or the new one, never nothing. False when it could not.
bool replaceFile(const QString &from, const QString &to);

// Who may read the files the program writes that hold names, addresses or money (databases,
// documents, CSV, backups): their owner only, unless the settings let the owner's group read
// them too (Kankyo/OUTPUT_GROUP_READ, passed down when the settings are loaded).
QFileDevice::Permissions privateFilePermissions();
void setPrivateFilesGroupReadable(bool groupReadable);

// Creates `file` for writing with privateFilePermissions(), replacing a file of that name.
// False when it cannot.
bool openPrivateFile(QFile &file);

// Gives an existing file privateFilePermissions(); false when it cannot.
bool makePrivate(const QString &path);

// A file that remembers a write that did not take all its bytes: QFile reports a write cut
// short by a full disk as a success of fewer bytes, and writers such as the PDF writer do not
// look. finishWriting() fails such a file.
class CheckedFile : public QFile {
public:
    using QFile::QFile;
    bool lostBytes() const { return m_lostBytes; }

protected:
    qint64 writeData(const char *data, qint64 len) override;

private:
    bool m_lostBytes = false;
};

// The end of writing `file`: flushes it, forces it to the disk and closes it (a file already
// closed, as a zip writer leaves it, is forced to the disk through a new handle). False when
// any write failed on the way (a CheckedFile also knows of writes cut short) or one of these
// steps fails: a full disk often shows only here, and such a file must not take the place of
// a good one.
bool finishWriting(QFile &file);

// A file written under a temporary name beside `target` and put in its place by commit():
// the target is the earlier file or the whole new one at every instant, never part of one.
// Destroyed uncommitted (an error thrown while writing), it leaves nothing behind.
class ReplacingFile {
public:
    explicit ReplacingFile(const QString &target);
    ~ReplacingFile();
    ReplacingFile(const ReplacingFile &) = delete;
    ReplacingFile &operator=(const ReplacingFile &) = delete;

    bool open(); // privateFilePermissions()
    QFile &file() { return m_file; }
    bool commit();
    const QString &target() const { return m_target; }

private:
    QString m_target;
    CheckedFile m_file;
    bool m_committed = false;
};

// A set of files (one document each) built in a hidden folder beside `target` and moved into
// it by commit(): a run killed or failing part-way adds nothing to `target`.
class StagedFolder {
public:
    explicit StagedFolder(const QString &target);
    ~StagedFolder(); // removes the staging folder with whatever is left in it

    bool isValid() const; // false when the folder beside the target could not be made
    QString filePath(const QString &name) const; // where the set's file `name` is written first
    QStringList names() const;                   // the set's files so far
    QStringList existingNames() const;           // the set's names already in `target`
    // Moves the set into `target` (made when missing), replacing files of the same names.
    // On failure `moved` lists what did reach the target and `error` names the file that did not.
    bool commit(QStringList *moved, QString *error);

private:
    QString m_target;
    std::unique_ptr<QTemporaryDir> m_staging;
};

} // namespace tamarack
