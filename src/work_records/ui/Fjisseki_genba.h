#pragma once

#include "ui/BrowseWindow.h"
#include "work_records/JissekiGenbaList.h"

#include <QDate>
#include <functional>
#include <memory>
#include <optional>

class QComboBox;
class QLabel;
class QTabBar;

namespace tamarack::ui { class DateField; }

namespace tamarack::work_records {

class TF_jisseki_genba_sql;

// 実績: the sites with their record counts and totals over a period (and, in the default
// view, the sites under contract without records yet), from which the entry window opens.
class TF_jisseki_genba : public ui::BrowseWindow {
    Q_OBJECT
public:
    explicit TF_jisseki_genba(QWidget *parent = nullptr);
    ~TF_jisseki_genba() override;

    // The site picker (業務リスト): the chosen site's key, or nothing (tests may replace it).
    static std::function<std::optional<QString>(QWidget *parent)> pickSite;
    // Runs the entry window for a site and period; true when it committed. Tests replace it.
    static std::function<bool(QWidget *parent, const QString &genbaId, QDate from, QDate to)> runEntry;

    data::DataSet &list() { return m_data.CDS_Q_JISSEKI_GENBA; }
    JissekiGenbaList &listData() { return m_data; }
    TF_jisseki_genba_sql *searchDialog() const { return m_search; }

    ui::DateField *E_S_DATE;
    ui::DateField *E_E_DATE;
    QComboBox *CB_FILTER;
    QTabBar *TC_KANA;
    QAction *A_ZENGETSU;
    QAction *A_YOKUGETSU;
    QAction *A_SQL;
    QAction *A_GENBA_INFO;
    QAction *A_PRINT;
    QAction *A_HAICHI; // 配置基準チェック表 of the shown month
    QAction *A_PAGE_LEFT;
    QAction *A_PAGE_RIGHT;

    // Reads the period; false (focus on the unreadable date) when it cannot be read.
    bool readPeriod(QDate &from, QDate &to);
    // The period the list shows, which editing, deleting and printing act on: a period typed
    // since is loaded first. False when there is none.
    bool shownPeriod(QDate &from, QDate &to);
    void reload(const QString &keepSite = {});
    void shiftMonth(int months);
    // A_PRINT: the list as shown, as 実績一覧表 in the preview; the current site stays current.
    void printList();
    void printPlacement();

protected:
    void loadList() override;
    void insertRow() override;
    void editRow() override;
    void deleteRow() override;
    void sortByTitle(const QString &field) override;
    void changeEvent(QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void openEntry(const QString &genbaId);
    void openSiteEditor();
    void updateFooter();
    void refreshWhenActivated();

    JissekiGenbaList m_data;
    TF_jisseki_genba_sql *m_search;
    QLabel *L_SUM_S;
    QLabel *L_SUM_K;
    QDate m_shownFrom;
    QDate m_shownTo;
    bool m_firstShow = true;
    bool m_descending = true;
};

} // namespace tamarack::work_records
