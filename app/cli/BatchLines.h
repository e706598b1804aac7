#pragma once

#include "Commands.h"
#include "StderrMessages.h"

#include "data/MonthBatch.h"

#include <QTextStream>

namespace tamarack::cli {

// The words a month batch's lines use for its owners and documents.
struct BatchWords {
    QString skippedExisting; // "スキップ（作成済み）"
    QString noneFound;       // "集計対象となる契約先はありませんでした。"
    QString owners;          // "契約先": "<n> 件の契約先は集計できませんでした。"
};

QString outcomeWord(data::BatchOutcome outcome, const BatchWords &words);

// One line per owner of an invoice or payroll batch result (outcome, code, name, document
// number; a failure goes to stderr with its reason), then the count aggregated. Failed when
// an owner failed.
template <class Result>
int printBatch(const CommandContext &ctx, const Result &result, const BatchWords &words)
{
    if (result.items.empty()) {
        ctx.messages.information(words.noneFound);
        return Success;
    }
    for (const auto &[id, code, name, outcome, documentNo, reason] : result.items) {
        const QString line = QStringLiteral("%1\t%2\t%3\t%4").arg(outcomeWord(outcome, words), code, name, documentNo);
        if (outcome == data::BatchOutcome::Failed)
            ctx.messages.error(line + u'\t' + QString(reason).replace(QStringLiteral("\r\n"), QStringLiteral(" ")));
        else
            out() << line << Qt::endl;
    }
    out() << result.committed << QStringLiteral(" 件 集計しました。") << Qt::endl;
    if (result.failures() > 0) {
        ctx.messages.error(QStringLiteral("%1 件の%2は集計できませんでした。").arg(result.failures()).arg(words.owners));
        return Failed;
    }
    return Success;
}

} // namespace tamarack::cli
