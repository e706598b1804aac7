#pragma once

#include <QString>
#include <functional>

namespace tamarack::ui {

// A line of progress text from long work (the engine's service output).
using ProgressLine = std::function<void(const QString &line)>;

// Runs `work` on a worker thread and keeps this thread's event loop running until it ends,
// so windows repaint and the status window shows each line `work` reports (handed to
// `onLine` here, on this thread). User input is the caller's to block (disable the window).
// While it runs the session's business connection belongs to the worker: Session::connectionBusy
// is set so idle ticks leave it alone. An exception thrown by `work` is rethrown here.
void runInBackground(const std::function<void(const ProgressLine &report)> &work, const ProgressLine &onLine);

} // namespace tamarack::ui
