#include "db/Services.h"

#include "db/FbApi.h"

#include <QThread>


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
        items.emplace_back(tag, QString::fromUtf8(reinterpret_cast<const char *>(p), qsizetype(len)));
        p += len;
    }
    return items;
}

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

    // Reads the running action's output line by line until it ends; errors of the action surface here.
    void drain(const ServiceOutput &output)
    {
        const unsigned char items[] = {isc_info_svc_line};
        std::vector<unsigned char> buffer(16 * 1024);
        for (;;) {
            m_service->query(&m_status, 0, nullptr, sizeof items, items, unsigned(buffer.size()), buffer.data());
            bool ended = false;
            bool any = false;
            for (const auto &[tag, text] : parseResponse(buffer.data(), buffer.size())) {
                if (tag != isc_info_svc_line)
                    continue;
                any = true;
                if (text.isEmpty())
                    ended = true; // an empty line is the end of the output
                else if (output)
                    output(text);
            }
            if (ended) {
                waitUntilFinished();
                return;
            }
            if (!any)
                QThread::msleep(100); // not ready yet
        }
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

} // namespace

void backupDatabase(const ConnectParams &database, const QString &backupFile, const ServiceOutput &output)
{
    try {
        ServiceManager svc(database);
        fb::Status &status = svc.status();
        XpbBuilder spb(status, IXpbBuilder::SPB_START);
        spb->insertTag(&status, isc_action_svc_backup);
        spb->insertString(&status, isc_spb_dbname, serviceTargetOf(database.database).path.toUtf8().constData());
        spb->insertString(&status, isc_spb_bkp_file, backupFile.toUtf8().constData());
        spb->insertTag(&status, isc_spb_verbose);
        svc->start(&status, spb.length(), spb.buffer());
        svc.drain(output);
    } catch (const FbException &e) {
        throw fb::toDbError(e);
    }
}

void restoreDatabase(const ConnectParams &database, const QString &backupFile, RestoreMode mode, int pageSize,
                     const ServiceOutput &output)
{
    try {
        ServiceManager svc(database);
        fb::Status &status = svc.status();
        XpbBuilder spb(status, IXpbBuilder::SPB_START);
        spb->insertTag(&status, isc_action_svc_restore);
        spb->insertString(&status, isc_spb_bkp_file, backupFile.toUtf8().constData());
        spb->insertString(&status, isc_spb_dbname, serviceTargetOf(database.database).path.toUtf8().constData());
        spb->insertInt(&status, isc_spb_res_page_size, pageSize);
        spb->insertInt(&status, isc_spb_options, mode == RestoreMode::Replace ? isc_spb_res_replace : isc_spb_res_create);
        spb->insertTag(&status, isc_spb_verbose);
        svc->start(&status, spb.length(), spb.buffer());
        svc.drain(output);
    } catch (const FbException &e) {
        throw fb::toDbError(e);
    }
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
