#include "ui/FrozenColumns.h"

#include "ui/DataGrid.h"

#include <QEvent>
#include <QHeaderView>
#include <QScrollBar>
#include <utility>

namespace tamarack::ui {

FrozenColumns::FrozenColumns(DataGrid *grid, int count)
    : QTableView(grid), m_grid(grid), m_count(count)
{
    setObjectName(QStringLiteral("FrozenColumns"));
    setFocusPolicy(Qt::NoFocus);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(grid->selectionBehavior());
    setSelectionMode(grid->selectionMode());
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setWordWrap(false);
    verticalHeader()->hide();
    horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setHighlightSections(false);
    setFrameShape(QFrame::NoFrame);
    grid->viewport()->stackUnder(this);

    // The grid leads: this part never scrolls by itself (a current row of its own would
    // scroll it to where its stale row count puts that row), and whatever changes the grid's
    // position or range, or this part's range, puts this part where the grid is. Only a
    // wheel turned over this part moves the grid.
    setAutoScroll(false);
    connect(verticalScrollBar(), &QAbstractSlider::valueChanged, this, [this](int value) {
        if (!m_following)
            m_grid->verticalScrollBar()->setValue(value);
    });
    connect(grid->verticalScrollBar(), &QAbstractSlider::valueChanged, this, [this] { followRows(); });
    connect(grid->verticalScrollBar(), &QAbstractSlider::rangeChanged, this, [this] { followRows(); });
    connect(verticalScrollBar(), &QAbstractSlider::rangeChanged, this, [this] { followRows(); });
    connect(grid->horizontalHeader(), &QHeaderView::sectionResized, this, [this] { follow(); });
    connect(grid->horizontalHeader(), &QHeaderView::sectionMoved, this, [this] { follow(); });
    connect(this, &QAbstractItemView::doubleClicked, grid, [grid](const QModelIndex &index) {
        if (index.isValid())
            emit grid->rowActivated();
    });
    grid->installEventFilter(this);
    grid->viewport()->installEventFilter(this); // a scroll bar appearing changes its height only
    follow();
}

void FrozenColumns::followRows()
{
    const bool was = std::exchange(m_following, true);
    if (model() && model()->rowCount() != verticalHeader()->count())
        doItemsLayout(); // rows the grid already shows
    verticalScrollBar()->setRange(m_grid->verticalScrollBar()->minimum(), m_grid->verticalScrollBar()->maximum());
    verticalScrollBar()->setValue(m_grid->verticalScrollBar()->value());
    m_following = was;
}

void FrozenColumns::follow()
{
    if (model() != m_grid->model()) {
        setModel(m_grid->model());
        setItemDelegate(m_grid->itemDelegate());
    }
    if (selectionModel() != m_grid->selectionModel())
        setSelectionModel(m_grid->selectionModel());
    setPalette(m_grid->palette());
    horizontalHeader()->setStyleSheet(m_grid->horizontalHeader()->styleSheet());
    verticalHeader()->setDefaultSectionSize(m_grid->verticalHeader()->defaultSectionSize());
    setVerticalScrollMode(m_grid->verticalScrollMode()); // the two scroll bars share their values
    const QHeaderView *h = m_grid->horizontalHeader();
    if (!model())
        return;
    for (int c = 0; c < model()->columnCount(); ++c) {
        const bool frozen = h->visualIndex(c) < m_count && !h->isSectionHidden(c);
        setColumnHidden(c, !frozen);
        if (frozen)
            setColumnWidth(c, h->sectionSize(c));
        // The same columns under the frozen part are not shown twice when scrolling.
    }
    place();
}

void FrozenColumns::place()
{
    int width = 0;
    const QHeaderView *h = m_grid->horizontalHeader();
    for (int v = 0; v < m_count && v < h->count(); ++v)
        if (!h->isSectionHidden(h->logicalIndex(v)))
            width += h->sectionSize(h->logicalIndex(v));
    horizontalHeader()->setFixedHeight(h->height());
    const int f = m_grid->frameWidth();
    setGeometry(f, f, width, m_grid->viewport()->height() + h->height());
    raise();
    followRows();
}

bool FrozenColumns::eventFilter(QObject *watched, QEvent *event)
{
    if ((watched == m_grid && (event->type() == QEvent::Resize || event->type() == QEvent::Show))
        || (watched == m_grid->viewport() && event->type() == QEvent::Resize))
        place();
    return QTableView::eventFilter(watched, event);
}

} // namespace tamarack::ui
