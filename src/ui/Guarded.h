#pragma once

#include <QString>

#include <exception>
#include <functional>

namespace tamarack::ui {

// Runs a user action; a database failure, a refused dataset operation or any other error
// that nothing below handled is shown as an error instead of ending the program (an
// exception that reached Qt's event loop would end it with every unsaved edit).
void guarded(const std::function<void()> &action);

// The message shown for an error nothing below turned into a message of its own.
QString errorMessage(const std::exception &e);

} // namespace tamarack::ui
