/*
 * Stores a control's input-method mode as a dynamic property and applies it by switching the
 * widget's input-method attribute. The conventions filter reads the mode back and applies it on
 * each focus-in.
 */
#include "ui/ImeMode.h"

#include "ui/DataGrid.h"

#include <QGuiApplication>
#include <QInputMethod>
#include <QVariant>
#include <QWidget>

namespace tamarack::ui {

namespace {
constexpr char kProperty[] = "tamarackImeMode";
}

void setImeMode(QWidget *control, ImeMode mode)
{
    control->setProperty(kProperty, int(mode));
    Imeset(control, mode);
}

ImeMode GetImeMode(QWidget *control)
{
    if (!control)
        return ImeMode::Indifferent;
    if (auto *grid = qobject_cast<DataGrid *>(control))
        return grid->currentColumnImeMode();
    const QVariant v = control->property(kProperty);
    return v.isValid() ? ImeMode(v.toInt()) : ImeMode::Indifferent;
}

void Imeset(QWidget *control, ImeMode mode)
{
    if (!control || mode == ImeMode::Indifferent)
        return;
    // Only the open mode enables input-method text. Refreshing the input method while the control
    // is focused makes the change take effect without a focus change.
    control->setAttribute(Qt::WA_InputMethodEnabled, mode == ImeMode::Open);
    if (control->hasFocus())
        QGuiApplication::inputMethod()->update(Qt::ImEnabled);
}

} // namespace tamarack::ui
