#pragma once

#include <QDialog>

class QAction;

namespace tamarack::ui { class DataGrid; }

namespace tamarack::work_records {

class DM_db_jisseki;
class TF_jisseki_genba_sub;

// "手当入力" and "資機材入力": the allowance or material lines of the entry window's current
// record, modeless, created hidden with the entry window and destroyed with it. Closing
// only hides them; what they change is saved or dropped with the entry window.
class LinesWindow : public QDialog {
    Q_OBJECT
public:
    enum class Kind { Teate, Buzai };
    LinesWindow(Kind kind, DM_db_jisseki &dm, TF_jisseki_genba_sub &entry);
    ~LinesWindow() override;

    Kind kind() const { return m_kind; }
    ui::DataGrid *grid() const { return m_grid; }
    // Filters the lines to the current record and shows the window.
    void showLines();
    void filterToCurrent();

    QAction *A_PRIOR;
    QAction *A_NEXT;
    QAction *A_APPEND;
    QAction *A_DELETE;
    QAction *A_CLOSE;
    QAction *A_LIST;            // A_TEATE_LIST / A_BUZAI_LIST
    QAction *A_CALC_TANKA_NUKI = nullptr;

protected:
    void changeEvent(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void step(int direction);
    void updateDirections();
    void append();
    void removeLine();
    void pick();
    bool postLine();
    bool isBlankNewLine(); // added, and no item chosen yet
    void filterOff();
    bool owns(const QWidget *window) const;
    QString windowName() const;

    Kind m_kind;
    DM_db_jisseki &m_dm;
    TF_jisseki_genba_sub &m_entry;
    ui::DataGrid *m_grid;
    bool m_fitted = false;
};

} // namespace tamarack::work_records
