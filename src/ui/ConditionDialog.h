#pragma once

#include <QDialog>
#include <QKeySequence>
#include <QList>
#include <functional>
#include <utility>

class QCheckBox;
class QGridLayout;
class QGroupBox;
class QHBoxLayout;
class QLineEdit;
class QRadioButton;
class QToolButton;
class QVBoxLayout;

namespace tamarack::ui {

class DateField;

// The dialogs that take the conditions of a creation or a month batch before it runs (a new
// invoice's customer or a statement's guard, the period, what to aggregate): a prompt,
// labelled rows, groups of choices and the row of 実行 and キャンセル. A kind declares its
// rows and its check in commit(); F4 opens the calendar of the date field with the focus
// and, on a code row, calls its list.
class ConditionDialog : public QDialog {
    Q_OBJECT
public:
    struct Buttons {
        QString commitText = QStringLiteral("実行(&E)");
        QKeySequence commitKey = {};
        QString commitHint = {};
        QString cancelHint = {};
        bool cancelKey = true; // F12 cancels too (A_CANCEL)
    };
    // The code of the party with its list button (…) and its name, shown read-only.
    struct CodeRow {
        QLineEdit *code;
        QToolButton *list;
        QLineEdit *name;
    };
    struct CodeRowDef {
        QString label;
        QString codeName; // "E_CUST_CD"
        QString listName; // "BB_CUST_CD"
        QString nameName; // "E_CUST_NAME"
        QString hint;
        bool fixedWidth = false; // the code keeps 100 pixels; else it may shrink below them
    };

protected:
    ConditionDialog(const QString &windowName, const QString &caption, const QString &prompt, QWidget *parent);

    QVBoxLayout *body() const { return m_body; }
    QGridLayout *fields() const { return m_fields; }
    // A labelled row: the widgets from the left, the rest of the line empty unless `stretch` is false.
    QHBoxLayout *addRow(const QString &label, const QList<QWidget *> &widgets, bool stretch = true);
    // The party's row; `pick` runs on the button and on F4 in the code.
    CodeRow addCodeRow(const CodeRowDef &def, std::function<void()> pick);
    DateField *addDate(const QString &name, const QString &caption);
    // "開始日 ～ 終了日" (E_S_DATE, E_E_DATE) under `label`.
    void addPeriodRow(const QString &label, DateField *&from, DateField *&to);
    // A framed line of radio buttons or check boxes, below what is there: from the left, or
    // spread over the line.
    QGroupBox *addChoiceGroup(const QString &title, const QList<QWidget *> &choices, bool fromLeft = true);
    QRadioButton *radio(const QString &name, const QString &text);
    QCheckBox *check(const QString &name, const QString &text);
    // The last row: 実行 (A_COMMIT, calls commit()) and キャンセル.
    void addButtons(const Buttons &buttons);

    virtual void commit() = 0;

private:
    void listKey();

    QVBoxLayout *m_body;
    QGridLayout *m_fields;
    int m_rows = 0;
    QList<DateField *> m_dates;
    QList<std::pair<QLineEdit *, std::function<void()>>> m_codes;
};

} // namespace tamarack::ui
