#pragma once

#include <QDate>
#include <QWidget>

class QLineEdit;
class QToolButton;

namespace tamarack::ui {

// A date typed as "yyyy/mm/dd" with a ▼ button and F4 for the calendar. Loose input
// ("7/1", "20130701") is normalised when the field is left; a picked date is written as
// if typed (textEdited), so bound fields and change handlers see it the same way.
class DateField : public QWidget {
    Q_OBJECT
public:
    // `caption` names the date in the calendar's title ("開始日").
    explicit DateField(const QString &caption, QWidget *parent = nullptr);

    QLineEdit *edit() const { return m_edit; }
    QToolButton *button() const { return m_button; }
    QString text() const;
    void setText(const QString &text);
    QDate date() const; // invalid when empty or not a date
    void setDate(const QDate &date);

    // Opens the calendar on the field's date (today when none) and writes the choice.
    void pick();

signals:
    void picked(); // a date was chosen from the calendar and written into the edit

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QString m_caption;
    QLineEdit *m_edit;
    QToolButton *m_button;
};

// The period of two date fields as the dialogs that create or delete by period check it: each
// must be a date ("日付として認識できません。") and the end not before the start
// ("期間として正しくありません。"). A refusal is shown and focuses the field at fault.
bool periodAccepted(DateField *from, DateField *to);

} // namespace tamarack::ui
