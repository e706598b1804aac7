#pragma once

#include <QDate>
#include <QDialog>
#include <optional>

class QCalendarWidget;

namespace tamarack::ui {

// The calendar picker: one month with today marked, "OK" (also Enter or a double click on a
// day) and "キャンセル" (also Esc). The caller names the date in the caption ("開始日") and
// reads the result; the window keeps its last position under "F_calendar".
class TF_calendar : public QDialog {
    Q_OBJECT
public:
    explicit TF_calendar(QWidget *parent = nullptr);

    void setDate(const QDate &date); // today when invalid
    QDate date() const;
    bool chosen() const { return result() == QDialog::Accepted; }

    // Runs the picker starting at `initial` (today when invalid); nothing when cancelled.
    static std::optional<QDate> pick(const QString &caption, const QDate &initial, QWidget *parent = nullptr);

    void done(int result) override;

private:
    QCalendarWidget *m_calendar;
};

} // namespace tamarack::ui
