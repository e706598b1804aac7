/*
 * Supplies the fixed texts that the work-record module shows in its warnings and confirmation
 * questions, each as an inline function that returns a literal. The one exception is the
 * value-too-large text, which is taken from the shared number-limit module.
 */
#pragma once

#include "data/dataset/NumberLimits.h"

#include <QString>

// The work-record module's own texts, exactly as the users know them.
namespace tamarack::work_records::messages {

inline QString dateRequired() { return QStringLiteral("日付を入力してください。"); }
inline QString dateInvalid() { return QStringLiteral("入力した値は日付として正しくありません。"); }
inline QString timeInvalid() { return QStringLiteral("入力した値は時刻として正しくありません。"); }
inline QString teateRequired() { return QStringLiteral("手当を入力してください。"); }
inline QString buzaiRequired() { return QStringLiteral("資機材を入力してください。"); }
// The text is taken from the data layer so that this module's limit message matches the one shown
// elsewhere.
inline QString valueTooLarge() { return data::valueTooLargeMessage(); }
inline QString taxExclusiveQuestion() { return QStringLiteral("単価を税抜金額に変換します。よろしいですか？"); }
inline QString deleteRowQuestion() { return QStringLiteral("選択している実績とその手当・資機材を削除します。よろしいですか？"); }
inline QString recalcAllQuestion()
{
    // The three recalculation questions share one layout: the question, a blank line written with
    // CRLF pairs, and then the target line.
    return QStringLiteral("マスタから請求・給与データを再計算します。よろしいですか？\r\n\r\n対象：　すべての行");
}
inline QString recalcBillingQuestion()
{
    return QStringLiteral("マスタから請求データを再計算します。よろしいですか？\r\n\r\n対象：　すべての行");
}
inline QString recalcPayQuestion()
{
    return QStringLiteral("マスタから給与データを再計算します。よろしいですか？\r\n\r\n対象：　すべての行");
}

} // namespace tamarack::work_records::messages
