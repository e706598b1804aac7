#pragma once

#include <QString>

class QLineEdit;
class QWidget;

namespace tamarack::ui {

// The keyboard and focus conventions of every business window, installed once per window:
// - the focused edit, combo box, memo or spin field takes the configured input colour;
// - the focused control's input-method mode is applied (see ImeMode.h);
// - Enter moves to the next control (a memo keeps its new line, a grid its own Enter, a
//   focused button is pressed);
// - Down and Up move to the next and previous control from edits, closed combo boxes and
//   check boxes (Alt+Down still opens a list).
void installInputConventions(QWidget *window);

// A key or a paste the field refuses (past its length, not a number) gets a word next to
// the field instead of vanishing silently: "資機材名は50文字までです。".
void explainRefusedInput(QLineEdit *edit, const QString &label, bool number);

} // namespace tamarack::ui
