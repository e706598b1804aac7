#include "db/Services.h"

#include "db/FbApi.h"
#include "db/WireText.h"

#include <QThread>

#include <algorithm>
#include <cstdio>
#include <mutex>
#include <optional>
#include <vector>

#ifndef _WIN32
#include <csignal>
#include <fcntl.h>
#include <sys/ioctl.h>
#include <unistd.h>
#endif


namespace tamarack::db {

using namespace Firebird;

ServiceTarget serviceTargetOf(const QString &database)
{
    if (database.startsWith(QLatin1String("\\\\"))) {
        const qsizetype slash = database.indexOf(u'\\', 2);
        if (slash > 0)
            return {database.left(slash + 1) + QStringLiteral("service_mgr"), database.mid(slash + 1)};
    }
    if (isRemoteDatabase(database)) {
        const qsizetype colon = database.indexOf(u':');
        return {database.left(colon + 1) + QStringLiteral("service_mgr"), database.mid(colon + 1)};
    }
    return {QStringLiteral("service_mgr"), database};
}

namespace {

class XpbBuilder {
public:
    XpbBuilder(fb::Status &status, unsigned kind)
        : m_status(status)
        , m_b(fb::util()->getXpbBuilder(&status, kind, nullptr, 0))
    {
    }
    ~XpbBuilder() { m_b->dispose(); }
    IXpbBuilder *operator->() const { return m_b; }
    unsigned length() const { return m_b->getBufferLength(&m_status); }
    const unsigned char *buffer() const { return m_b->getBuffer(&m_status); }

private:
    fb::Status &m_status;
    IXpbBuilder *m_b;
};

// Items of a service query answer: a tag, a two-byte little-endian length, the text; up to isc_info_end.
std::vector<std::pair<int, QString>> parseResponse(const unsigned char *p, size_t size)
{
    std::vector<std::pair<int, QString>> items;
    const unsigned char *end = p + size;
    while (p < end && *p != isc_info_end) {
        const int tag = *p++;
        if (tag == isc_info_truncated || tag == isc_info_data_not_ready || end - p < 2)
            break;
        const unsigned len = unsigned(p[0]) | (unsigned(p[1]) << 8);
        p += 2;
        if (size_t(end - p) < len)
            break;
        items.emplace_back(tag, fromEngineText(QByteArrayView(reinterpret_cast<const char *>(p), qsizetype(len))));
        p += len;
    }
    return items;
}

// The lines by which the backup tool tells that it did not finish its work.
bool isFailureLine(const QString &line)
{
    static const QLatin1String markers[] = {
        QLatin1String("ERROR:"), QLatin1String("Exiting before completion"), QLatin1String("Backup incomplete"),
        QLatin1String("next volume"), QLatin1String("unexpected end of file"),
    };
    for (const QLatin1String &m : markers)
        if (line.contains(m, Qt::CaseInsensitive))
            return true;
    return false;
}

// Throws with the tool's own lines when the action failed or did not reach its last line.
void checkCompleted(const QStringList &lines, const QLatin1String &lastLineMarker)
{
    QStringList failures;
    for (const QString &line : lines)
        if (isFailureLine(line))
            failures << line;
    bool finished = false;
    for (const QString &line : lines)
        finished |= line.contains(lastLineMarker);
    if (failures.isEmpty() && finished)
        return;
    if (failures.isEmpty())
        failures << QStringLiteral("処理が最後まで終わりませんでした。") << lines.mid(std::max<qsizetype>(0, lines.size() - 3));
    throw DbError(ErrorCategory::Other, failures.join(u'\n'));
}

// When a cut-off backup runs out, the embedded engine's restore asks for the next volume and
// waits for an answer: on the controlling terminal when the process has one (it opens /dev/tty
// itself), otherwise on standard input and output, which it then closes. Nothing of ours
// reads the terminal, so it is given up before the first restore (signals from it still reach
// the process group), and for the restore the engine gets /dev/null on the standard streams:
// an end of input, so the restore fails instead of waiting. The real streams come back
// afterwards, so that the descriptors the engine closes are never reused by a socket or file.
void giveUpControllingTerminal()
{
#ifndef _WIN32
    static std::once_flag once;
    std::call_once(once, [] {
        const int tty = ::open("/dev/tty", O_RDWR | O_CLOEXEC);
        if (tty < 0)
            return; // none
        // A session leader giving it up hangs up its foreground group, this process included.
        struct sigaction ignore {}, previous {};
        ignore.sa_handler = SIG_IGN;
        ::sigaction(SIGHUP, &ignore, &previous);
        ::ioctl(tty, TIOCNOTTY);
        ::sigaction(SIGHUP, &previous, nullptr);
        ::close(tty);
    });
#endif
}

class StandardStreamsKeptFromEngine {
public:
    StandardStreamsKeptFromEngine()
    {
#ifndef _WIN32
        // A standard descriptor that is closed gets /dev/null for good, so that nothing else
        // is ever opened on it.
        int null = ::open("/dev/null", O_RDWR | O_CLOEXEC);
        while (null >= 0 && null <= STDERR_FILENO)
            null = ::open("/dev/null", O_RDWR | O_CLOEXEC);
        if (null < 0)
            return;
        m_null = null;
        m_in = lend(STDIN_FILENO);
        m_out = lend(STDOUT_FILENO);
#endif
    }
    ~StandardStreamsKeptFromEngine()
    {
#ifndef _WIN32
        std::fflush(stdout);
        bringBack(m_in, STDIN_FILENO);
        bringBack(m_out, STDOUT_FILENO);
        if (m_null >= 0)
            ::close(m_null);
#endif
    }
    StandardStreamsKeptFromEngine(const StandardStreamsKeptFromEngine &) = delete;
    StandardStreamsKeptFromEngine &operator=(const StandardStreamsKeptFromEngine &) = delete;

private:
#ifndef _WIN32
    int lend(int fd)
    {
        const int saved = ::fcntl(fd, F_DUPFD_CLOEXEC, STDERR_FILENO + 1);
        if (saved >= 0)
            ::dup2(m_null, fd);
        return saved;
    }
    static void bringBack(int saved, int fd)
    {
        if (saved < 0)
            return;
        ::dup2(saved, fd);
        ::close(saved);
    }
#endif
    int m_null = -1;
    int m_in = -1;
    int m_out = -1;
};

// An attached service manager, detached on scope exit.
class ServiceManager {
public:
    explicit ServiceManager(const ConnectParams &params)
    {
        const ServiceTarget target = serviceTargetOf(params.database);
        if (!isRemoteDatabase(params.database))
            prepareEmbeddedEngine();
        fb::shutdownAtExit();
        XpbBuilder spb(m_status, IXpbBuilder::SPB_ATTACH);
        spb->insertString(&m_status, isc_spb_user_name, params.user.toUtf8().constData());
        spb->insertString(&m_status, isc_spb_password, params.password.toUtf8().constData());
        if (!isRemoteDatabase(params.database))
            spb->insertString(&m_status, isc_spb_config, "Providers=Engine12");
        fb::Ref<IProvider> provider(fb::master()->getDispatcher());
        m_service = provider->attachServiceManager(&m_status, target.manager.toUtf8().constData(), spb.length(),
                                                   spb.buffer());
    }
    ~ServiceManager()
    {
        if (!m_service)
            return;
        try {
            m_service->detach(&m_status);
        } catch (const FbException &) {
            m_service->release();
        }
    }
    IService *operator->() const { return m_service; }
    fb::Status &status() { return m_status; }

    // Reads the running action's output line by line until it ends and returns it. The tool
    // behind the action reports its failures as output lines, not as errors.
    QStringList drain(const ServiceOutput &output)
    {
        QStringList lines;
        const unsigned char items[] = {isc_info_svc_line};
        std::vector<unsigned char> buffer(16 * 1024);
        bool finished = false;
        for (;;) {
            m_service->query(&m_status, 0, nullptr, sizeof items, items, unsigned(buffer.size()), buffer.data());
            bool ended = false;
            bool any = false;
            for (const auto &[tag, text] : parseResponse(buffer.data(), buffer.size())) {
                if (tag != isc_info_svc_line)
                    continue;
                any = true;
                if (text.isEmpty()) {
                    ended = true; // nothing more for now
                } else {
                    lines << text;
                    if (output)
                        output(text);
                }
            }
            if (ended) {
                // An empty line means no output for now; the output is over once the action
                // had ended before the query that found nothing more.
                if (finished) {
                    waitUntilFinished();
                    return lines;
                }
                finished = !isRunning();
                if (!finished)
                    QThread::msleep(20);
                continue;
            }
            if (!any)
                QThread::msleep(20); // not ready yet
        }
    }

    bool isRunning()
    {
        const unsigned char items[] = {isc_info_svc_running};
        unsigned char buffer[64];
        m_service->query(&m_status, 0, nullptr, sizeof items, items, sizeof buffer, buffer);
        if (buffer[0] != isc_info_svc_running)
            return false;
        return (int(buffer[1]) | (int(buffer[2]) << 8) | (int(buffer[3]) << 16) | (int(buffer[4]) << 24)) != 0;
    }

    // The end of the output comes before the service's own thread has finished; leaving
    // earlier lets the process unload the engine under that thread at exit.
    void waitUntilFinished()
    {
        const unsigned char items[] = {isc_info_svc_running};
        unsigned char buffer[64];
        for (int i = 0; i < 600; ++i) {
            m_service->query(&m_status, 0, nullptr, sizeof items, items, sizeof buffer, buffer);
            if (buffer[0] != isc_info_svc_running)
                return;
            const int running = int(buffer[1]) | (int(buffer[2]) << 8) | (int(buffer[3]) << 16) | (int(buffer[4]) << 24);
            if (!running)
                return;
            QThread::msleep(10);
        }
    }

private:
    fb::Status m_status;
    IService *m_service = nullptr;
};

// Starts the backup action into `backupFile` as the engine sees it ("stdout": to us).
void startBackup(ServiceManager &svc, const ConnectParams &database, const QByteArray &backupFile, bool verbose)
{
    fb::Status &status = svc.status();
    XpbBuilder spb(status, IXpbBuilder::SPB_START);
    spb->insertTag(&status, isc_action_svc_backup);
    spb->insertString(&status, isc_spb_dbname, serviceTargetOf(database.database).path.toUtf8().constData());
    spb->insertString(&status, isc_spb_bkp_file, backupFile.constData());
    if (verbose)
        spb->insertTag(&status, isc_spb_verbose);
    svc->start(&status, spb.length(), spb.buffer());
}

} // namespace

void backupDatabase(const ConnectParams &database, const QString &backupFile, const ServiceOutput &output)
{
    try {
        ServiceManager svc(database);
        startBackup(svc, database, backupFile.toUtf8(), true);
        checkCompleted(svc.drain(output), QLatin1String("committing, and finishing"));
    } catch (const FbException &e) {
        throw fb::toDbError(e);
    }
}


namespace {

// One answer about a running action: its output items (isc_info_svc_line or _to_eof) that are
// not empty, in order; how many bytes it wants on its standard input; whether more is to come.
struct ActionAnswer {
    std::vector<QByteArrayView> items;
    unsigned stdinWanted = 0;
    bool pending = false;
};

ActionAnswer parseActionAnswer(const std::vector<unsigned char> &answer)
{
    ActionAnswer a;
    const unsigned char *p = answer.data();
    const unsigned char *end = p + answer.size();
    while (p < end && *p != isc_info_end) {
        const int tag = *p++;
        if ((tag == isc_info_svc_line || tag == isc_info_svc_to_eof) && end - p >= 2) {
            const unsigned len = unsigned(p[0]) | (unsigned(p[1]) << 8);
            p += 2;
            if (size_t(end - p) < len)
                throw DbError(ErrorCategory::Other, QStringLiteral("サーバからの応答が不完全です。"));
            if (len > 0)
                a.items.emplace_back(reinterpret_cast<const char *>(p), qsizetype(len));
            p += len;
        } else if (tag == isc_info_svc_stdin && end - p >= 4) {
            a.stdinWanted = unsigned(p[0]) | (unsigned(p[1]) << 8) | (unsigned(p[2]) << 16) | (unsigned(p[3]) << 24);
            p += 4;
        } else if (tag == isc_info_data_not_ready || tag == isc_info_svc_timeout || tag == isc_info_truncated) {
            a.pending = true;
        } else {
            break;
        }
    }
    return a;
}

// The engine reads the backup from its standard input: each answer tells how many bytes it
// wants next (isc_info_svc_stdin), the next query brings them as isc_info_svc_line; an empty
// block is the end of the input.
void feedUntilFinished(ServiceManager &svc, const BackupSource &source, QStringList &lines,
                       const ServiceOutput &output)
{
    fb::Status &status = svc.status();
    const unsigned char items[] = {isc_info_svc_line, isc_info_svc_stdin};
    std::vector<unsigned char> answer(65000); // the wire carries at most 64 KB a reply
    std::vector<unsigned char> send;
    unsigned wanted = 0;
    bool inputEnded = false;
    for (;;) {
        send.clear();
        if (wanted > 0) {
            // The block's length is two bytes wide: never ask the source for more.
            const qint64 max = std::min<qint64>(wanted, 60 * 1024);
            send.resize(size_t(3 + max + 1));
            qint64 n = inputEnded ? 0 : source(reinterpret_cast<char *>(send.data() + 3), max);
            if (n <= 0) {
                n = 0;
                inputEnded = true;
            }
            send[0] = isc_info_svc_line;
            send[1] = static_cast<unsigned char>(n & 0xFF);
            send[2] = static_cast<unsigned char>((n >> 8) & 0xFF);
            send[size_t(3 + n)] = isc_info_end;
            send.resize(size_t(3 + n + 1));
        }
        svc->query(&status, unsigned(send.size()), send.empty() ? nullptr : send.data(), sizeof items, items,
                   unsigned(answer.size()), answer.data());
        const ActionAnswer a = parseActionAnswer(answer);
        wanted = a.stdinWanted;
        for (const QByteArrayView &bytes : a.items) {
            const QString text = fromEngineText(bytes);
            lines << text;
            if (output)
                output(text);
        }
        if (a.items.empty() && !a.pending && wanted == 0)
            break; // the action has ended and said everything
    }
    svc.waitUntilFinished();
}

} // namespace

void backupDatabaseTo(const ConnectParams &database, const BackupSink &sink)
{
    try {
        ServiceManager svc(database);
        fb::Status &status = svc.status();
        startBackup(svc, database, QByteArrayLiteral("stdout"), false);
        // The backup comes as the action's output (isc_info_svc_to_eof); a failure of the
        // action is the query's error.
        const unsigned char items[] = {isc_info_svc_to_eof};
        std::vector<unsigned char> answer(65000); // the wire carries at most 64 KB a reply
        for (;;) {
            svc->query(&status, 0, nullptr, sizeof items, items, unsigned(answer.size()), answer.data());
            const ActionAnswer a = parseActionAnswer(answer);
            for (const QByteArrayView &bytes : a.items)
                sink(bytes.data(), bytes.size());
            if (a.items.empty() && !a.pending)
                break;
        }
        svc.waitUntilFinished();
    } catch (const FbException &e) {
        throw fb::toDbError(e);
    }
}

namespace {

// The restore action reading `backupFile` as the engine sees it, or the engine's standard
// input fed from `source` when there is one.
void runRestore(const ConnectParams &database, const QByteArray &backupFile, const BackupSource *source,
                RestoreMode mode, int pageSize, const ServiceOutput &output)
{
    std::optional<StandardStreamsKeptFromEngine> kept;
    if (!isRemoteDatabase(database.database)) {
        giveUpControllingTerminal();
        kept.emplace();
    }
    try {
        ServiceManager svc(database);
        fb::Status &status = svc.status();
        XpbBuilder spb(status, IXpbBuilder::SPB_START);
        spb->insertTag(&status, isc_action_svc_restore);
        spb->insertString(&status, isc_spb_bkp_file, backupFile.constData());
        spb->insertString(&status, isc_spb_dbname, serviceTargetOf(database.database).path.toUtf8().constData());
        spb->insertInt(&status, isc_spb_res_page_size, pageSize);
        spb->insertInt(&status, isc_spb_options, mode == RestoreMode::Replace ? isc_spb_res_replace : isc_spb_res_create);
        spb->insertTag(&status, isc_spb_verbose);
        svc->start(&status, spb.length(), spb.buffer());
        QStringList lines;
        if (source)
            feedUntilFinished(svc, *source, lines, output);
        else
            lines = svc.drain(output);
        checkCompleted(lines, QLatin1String("finishing, closing, and going home"));
    } catch (const FbException &e) {
        throw fb::toDbError(e);
    }
}

} // namespace

void restoreDatabase(const ConnectParams &database, const QString &backupFile, RestoreMode mode, int pageSize,
                     const ServiceOutput &output)
{
    runRestore(database, backupFile.toUtf8(), nullptr, mode, pageSize, output);
}

void restoreDatabaseFrom(const ConnectParams &database, const BackupSource &source, RestoreMode mode, int pageSize,
                         const ServiceOutput &output)
{
    runRestore(database, QByteArrayLiteral("stdin"), &source, mode, pageSize, output);
}

QString serverVersion(const ConnectParams &database)
{
    try {
        ServiceManager svc(database);
        fb::Status &status = svc.status();
        const unsigned char items[] = {isc_info_svc_server_version};
        unsigned char buffer[512];
        svc->query(&status, 0, nullptr, sizeof items, items, sizeof buffer, buffer);
        for (const auto &[tag, text] : parseResponse(buffer, sizeof buffer)) {
            if (tag == isc_info_svc_server_version)
                return text;
        }
        return {};
    } catch (const FbException &e) {
        throw fb::toDbError(e);
    }
}

} // namespace tamarack::db
