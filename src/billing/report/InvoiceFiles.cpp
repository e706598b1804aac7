#include "InvoiceFiles.h"

#include "Fap_seikyu.h"
#include "billing/DMdb_seikyu.h"
#include "data/dataset/DataSet.h"
#include "db/Transaction.h"
#include "core/FileReplace.h"
#include "reports/PageOutput.h"
#include "reports/ReportError.h"

#include <QDir>

namespace tamarack::billing {

namespace {

// A file name from an invoice number or customer code: characters no file system takes go.
QString fileNamePart(QString text)
{
    static const QString bad = QStringLiteral("\\/:*?\"<>|");
    for (QChar &c : text)
        if (bad.contains(c) || c.unicode() < 0x20)
            c = u'_';
    return text.trimmed();
}

} // namespace

QStringList writeInvoiceFiles(DM_db_seikyu &dm, data::DM_db_lookup &lookup, data::DataSet &selection,
                              const QString &folder, const KeptPdf &kept)
{
    QStringList names;
    db::Transaction reading(dm.connection()); // one read for the month, not a commit per query
    for (int i = 0; i < selection.recordCount(); ++i) {
        const data::RowRef r = selection.rowAt(i);
        // Invoice numbers can be typed over: a second invoice of the same number and
        // customer gets a suffix rather than replacing the first one's file.
        const QString stem = fileNamePart(r.value(u"SEIKYU_NO").toText()) + u'_' + fileNamePart(r.value(u"CUST_CD").toText());
        QString name = stem + QStringLiteral(".pdf");
        for (int n = 2; names.contains(name); ++n)
            name = stem + u'_' + QString::number(n) + QStringLiteral(".pdf");
        names << name;
        const QString path = QDir(folder).filePath(name);
        if (const auto bytes = kept ? kept(r.value(u"SEIKYU_ID").toText()) : std::nullopt) {
            ReplacingFile file(path);
            if (!file.open() || file.file().write(*bytes) != bytes->size() || !file.commit())
                throw reports::ReportError(QStringLiteral("ファイルを保存できません。\n") + QDir::toNativeSeparators(path));
            continue;
        }
        dm.SEIKYU_OPEN(r.value(u"SEIKYU_ID").toText(), OpenMode::Edit);
        TF_ap_seikyu filler(dm, lookup, InvoiceDocument::Invoice);
        reports::PdfStream pdf(path, QStringLiteral("請求書 ") + r.value(u"SEIKYU_NO").toText());
        filler.document().streamPagesTo([&pdf](const reports::Sheet &page, const reports::StyleTable &styles) {
            pdf.addPage(page, styles);
        });
        filler.A_SEIKYUSYO();
        pdf.finish();
    }
    reading.rollback();
    return names;
}

} // namespace tamarack::billing
