#pragma once

#include <QSizeF>
#include <QString>

namespace tamarack::reports {

enum class Orientation { Portrait, Landscape };

// The paper sizes our documents use; the numbers are the workbook's paper codes.
enum class PaperSize { Letter = 1, A3 = 8, A4 = 9, A5 = 11, B4 = 12, B5 = 13 };

// Page setup of one sheet. Lengths in millimetres.
struct PageSetup {
    PaperSize paper = PaperSize::A4;
    Orientation orientation = Orientation::Portrait;
    int scale = 100;       // percent
    bool fitToPage = false; // shrink the print area to fitWidth × fitHeight pages (0: no limit)
    int fitWidth = 1;
    int fitHeight = 1;
    double left = 17.8, right = 17.8, top = 19.1, bottom = 19.1;
    double header = 7.6, footer = 7.6;
    bool centerHorizontally = false;
    bool centerVertically = false;

    bool operator==(const PageSetup &) const = default;

    // Paper in millimetres, turned for landscape.
    QSizeF paperMm() const;
    // "A4 210 x 297 mm"
    QString paperText() const;
};

QSizeF paperSizeMm(PaperSize paper); // portrait
PaperSize paperFromCode(int code);    // unknown codes read as A4

constexpr double kPointsPerMm = 72.0 / 25.4;

} // namespace tamarack::reports
