#pragma once

#include "work_records/ui/EntryColumns.h"

#include <QDate>
#include <QDialog>
#include <array>
#include <functional>
#include <memory>
#include <optional>

class QAction;
class QLabel;
class QTabWidget;

namespace tamarack::work_records {

class DM_db_jisseki;
class LinesWindow;
class PlacementMarks;
class WindowChooser;
namespace entry { class EntryGrid; }

// 実績入力: the work records of one site over a period, one row per guard and shift, in
// three grids over the same rows (both sides, billing, pay). Everything typed is computed
// by the work-record module at once and written by one commit; the window manages rows,
// pickers, recalculation, the line windows and the questions on leaving.
class TF_jisseki_genba_sub : public QDialog {
    Q_OBJECT
public:
    TF_jisseki_genba_sub(const QString &genbaId, QDate from, QDate to, QWidget *parent = nullptr);
    ~TF_jisseki_genba_sub() override;

    // The guard editor for a guard key; true when it saved (tests may replace it).
    static std::function<bool(QWidget *parent, const QString &syainId)> editSyain;

    // A_DATA_OPEN: loads the site and its records; false (the message shown) when it failed.
    bool openData();
    // Opens the data and runs the window modally.
    int run();
    bool committed() const { return m_committed; }

    DM_db_jisseki &dm() const { return *m_dm; }
    entry::EntryGrid *grid(entry::Tab tab) const { return m_grids[int(tab)]; }
    entry::EntryGrid *currentGrid() const;
    QTabWidget *tabs() const { return PC_JISSEKI; }
    LinesWindow *teateWindow() const { return m_teate; }
    LinesWindow *buzaiWindow() const { return m_buzai; }
    PlacementMarks *placementMarks() const { return m_placement; }
    void setLinesWindowActive(bool on);
    void refreshFooter();

    QAction *A_COMMIT;
    QAction *A_CANCEL;
    QAction *A_INSERT;
    QAction *A_REC_COPY_PASTE;
    QAction *A_REC_COPY;
    QAction *A_REC_PASTE;
    QAction *A_DELETE;
    QAction *A_LIST;
    QAction *A_BUZAI;
    QAction *A_TEATE;
    QAction *A_COPY;
    QAction *A_PRINT;
    QAction *A_RECALC_A;
    QAction *A_RECALC_S;
    QAction *A_RECALC_K;
    QAction *A_UP;
    QAction *A_DOWN;
    QAction *A_SYOKEI;
    QAction *A_GENBA_INFO;
    QAction *A_SYAIN_INFO;
    QAction *A_PAGE_LEFT;
    QAction *A_PAGE_RIGHT;
    QAction *A_KEISAN; // 計算の内訳 of the current record

    // A_PRINT: the current tab's entry sheet in the preview; the current record stays current.
    void printSheet();
    void commit();     // A_COMMIT
    void cancelEdit(); // A_CANCEL
    void done(int result) override;
    void reject() override;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void buildActions();
    void buildLayout();
    QWidget *buildHeader();
    QWidget *buildFooter();
    void fillHeader();
    void connectActions();
    void discard();
    bool discardQuestion();
    // Row actions run on the current grid's row, then give the focus back to the grid.
    void rowAction(const std::function<void()> &action);
    void openPicker();
    void openSiteEditor();
    void openGuardEditor();
    void recalc(int side);
    void explainRecord(); // EntryExplain.cpp
    void saveLayouts();
    void currentRecordMoved();
    bool postRecord();

    QString m_genbaId;
    QDate m_from;
    QDate m_to;
    std::unique_ptr<WindowChooser> m_chooser;
    std::unique_ptr<DM_db_jisseki> m_dm;
    QTabWidget *PC_JISSEKI = nullptr;
    std::array<entry::EntryGrid *, 3> m_grids{};
    LinesWindow *m_teate = nullptr;
    LinesWindow *m_buzai = nullptr;
    PlacementMarks *m_placement = nullptr;
    QHash<QString, QLabel *> m_header;
    QHash<QString, QLabel *> m_footer;
    bool m_committed = false;
    bool m_dirtyClose = false;
    bool m_opened = false;
    bool m_footerPending = false;
};

} // namespace tamarack::work_records
