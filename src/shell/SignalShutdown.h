#pragma once

#include <QObject>

class QSocketNotifier;

namespace tamarack::shell {

// SIGTERM (a logout, a shutdown) and SIGINT end the program the normal way: the handler
// only writes a byte to a pipe, the event loop reads it and emits requested(), and the
// main window closes through its shutdown sequence (automatic backup included).
// The database engine installs its own handlers on its first attachment, which would end
// the attachments under the running program; arm() takes the signals back, so it is called
// again after every connection attempt.
class SignalShutdown : public QObject {
    Q_OBJECT
public:
    explicit SignalShutdown(QObject *parent = nullptr);
    ~SignalShutdown() override;

    static void arm();

signals:
    void requested();

private:
    QSocketNotifier *m_notifier = nullptr;
};

} // namespace tamarack::shell
