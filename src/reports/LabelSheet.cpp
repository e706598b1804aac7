/*
 * Reads, writes and checks the label-sheet settings held in T_LABEL. loadLabelSheet maps the first
 * row by LABEL_ID into a LabelSheet. saveLabelSheet writes the measurements back to the row with
 * that LABEL_ID. checkLabelSheet runs its checks in a fixed order and returns the first failing
 * one together with the control that should take the focus.
 */
#include "LabelSheet.h"

#include "core/Rounding.h"
#include "db/Connection.h"
#include "db/Statement.h"

namespace tamarack::reports {

std::optional<LabelSheet> loadLabelSheet(db::Connection &connection)
{
    db::Statement q(connection, QStringLiteral("SELECT LABEL_ID, LABEL_NAME, LABEL_SIZE, LABEL_COL, LABEL_ROW, LABEL_WIDTH, "
                                               "LABEL_HEIGHT, TOP_MARGIN, LEFT_MARGIN, MIDDLE_MARGIN, WRITE_LEFT, "
                                               "WRITE_TOP, FONT_SIZE FROM T_LABEL ORDER BY LABEL_ID"));
    q.open();
    // An empty T_LABEL gives nullopt; only the first row is read, and any further rows are
    // ignored.
    if (!q.fetch())
        return std::nullopt;
    LabelSheet s;
    // Values are read by position, so these indexes must follow the order of the SELECT list.
    s.LABEL_ID = q.value(0).toText();
    s.LABEL_NAME = q.value(1).toText();
    s.LABEL_SIZE = q.value(2).toText();
    s.LABEL_COL = int(q.value(3).toInt());
    s.LABEL_ROW = int(q.value(4).toInt());
    s.LABEL_WIDTH = q.value(5).toDecimal();
    s.LABEL_HEIGHT = q.value(6).toDecimal();
    s.TOP_MARGIN = q.value(7).toDecimal();
    s.LEFT_MARGIN = q.value(8).toDecimal();
    s.MIDDLE_MARGIN = q.value(9).toDecimal();
    s.WRITE_LEFT = q.value(10).toDecimal();
    s.WRITE_TOP = q.value(11).toDecimal();
    s.FONT_SIZE = int(q.value(12).toInt());
    return s;
}

void saveLabelSheet(db::Connection &connection, const LabelSheet &s)
{
    // LABEL_ID and LABEL_NAME are not changed; a LABEL_ID with no matching row updates nothing.
    db::Statement u(connection, QStringLiteral("UPDATE T_LABEL SET LABEL_SIZE = :LABEL_SIZE, LABEL_COL = :LABEL_COL, "
                                               "LABEL_ROW = :LABEL_ROW, LABEL_WIDTH = :LABEL_WIDTH, LABEL_HEIGHT = :LABEL_HEIGHT, "
                                               "TOP_MARGIN = :TOP_MARGIN, LEFT_MARGIN = :LEFT_MARGIN, "
                                               "MIDDLE_MARGIN = :MIDDLE_MARGIN, WRITE_LEFT = :WRITE_LEFT, "
                                               "WRITE_TOP = :WRITE_TOP, FONT_SIZE = :FONT_SIZE WHERE LABEL_ID = :LABEL_ID"));
    u.bind(QStringLiteral("LABEL_SIZE"), Value(s.LABEL_SIZE));
    u.bind(QStringLiteral("LABEL_COL"), Value(s.LABEL_COL));
    u.bind(QStringLiteral("LABEL_ROW"), Value(s.LABEL_ROW));
    u.bind(QStringLiteral("LABEL_WIDTH"), Value(s.LABEL_WIDTH));
    u.bind(QStringLiteral("LABEL_HEIGHT"), Value(s.LABEL_HEIGHT));
    u.bind(QStringLiteral("TOP_MARGIN"), Value(s.TOP_MARGIN));
    u.bind(QStringLiteral("LEFT_MARGIN"), Value(s.LEFT_MARGIN));
    u.bind(QStringLiteral("MIDDLE_MARGIN"), Value(s.MIDDLE_MARGIN));
    u.bind(QStringLiteral("WRITE_LEFT"), Value(s.WRITE_LEFT));
    u.bind(QStringLiteral("WRITE_TOP"), Value(s.WRITE_TOP));
    u.bind(QStringLiteral("FONT_SIZE"), Value(s.FONT_SIZE));
    u.bind(QStringLiteral("LABEL_ID"), Value(s.LABEL_ID));
    u.execute();
}

// Checks run from paper size to font size, so with several faults only the earliest, such as a
// wrong size before zero columns, is reported.
std::optional<LabelSheetProblem> checkLabelSheet(const LabelSheet &s)
{
    // Only A4 has paper measures; columns or rows of 0 would leave nothing to print.
    if (s.LABEL_SIZE != u"A4")
        return LabelSheetProblem{QStringLiteral("用紙サイズが正しくありません。"), LabelField::Size};
    if (s.LABEL_COL <= 0)
        return LabelSheetProblem{QStringLiteral("ラベル列数が正しくありません。"), LabelField::Columns};
    if (s.LABEL_ROW <= 0)
        return LabelSheetProblem{QStringLiteral("ラベル行数が正しくありません。"), LabelField::Rows};
    // The gap between columns is not part of the width test.
    if ((Decimal4::fromInt(kA4WidthMm) - s.LEFT_MARGIN - Decimal4::fromInt(s.LABEL_COL) * s.LABEL_WIDTH).isNegative())
        return LabelSheetProblem{QStringLiteral("横幅設定が正しくありません。"), LabelField::Width};
    // Rows must fit the 297 mm height below the top margin. A 10 mm margin and 4 rows of 70 mm
    // leave 297 - 10 - 280 = 7, which passes; rows of 72 mm leave -1 and fail.
    if ((Decimal4::fromInt(kA4HeightMm) - s.TOP_MARGIN - Decimal4::fromInt(s.LABEL_ROW) * s.LABEL_HEIGHT).isNegative())
        return LabelSheetProblem{QStringLiteral("縦幅設定が正しくありません。"), LabelField::Height};
    // The write offsets are made whole by Roundoff before the test and then compared with the
    // label's own width and height, not the paper's. With a width of 50, any offset that Roundoff
    // turns into a value from 0 to 50 passes.
    const Decimal4 writeLeft = Decimal4::fromInt(Roundoff(s.WRITE_LEFT));
    if (writeLeft > s.LABEL_WIDTH || writeLeft.isNegative())
        return LabelSheetProblem{QStringLiteral("印刷開始位置設定が正しくありません。"), LabelField::WriteLeft};
    const Decimal4 writeTop = Decimal4::fromInt(Roundoff(s.WRITE_TOP));
    if (writeTop > s.LABEL_HEIGHT || writeTop.isNegative())
        return LabelSheetProblem{QStringLiteral("印刷開始位置設定が正しくありません。"), LabelField::WriteTop};
    // A font size of zero or below is refused.
    if (s.FONT_SIZE <= 0)
        return LabelSheetProblem{QStringLiteral("フォントサイズが正しくありません。"), LabelField::FontSize};
    // nullopt means every check passed.
    return std::nullopt;
}

} // namespace tamarack::reports
