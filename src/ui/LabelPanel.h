#pragma once

#include <QLabel>

#include <algorithm>

namespace tamarack::ui {

// The caption panel beside an input field, as every form of the system shows it.
inline QLabel *labelPanel(const QString &text, QWidget *parent, Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter)
{
    auto *l = new QLabel(text, parent);
    l->setFrameShape(QFrame::StyledPanel);
    l->setAlignment(align);
    // Never narrower than its text (a long caption is not cut off when the form is tight).
    l->setMinimumWidth(std::max(80, l->fontMetrics().horizontalAdvance(text) + 16));
    l->setStyleSheet(QStringLiteral("QLabel { background: #E0E1FC; border: 1px solid #A8A9D8; padding: 2px 6px; }"));
    return l;
}

} // namespace tamarack::ui
