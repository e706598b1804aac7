#pragma once

#include <QWidget>

namespace tamarack::shell {

// The borderless window shown while the program starts, with its version.
class TF_splash : public QWidget {
    Q_OBJECT
public:
    explicit TF_splash(const QString &version);
};

} // namespace tamarack::shell
