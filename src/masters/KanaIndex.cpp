/*
 * Builds the kana index that filters lists by the first kana of a reading: the tab labels and, for
 * each tab, a SQL clause of LIKE tests over one column.
 */
#include "masters/KanaIndex.h"

namespace tamarack::masters {

namespace {

const QStringList &kanaGroups()
{
    // Entry 0 is empty so that group indexes line up with kanaTabs, where tab 0 is 全.
    static const QStringList groups{
        QString(),
        QStringLiteral("あいうえお"),
        QStringLiteral("かきくけこがぎぐげご"),
        QStringLiteral("さしすせそざじずぜぞ"),
        QStringLiteral("たちつてとだぢづでど"),
        QStringLiteral("なにぬねの"),
        QStringLiteral("はひふへほばびぶべぼぱぴぷぺぽ"),
        QStringLiteral("まみむめも"),
        QStringLiteral("やゆよ"),
        QStringLiteral("らりるれろ"),
        QStringLiteral("わをん"),
    };
    return groups;
}

} // namespace

const QStringList &kanaTabs()
{
    static const QStringList tabs{QStringLiteral("全"), QStringLiteral("あ"), QStringLiteral("か"), QStringLiteral("さ"),
                                  QStringLiteral("た"), QStringLiteral("な"), QStringLiteral("は"), QStringLiteral("ま"),
                                  QStringLiteral("や"), QStringLiteral("ら"), QStringLiteral("わ")};
    return tabs;
}

QString kanaIndexClause(const QString &column, int tab)
{
    // Tab 0 and any out-of-range tab give an empty clause, so the caller adds no filter.
    if (tab <= 0 || tab >= kanaGroups().size())
        return {};
    QStringList likes;
    for (const QChar kana : kanaGroups().at(tab))
        likes << QStringLiteral("%1 LIKE '%2%'").arg(column, kana);
    // Example: tab 8 gives three terms, for や, ゆ and よ, joined by OR. The trailing space lets the
    // caller append more SQL.
    return u'(' + likes.join(QStringLiteral(" OR ")) + QStringLiteral(") ");
}

} // namespace tamarack::masters
