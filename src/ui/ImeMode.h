#pragma once

class QWidget;

namespace tamarack::ui {

// Whether a control takes Japanese text (open), numbers, codes and dates (closed),
// or leaves the input method as it is (indifferent).
enum class ImeMode { Indifferent, Open, Closed };

// Declares a control's mode; it takes effect whenever the control gets the focus.
void setImeMode(QWidget *control, ImeMode mode);

// The declared mode; for a data grid the mode of its current column.
ImeMode GetImeMode(QWidget *control);

// Switches the input method for the control: open turns it on, closed off, indifferent
// leaves it. On X11 and Wayland that is whether the control accepts input-method text.
void Imeset(QWidget *control, ImeMode mode);

} // namespace tamarack::ui
