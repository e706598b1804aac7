#pragma once

#include "data/dataset/DataSet.h"
#include "masters/RateCategory.h"

#include <QDialog>

class QAction;

namespace tamarack::ui { class DataGrid; }

namespace tamarack::masters {

// "給与区分の読込" / "請求区分の読込み": the whole catalogue with a mark per row; "実行"
// closes only when something is marked. The caller reads the marked rows of list().
class CatalogueReadDialog : public QDialog {
    Q_OBJECT
public:
    CatalogueReadDialog(RateSide side, QWidget *parent = nullptr);

    data::DataSet &list() { return m_list; }
    ui::DataGrid *grid() const { return m_grid; }
    void toggleCurrent();

    QAction *A_COMMIT;
    QAction *A_CLOSE;
    QAction *A_ALL_ON;
    QAction *A_ALL_OFF;
    // The billing side's dialog keeps the catalogue too (rights of its main-window action).
    QAction *A_INSERT = nullptr;
    QAction *A_LOAD = nullptr;
    QAction *A_DELETE = nullptr;
    QAction *A_INS_COPY = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void reload();
    void runEditor(bool insert, bool copy);
    void deleteRow();
    bool refused();
    void markAll(bool on);
    void execute();

    RateSide m_side;
    data::DataSet m_list;
    ui::DataGrid *m_grid;
};

} // namespace tamarack::masters
