/*
 * Asks the user before a document is deleted or changed. A document that data::isProtected reports
 * needs a typed reason; any other needs only a plain confirmation, or nothing at all.
 * deleteFromList runs askDeletion first and then passes the reason to
 * DocumentData::deleteDocument.
 */
#include "archive/ui/ChangePrompts.h"

#include "data/DMdb_m.h"
#include "data/DocumentData.h"
#include "data/settings/Config.h"
#include "ui/Session.h"

#include <QCursor>
#include <QWidget>

#include "ui/WaitCursor.h" // needs QCursor first

using namespace Qt::StringLiterals;

namespace tamarack::archive {

std::optional<QString> askDeletion(data::DocKind kind, const QString &docId, QDate docDate, const QString &confirmText)
{
    ui::Session &s = ui::Session::current();
    db::Connection &c = s.dm.SQLC_DB;
    // An unprotected document yields an empty reason when confirmed, and nullopt when declined.
    if (!data::isProtected(c, kind, docId))
        return ui::messages().confirm(confirmText) ? std::optional<QString>(QString()) : std::nullopt;
    // Its kept versions stay; the deletion and its reason go into its history.
    const int years = kind == data::DocKind::Invoice ? s.config.kankyo.KEEP_YEARS_SEIKYU : s.config.kankyo.KEEP_YEARS_KYUYO;
    // Without a valid document date there is no retention end, so the message falls back to the
    // plain issued wording.
    const QDate keptUntil = docDate.isValid() ? data::retentionEnd(c, docDate, years) : QDate();
    const QString noun = data::docKindText(kind);
    // The retention end is named only while it is today or later; after that the plain wording is
    // used.
    const QString state = keptUntil.isValid() && keptUntil >= QDate::currentDate()
        ? u"この%1は発行済みで、保存期間内（%2 まで）です。"_s.arg(noun, keptUntil.toString(u"yyyy/MM/dd"_s))
        : u"この%1は発行済みです。"_s.arg(noun);
    return ui::messages().askReason(state + u"削除する理由を入力してください。"_s);
}

void deleteFromList(QWidget *window, data::DocumentData &document, const QString &docId, QDate docDate,
                    const QString &confirmText)
{
    const auto reason = askDeletion(document.kind(), docId, docDate, confirmText);
    // A cancelled prompt deletes nothing.
    if (!reason)
        return;
    bool ok = false;
    {
        // This block closes before any error message, so the window is re-enabled and the wait
        // cursor restored while the user reads it.
        ui::WaitCursor wait;
        window->setEnabled(false);
        QString error;
        ok = document.deleteDocument(docId, &error, *reason);
        window->setEnabled(true);
    }
    if (!ok)
        ui::messages().error(u"削除エラーが発生しました。"_s);
}

std::optional<QString> askChangeReason(data::DocKind kind, const QString &docId)
{
    // No prompt for an unprotected document: the empty reason lets the save go ahead.
    if (!data::isProtected(ui::Session::current().dm.SQLC_DB, kind, docId))
        return QString();
    return ui::messages().askReason(u"発行済みの%1を変更します。変更の理由を入力してください。"_s.arg(data::docKindText(kind)));
}

} // namespace tamarack::archive
