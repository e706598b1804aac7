#pragma once

#include "data/Provider.h"
#include "data/dataset/DataSet.h"
#include "ui/BrowseWindow.h"

#include <functional>

class QAction;
class QLineEdit;
class QSpinBox;

namespace tamarack::masters { class KanaTabs; }
namespace tamarack::ui { class SearchConditionDialog; }

namespace tamarack::payroll {

class DM_db_kyuyo;

// The rows of the search dialog, in screen order.
enum KyuyoCondition { CondKihonHou, CondShikyuKubun, CondKoyoKubun, CondPeriod, CondPayDate };

// The payroll list "給与": the statements of one pay month, narrowed by the search dialog
// and the kana index; the entry to creating, editing, deleting, issuing and exporting them.
// The month moves with its spin fields or Ctrl+Left / Ctrl+Right and lives in the payroll
// module for the rest of the run.
class TF_kyuyo : public ui::BrowseWindow {
    Q_OBJECT
public:
    explicit TF_kyuyo(QWidget *parent = nullptr);
    ~TF_kyuyo() override;

    data::DataSet &CDS_Q_KYUYO() { return m_list; }
    ui::SearchConditionDialog &searchDialog() { return *m_search; }
    bool listReady() const { return m_ready; }

    QSpinBox *E_Y;
    QSpinBox *E_M;
    masters::KanaTabs *TC_KANA;
    QAction *A_ZENGETSU;
    QAction *A_YOKUGETSU;
    QAction *A_IKKATSU;
    QAction *A_SQL;
    QAction *A_SUMI_FLG_ALL;
    QAction *A_DENSHI_CHOBO; // the kept statements as sent
    QAction *A_CSV_WIZARD;
    QAction *A_PRINT;
    QAction *A_P_ICHIRAN;
    QAction *A_P_KINMUJISSEKI;
    QAction *A_P_LABEL;

    // The statement and parameters of the list as it is filtered now (the batch print
    // selection runs the same).
    QString listSql(data::Params &params) const;

    // The documents (KyuyoPrint.h); tests put their own in.
    static std::function<void(QWidget *parent, TF_kyuyo &list)> printList;
    static std::function<void(QWidget *parent, TF_kyuyo &list)> printStatements;
    static std::function<void(QWidget *parent, TF_kyuyo &list)> printLabels;

    // The batch creation (A_IKKATSU) on the list as it is.
    void runBatch();

    // Reloads keeping the current statement (after an edit or a batch).
    void refetch();

protected:
    void loadList() override;
    void insertRow() override;
    void editRow() override;
    void deleteRow() override;
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void setMonthFields(int year, int month);
    void moveMonth(int step);
    void issueAll();
    void updateSums();
    void updateActions();
    void keepingStatement(const std::function<void()> &work);

    DM_db_kyuyo &m_dm;
    data::DataSet m_list{QStringLiteral("CDS_Q_KYUYO")};
    ui::SearchConditionDialog *m_search;
    QVector<QLineEdit *> m_sums;
    bool m_settingMonth = false;
    bool m_ready = false;
    bool m_firstShow = true;
};

} // namespace tamarack::payroll
