#pragma once

#include <QTableView>

namespace tamarack::ui {

class DataGrid;

// The first columns of a grid kept in place while the others scroll sideways: a second view
// over the same model and selection, laid over the grid's left edge. Rows scroll together.
class FrozenColumns : public QTableView {
    Q_OBJECT
public:
    FrozenColumns(DataGrid *grid, int count);

    // After the grid's columns changed (layout, widths, order).
    void follow();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void place();
    void followRows(); // the grid's vertical position and range

    DataGrid *m_grid;
    int m_count;
    bool m_following = false;
};

} // namespace tamarack::ui
