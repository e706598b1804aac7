#pragma once

#include "core/Decimal4.h"

#include <QString>
#include <optional>

namespace tamarack::db { class Connection; }

namespace tamarack::reports {

// One label-sheet type of T_LABEL; lengths in millimetres, the font size in points.
struct LabelSheet {
    QString LABEL_ID;
    QString LABEL_NAME;
    QString LABEL_SIZE = QStringLiteral("A4");
    int LABEL_COL = 0;
    int LABEL_ROW = 0;
    Decimal4 LABEL_WIDTH, LABEL_HEIGHT;
    Decimal4 TOP_MARGIN, LEFT_MARGIN, MIDDLE_MARGIN;
    Decimal4 WRITE_LEFT, WRITE_TOP;
    int FONT_SIZE = 0;
};

// The sheet the dialog edits and the labels print with: the first row of T_LABEL.
std::optional<LabelSheet> loadLabelSheet(db::Connection &connection);
// Writes the measurements back to the row of its LABEL_ID; throws DbError.
void saveLabelSheet(db::Connection &connection, const LabelSheet &sheet);

// Which control a refusal puts the focus on.
enum class LabelField { Size, Columns, Rows, Width, Height, WriteLeft, WriteTop, FontSize };

struct LabelSheetProblem {
    QString message;
    LabelField field;
};

// The dialog's checks, first failing one only; nullopt when the sheet can be printed.
std::optional<LabelSheetProblem> checkLabelSheet(const LabelSheet &sheet);

inline constexpr int kA4WidthMm = 210;
inline constexpr int kA4HeightMm = 297;

} // namespace tamarack::reports
