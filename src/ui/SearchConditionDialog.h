#pragma once

#include "data/Provider.h"

#include <QDialog>
#include <QStringList>
#include <QVector>
#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;

namespace tamarack::ui {

// One condition of a search dialog: a check box that enables it, a value and an operator.
struct ConditionRow {
    enum class Kind {
        Text, // an empty value means "empty or null" ("でない": filled)
        Code, // an empty value means null ("でない": not null)
        List, // a fixed list compared as stored text; "でない" includes null; no operators: equal
        Key,  // a name chosen from `items` or a code typed, compared as the key keyOf gives
        Date, // "yyyy/mm/dd" with the calendar: "である", "以前", "以後"
        Number, // an amount: "である", "以上", "以下"; empty with "である" means null, otherwise no condition
    };
    // Which end of time a row without the date counts as (start dates: the earliest, so
    // "以前" lists them; end dates: the latest, so "以後" lists them).
    enum class MissingDate { Excluded, Earliest, Latest };
    QString label;
    QString column; // a column name from the window's declaration, never from input
    Kind kind = Kind::Text;
    QStringList operators; // the first is the default: "を含む", "である", "でない"
    QStringList items;     // List rows, and Key rows chosen from a list
    int containsLimit = 0; // "を含む" cuts the value to this many characters first
    QString alias;         // "G. ": the column's table in the statement; parameters go without it
    MissingDate missingDate = MissingDate::Excluded;
    bool startsEmpty = false; // Date rows: empty instead of today when the dialog is created
    // Key rows: the key of what was chosen or typed (empty text when there is none).
    std::function<QString(const QString &value)> keyOf;
    // Key rows typed as a code: the name shown beside as it is typed, and the picker that F4
    // or the button opens with the typed text (gives a code; empty when nothing was chosen).
    std::function<QString(const QString &code)> nameOf;
    std::function<QString(QWidget *parent, const QString &typed)> pick;
};

// The search-condition window of a browse window. It lives as long as its browse window
// and keeps its conditions; "抽出実行(&E)" closes it as executed and remembers whether it
// opens by itself when the browse window first shows ("Visible" under its key).
class SearchConditionDialog : public QDialog {
    Q_OBJECT
public:
    SearchConditionDialog(const QString &windowName, const QString &caption, const QString &text,
                          const QVector<ConditionRow> &rows, QWidget *parent = nullptr);

    int run(); // executed: QDialog::Accepted
    bool showOnStart() const;

    // "AND …" for every enabled row in screen order; parameters are named after the columns.
    QString clauses(data::Params &params) const;

    QCheckBox *rowCheck(int row) const { return m_rows[row].check; }
    QWidget *rowValue(int row) const { return m_rows[row].value; }
    QComboBox *rowOperator(int row) const { return m_rows[row].op; }
    int rowCount() const { return int(m_rows.size()); }
    // Ticks the row and sets its value (typed text, a list entry or a date "yyyy/mm/dd").
    void setCondition(int row, const QString &value, const QString &op = {});

private:
    struct Row {
        ConditionRow def;
        QCheckBox *check;
        QWidget *value;
        QComboBox *op;
        QLineEdit *edit = nullptr; // text, code and date rows
        QLabel *name = nullptr;    // key rows typed as a code
    };
    void enableRow(const Row &row, bool on);
    static QString valueText(const Row &row);
    QWidget *makeValue(const ConditionRow &def);
    void pickKey(int row);
    void execute();

    QString m_windowName;
    QVector<Row> m_rows;
    QCheckBox *m_showOnStart;
};

} // namespace tamarack::ui
