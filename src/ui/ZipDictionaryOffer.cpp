/*
 * Checks whether the postal dictionary is empty and, when it is, explains this and offers the
 * update window through the session's openZipUpdate hook, remembering the offer in the session for
 * the run.
 */
#include "ui/ZipDictionaryOffer.h"

#include "data/DMdb_m.h"
#include "data/ZipImport.h"
#include "ui/Session.h"

namespace tamarack::ui {

bool offerZipDictionaryUpdate(bool everyTime)
{
    // Without a session nothing is checked, and the caller is told the dictionary is not empty.
    if (!Session::exists())
        return false;
    Session &s = Session::current();
    if (!zipDictionaryEmpty(s.dm.SQLC_ZIP))
        return false;
    if (s.zipUpdateOffered && !everyTime)
        return true;
    const QString why = QStringLiteral(
        "郵便番号辞書にデータがありません。\r\n\r\n"
        "郵便番号から住所を入力するには、日本郵便のホームページから全国一括の郵便番号データ（CSV）を"
        "ダウンロードして解凍し、「郵便番号辞書更新」で読み込んでください。");
    if (!s.openZipUpdate) { // no main window to open it from: the explanation alone, when asked
        if (everyTime)
            s.messages().information(why);
        return true;
    }
    // Set before asking, so later calls without everyTime stay silent whatever the answer.
    s.zipUpdateOffered = true;
    if (s.messages().confirm(why + QStringLiteral("\r\n\r\n郵便番号辞書更新を開きますか?")))
        s.openZipUpdate();
    return true;
}

} // namespace tamarack::ui
