#pragma once

#include <QWidget>
#include <functional>

class QLineEdit;
class QPushButton;

namespace tamarack::maintenance {

// "郵便番号辞書更新": replaces the postal codes with the national postal service's nationwide file.
class TF_zip_update : public QWidget {
    Q_OBJECT
public:
    explicit TF_zip_update(QWidget *parent = nullptr);
    QLineEdit *E_URL = nullptr;
    QLineEdit *E_CSV_PATH = nullptr;
    QPushButton *A_URL_SAVE = nullptr;
    QPushButton *A_URL_OPEN = nullptr;
    QPushButton *A_EXEC = nullptr;

    // Called a few times a second with the rows so far; false cancels. The default drives the progress window.
    std::function<bool(qint64 done, qint64 total)> progress;

    void exec();

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    bool m_placed = false;
};

// Where the nationwide file is offered when no address has been saved.
QString defaultZipUrl();

} // namespace tamarack::maintenance
