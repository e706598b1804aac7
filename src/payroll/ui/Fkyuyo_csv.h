#pragma once

#include "data/Provider.h"
#include "data/dataset/DataSet.h"
#include "payroll/PayrollCsv.h"

#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QTreeWidget;

namespace tamarack::ui { class DataGrid; }

namespace tamarack::payroll {

// "給与データの作成": three pages — the statements, the items in their order, the file —
// writing the payroll CSV. The chosen items are remembered in the database, the header
// switch and the path under the window's settings.
class TF_kyuyo_csv : public QDialog {
    Q_OBJECT
public:
    // `listSql` and `params`: the payroll list's statement as it is filtered now.
    TF_kyuyo_csv(const QString &listSql, const data::Params &params, QWidget *parent = nullptr);
    ~TF_kyuyo_csv() override;

    data::DataSet &CDS_KYUYO_PRINT() { return m_statements; }
    QTreeWidget *available() const { return m_available; }
    QTreeWidget *chosen() const { return m_chosen; }
    int page() const;

    QPushButton *B_PRIOR;
    QPushButton *B_NEXT;
    QPushButton *B_CANCEL;
    QLineEdit *E_PATH;
    QCheckBox *CB_HEADER;
    QAction *A_SELECT;
    QAction *A_ALL_ON;
    QAction *A_ALL_OFF;
    QAction *A_APPEND;
    QAction *A_APPEND_ALL;
    QAction *A_DELETE;
    QAction *A_DELETE_ALL;
    QAction *A_UP;
    QAction *A_DOWN;

private:
    void setChoice(bool all, std::optional<bool> on);
    void moveItems(QTreeWidget *from, QTreeWidget *to, bool all);
    void moveChosen(int step);
    void showPage(int page);
    void next();
    bool create();
    std::vector<CsvItem> chosenItems() const;

    data::DataSet m_statements{QStringLiteral("CDS_KYUYO_PRINT")};
    ui::DataGrid *m_grid;
    QTreeWidget *m_available;
    QTreeWidget *m_chosen;
    QStackedWidget *m_pages;
    QLabel *m_pageText;
};

} // namespace tamarack::payroll
