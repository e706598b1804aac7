#pragma once

#include <functional>

namespace tamarack::ui {

// Runs a user action; a database failure or a refused dataset operation that nothing
// below handled is shown as an error instead of ending the program.
void guarded(const std::function<void()> &action);

} // namespace tamarack::ui
