#pragma once

#include <QObject>
#include <QString>

class QLocalServer;

namespace tamarack::shell {

// One running program per user session. The first instance listens under a per-user name;
// a later one tells it to come to the front and then ends without showing anything.
class SingleInstance : public QObject {
    Q_OBJECT
public:
    explicit SingleInstance(const QString &name = defaultName(), QObject *parent = nullptr);
    ~SingleInstance() override;

    // True when this process is the first instance (it now listens); false when another
    // instance answered and was asked to come forward.
    bool tryPrimary();

    static QString defaultName();

signals:
    void activationRequested();

private:
    QString m_name;
    QLocalServer *m_server = nullptr;
};

} // namespace tamarack::shell
