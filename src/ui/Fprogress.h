#pragma once

#include <QDialog>

class QLabel;
class QProgressBar;

namespace tamarack::ui {

// The work-progress window of batch operations ("給与集計中", "プレビュー作成中"): shown
// non-modally and on top; the caller moves it after every item and stops when asked.
//
//   auto *w = new TF_progress(u"プレビュー作成中"_s, parent);
//   w->start(rows);
//   for (...) { if (w->stopRequested()) break; ...; w->advance(); }
//   w->close(); // frees it
class TF_progress : public QDialog {
    Q_OBJECT
public:
    explicit TF_progress(const QString &caption, QWidget *parent = nullptr);

    // Shows the window with a cleared counter and stop request.
    void start(int maximum);
    // Counts one item, moves the bar and lets the window take input (the stop button).
    void advance();
    bool stopRequested() const { return m_stop; }
    int count() const { return m_count; }

    QProgressBar *PB_NOW;
    QLabel *L_COUNT;

private:
    bool m_stop = false;
    int m_count = 0;
};

} // namespace tamarack::ui
