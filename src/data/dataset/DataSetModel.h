#pragma once

#include <QAbstractTableModel>
#include <QPointer>
#include <QVector>

namespace tamarack::data {

class DataSet;

// A grid's view of a dataset: one row per visible row, one column per listed
// field. Text goes through the fields' get-text and set-text handlers; an edit
// makes that row current first (posting a pending edit elsewhere) and leaves it
// in edit state, as typing into a grid does.
//
// The model keeps its own row count and moves it only on the dataset's
// signals, so while the dataset's controls are disabled the grid stays as it
// was and catches up with one reset at the end.
class DataSetModel : public QAbstractTableModel {
    Q_OBJECT
public:
    struct Column {
        QString field;
        QString title; // the field's title when empty
    };

    explicit DataSetModel(DataSet *dataSet, QObject *parent = nullptr);

    DataSet *dataSet() const { return m_ds; }
    // Every field in order when never set.
    void setColumns(const QVector<Column> &columns);
    const QVector<Column> &columns() const { return m_columns; }
    int fieldOfColumn(int column) const { return column >= 0 && column < m_fields.size() ? m_fields[column] : -1; }
    int columnOfField(const QString &field) const;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;

    int currentRow() const;
    // True while rows are being inserted or removed: a view that moves its current index
    // meanwhile is following the change, not asking the dataset to move.
    bool rowsChanging() const { return m_rowsChanging; }
    // Moves the dataset's cursor; false (and editRefused) when a pending post is refused.
    bool setCurrentRow(int row);

signals:
    void currentRowChanged(int row);
    void editRefused(const QString &message);

private:
    void resolveFields();
    void onAboutToReset();
    void onReset();

    QPointer<DataSet> m_ds;
    QVector<Column> m_columns;
    QVector<int> m_fields;
    int m_rows = 0;
    bool m_rowsChanging = false;
};

} // namespace tamarack::data
