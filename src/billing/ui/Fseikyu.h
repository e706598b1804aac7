#pragma once

#include "billing/DMdb_seikyu.h"
#include "data/dataset/DataSet.h"
#include "ui/BrowseWindow.h"

#include <memory>

class QAction;
class QLabel;
class QMenu;
class QSpinBox;

namespace tamarack::ui { class SearchConditionDialog; }

namespace tamarack::billing {

// 請求書: the invoices of one billing month (前月/翌月 and the year and month fields), or of
// the search dialog's conditions; batch creation, deletion, marking every listed invoice
// issued and the exports. The window owns the invoice module for its life, so the billing
// month it shows is the month the creation dialogs start from.
class TF_seikyu : public ui::BrowseWindow {
    Q_OBJECT
public:
    explicit TF_seikyu(QWidget *parent = nullptr);
    ~TF_seikyu() override;

    DM_db_seikyu &dm() { return *m_dm; }
    data::DataSet &CDS_Q_SEIKYU() { return m_list; }
    ui::SearchConditionDialog &searchDialog() { return *m_search; }
    bool searchMode() const { return m_searchMode; }

    QSpinBox *E_Y;
    QSpinBox *E_M;
    QLabel *L_SUM_S_GOKEI;
    QAction *A_ZENGETSU;
    QAction *A_YOKUGETSU;
    QAction *A_IKKATSU;
    QAction *A_SQL;
    QAction *A_SUMI_FLG_ALL;
    QAction *A_DENSHI_CHOBO; // the kept invoices as sent
    QAction *A_PRINT;     // drops down the three documents below
    QAction *A_P_ICHIRAN; // 請求一覧表 of the listed invoices
    QAction *A_P_SEIKYU;  // 請求書 of the invoices chosen in TF_seikyu_print
    QAction *A_P_LABEL;   // 宛名ラベル of the invoices chosen in TF_seikyu_print

    // Moves the billing month by `months` and reloads.
    void moveMonth(int months);

protected:
    void loadList() override;
    void insertRow() override;
    void editRow() override;
    void deleteRow() override;
    void sortByTitle(const QString &field) override;

private:
    void setMonth(int year, int month);
    void runSearch();
    void markAllIssued();
    void openArchive();
    void runBatch();
    void updateModeAndActions();
    void keepingRow(const std::function<void()> &work);
    // printing (FseikyuPrint.cpp)
    void buildPrintActions();
    void printList();
    void printInvoices();
    void printLabels();

    std::unique_ptr<DM_db_seikyu> m_dm;
    data::DataSet m_list{QStringLiteral("CDS_Q_SEIKYU")};
    ui::SearchConditionDialog *m_search;
    QWidget *m_monthPanel;
    QMenu *m_printMenu = nullptr;
    bool m_searchMode = false;
    bool m_settingMonth = false;
    bool m_firstLoad = true;
};

} // namespace tamarack::billing
