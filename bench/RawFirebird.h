#pragma once

// The same work done directly through the engine's interfaces, as the anchor each benchmark
// figure is compared with: a prepared statement, a message buffer filled by hand, one transaction.
#include <firebird/Interface.h>

#include <QByteArray>
#include <QString>
#include <QTextStream>
#include <cstring>
#include <vector>

namespace tamarack::bench::raw {

using namespace Firebird;

inline IMaster *master() { return fb_get_master_interface(); }

struct Attachment {
    ThrowStatusWrapper status{master()->getStatus()};
    IAttachment *att = nullptr;

    // Text as Shift-JIS bytes, as the database stores it.
    Attachment(const QString &database, const QString &user, const QString &password)
    {
        IXpbBuilder *dpb = master()->getUtilInterface()->getXpbBuilder(&status, IXpbBuilder::DPB, nullptr, 0);
        dpb->insertString(&status, isc_dpb_user_name, user.toUtf8().constData());
        dpb->insertString(&status, isc_dpb_password, password.toUtf8().constData());
        dpb->insertString(&status, isc_dpb_lc_ctype, "SJIS_0208");
        const bool remote = database.contains(u':') && !database.startsWith(u'/');
        if (!remote)
            dpb->insertString(&status, isc_dpb_config, "Providers=Engine12");
        IProvider *provider = master()->getDispatcher();
        att = provider->attachDatabase(&status, database.toUtf8().constData(), dpb->getBufferLength(&status),
                                       dpb->getBuffer(&status));
        provider->release();
        dpb->dispose();
    }
    ~Attachment()
    {
        if (att)
            att->detach(&status);
        status.dispose();
    }
    ITransaction *begin()
    {
        static const unsigned char tpb[] = {isc_tpb_version3, isc_tpb_write, isc_tpb_read_committed,
                                            isc_tpb_rec_version, isc_tpb_wait};
        return att->startTransaction(&status, sizeof tpb, tpb);
    }
    IStatement *prepare(ITransaction *tra, const char *sql)
    {
        return att->prepare(&status, tra, 0, sql, 3, 0);
    }
};

// A message of VARCHAR and BIGINT fields laid out by the engine's metadata builder.
struct Message {
    IMessageMetadata *meta = nullptr;
    std::vector<unsigned char> buffer;
    std::vector<unsigned> offsets, nullOffsets;

    // kinds: 'v' VARCHAR(width) in the connection's character set, 'i' BIGINT, 'd' BIGINT scale -4
    Message(ThrowStatusWrapper &status, const QByteArray &kinds, unsigned width = 0)
    {
        IMetadataBuilder *b = master()->getMetadataBuilder(&status, unsigned(kinds.size()));
        for (unsigned i = 0; i < unsigned(kinds.size()); ++i) {
            if (kinds[i] == 'v') {
                b->setType(&status, i, SQL_VARYING + 1);
                b->setCharSet(&status, i, 5); // SJIS_0208, as the columns: a key compared in another set finds no index
                b->setLength(&status, i, width);
            } else {
                b->setType(&status, i, SQL_INT64 + 1);
                b->setLength(&status, i, 8);
                b->setScale(&status, i, kinds[i] == 'd' ? -4 : 0);
            }
        }
        meta = b->getMetadata(&status);
        b->release();
        buffer.assign(meta->getMessageLength(&status), 0);
        for (unsigned i = 0; i < unsigned(kinds.size()); ++i) {
            offsets.push_back(meta->getOffset(&status, i));
            nullOffsets.push_back(meta->getNullOffset(&status, i));
        }
    }
    ~Message() { meta->release(); }
    void setText(unsigned i, const char *data, unsigned len)
    {
        const auto l = static_cast<unsigned short>(len);
        std::memcpy(buffer.data() + offsets[i], &l, 2);
        std::memcpy(buffer.data() + offsets[i] + 2, data, len);
        *reinterpret_cast<short *>(buffer.data() + nullOffsets[i]) = 0;
    }
    void setInt(unsigned i, long long v)
    {
        std::memcpy(buffer.data() + offsets[i], &v, 8);
        *reinterpret_cast<short *>(buffer.data() + nullOffsets[i]) = 0;
    }
};

// "name: ours N/s, raw M/s, ours/raw R" — a regression shows as a ratio, not as a noisy time.
inline void compare(const QString &what, double count, qint64 oursMs, qint64 rawMs, const QString &unit)
{
    QTextStream out(stdout);
    auto rate = [count](qint64 ms) { return ms > 0 ? count * 1000.0 / double(ms) : 0.0; };
    out << what << ": " << qint64(count) << ' ' << unit << "; ours " << oursMs << " ms ("
        << QString::number(rate(oursMs), 'f', 0) << "/s), raw " << rawMs << " ms (" << QString::number(rate(rawMs), 'f', 0)
        << "/s), ours/raw time " << QString::number(rawMs > 0 ? double(oursMs) / double(rawMs) : 0.0, 'f', 2) << Qt::endl;
}

} // namespace tamarack::bench::raw
