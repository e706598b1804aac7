#pragma once

#include <QDialog>

class QProgressBar;

namespace tamarack::ui {

// Shown while pages go to the printer; "キャンセル" stops after the page in hand.
class TF_print_progress : public QDialog {
    Q_OBJECT
public:
    explicit TF_print_progress(QWidget *parent = nullptr);

    // The printing's progress report: false once the stop was asked for (the window closes).
    bool onProgress(int count, int total);
    void requestStop() { m_stop = true; }

    QProgressBar *PB_NOW;

private:
    bool m_stop = false;
};

} // namespace tamarack::ui
