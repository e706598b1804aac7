/*
 * Runs work on a std::thread while a local event loop keeps this thread responsive. Progress lines
 * and the final quit are posted to the loop with queued invocations, so onLine always runs on the
 * calling thread.
 */
#include "ui/BackgroundWork.h"

#include "ui/Session.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <exception>
#include <thread>

namespace tamarack::ui {

void runInBackground(const std::function<void(const ProgressLine &report)> &work, const ProgressLine &onLine)
{
    QEventLoop loop;
    std::exception_ptr failure;
    // The busy flag is touched only when a Session exists.
    const bool hasSession = Session::exists();
    if (hasSession)
        Session::current().connectionBusy = true;

    // Lines are forwarded only if onLine is set; otherwise they are dropped.
    const ProgressLine report = [&loop, &onLine](const QString &line) {
        if (onLine)
            QMetaObject::invokeMethod(&loop, [onLine, line] { onLine(line); }, Qt::QueuedConnection);
    };
    std::thread worker([&] {
        try {
            work(report);
        } catch (...) {
            failure = std::current_exception();
        }
        QMetaObject::invokeMethod(&loop, [&loop] { loop.quit(); }, Qt::QueuedConnection);
    });
    // Only non-input events are processed while waiting.
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    worker.join();
    // Lines queued after the quit still belong to this run.
    QCoreApplication::sendPostedEvents(&loop);
    if (hasSession)
        Session::current().connectionBusy = false;
    // The busy flag is cleared before a failure is rethrown.
    if (failure)
        std::rethrow_exception(failure);
}

} // namespace tamarack::ui
