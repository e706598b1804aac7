#pragma once

#include "data/Provider.h"

#include <QDialog>
#include <QStringList>
#include <QVector>

class QCheckBox;
class QComboBox;

namespace tamarack::ui {

// One condition of a search dialog: a check box that enables it, a value and an operator.
struct ConditionRow {
    enum class Kind {
        Text, // an empty value means "empty or null" ("でない": filled)
        Code, // an empty value means null ("でない": not null)
        List, // a fixed list compared as stored text; "でない" includes null
    };
    QString label;
    QString column; // a column name from the window's declaration, never from input
    Kind kind = Kind::Text;
    QStringList operators; // the first is the default: "を含む", "である", "でない"
    QStringList items;     // List rows
    int containsLimit = 0; // "を含む" cuts the value to this many characters first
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

private:
    struct Row {
        ConditionRow def;
        QCheckBox *check;
        QWidget *value;
        QComboBox *op;
    };
    void enableRow(const Row &row, bool on);
    static QString valueText(const Row &row);
    void execute();

    QString m_windowName;
    QVector<Row> m_rows;
    QCheckBox *m_showOnStart;
};

} // namespace tamarack::ui
