#pragma once

#include <QFont>
#include <QString>

namespace tamarack::reports {

struct CellFont;

// The family we paint with for a font named in a template: the Windows Japanese
// fonts map to the IPAex pair, "OCRB" to the installed OCR-B; others pass through.
QString paintFamily(const QString &name);

// A font of `sizePt` points for painting (sizes resolve against the device's dpi).
QFont paintFont(const QString &name, double sizePt, bool bold = false, bool italic = false);
QFont paintFont(const CellFont &font);

// Width of the digit "0" per point of font size (0.5 for the IPAex fonts). Needs a
// GUI application for the font database; 0.5 without one.
double digitWidthRatio(const QString &name);

} // namespace tamarack::reports
