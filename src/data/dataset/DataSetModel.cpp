#include "DataSetModel.h"

#include "DataSet.h"

namespace tamarack::data {

DataSetModel::DataSetModel(DataSet *dataSet, QObject *parent)
    : QAbstractTableModel(parent), m_ds(dataSet)
{
    Q_ASSERT(dataSet);
    resolveFields();
    m_rows = m_ds->recordCount();

    connect(m_ds, &DataSet::rowsAboutToBeInserted, this, [this](int first, int last) {
        m_rowsChanging = true;
        beginInsertRows({}, first, last);
    });
    connect(m_ds, &DataSet::rowsInserted, this, [this](int first, int last) {
        m_rows += last - first + 1;
        endInsertRows();
        m_rowsChanging = false;
    });
    connect(m_ds, &DataSet::rowsAboutToBeRemoved, this, [this](int first, int last) {
        m_rowsChanging = true;
        beginRemoveRows({}, first, last);
    });
    connect(m_ds, &DataSet::rowsRemoved, this, [this](int first, int last) {
        m_rows -= last - first + 1;
        endRemoveRows();
        m_rowsChanging = false;
    });
    connect(m_ds, &DataSet::rowChanged, this, [this](int row) {
        if (row >= 0 && row < m_rows && !m_fields.isEmpty())
            emit dataChanged(index(row, 0), index(row, int(m_fields.size()) - 1));
    });
    connect(m_ds, &DataSet::rowsAboutToBeReset, this, &DataSetModel::onAboutToReset);
    connect(m_ds, &DataSet::rowsReset, this, &DataSetModel::onReset);
    connect(m_ds, &DataSet::currentRowChanged, this, &DataSetModel::currentRowChanged);
    connect(m_ds, &QObject::destroyed, this, [this] {
        beginResetModel();
        m_rows = 0;
        m_fields.clear();
        endResetModel();
    });
}

void DataSetModel::onAboutToReset()
{
    m_rowsChanging = true;
    beginResetModel();
}

// A view's reset closes an open cell editor, and the focus change that follows moves the
// view's current cell: that is no move of the dataset's cursor, which the reset keeps.
void DataSetModel::onReset()
{
    resolveFields();
    m_rows = m_ds->recordCount();
    endResetModel();
    m_rowsChanging = false;
}

void DataSetModel::setColumns(const QVector<Column> &columns)
{
    for (const Column &c : columns) {
        if (m_ds && m_ds->fieldIndex(c.field) < 0)
            throw DataSetError(QStringLiteral("%1: no field %2 for a grid column").arg(m_ds->name(), c.field));
    }
    beginResetModel();
    m_columns = columns;
    resolveFields();
    endResetModel();
}

void DataSetModel::resolveFields()
{
    m_fields.clear();
    if (!m_ds)
        return;
    if (m_columns.isEmpty()) {
        for (int i = 0; i < m_ds->fieldCount(); ++i)
            m_fields.append(i);
        return;
    }
    // Columns whose field went away (fields redefined while closed) are dropped.
    QVector<Column> kept;
    for (const Column &c : std::as_const(m_columns)) {
        const int f = m_ds->fieldIndex(c.field);
        if (f >= 0) {
            kept.append(c);
            m_fields.append(f);
        }
    }
    m_columns = kept;
}

int DataSetModel::columnOfField(const QString &field) const
{
    const int f = m_ds ? m_ds->fieldIndex(field) : -1;
    return f < 0 ? -1 : int(m_fields.indexOf(f));
}

int DataSetModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_rows;
}

int DataSetModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_fields.size());
}

QVariant DataSetModel::data(const QModelIndex &index, int role) const
{
    if (!m_ds || !index.isValid() || !checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    // While frozen the dataset may hold fewer rows than the grid still shows.
    if (index.row() >= m_ds->recordCount())
        return {};
    const FieldDef &def = m_ds->fieldDefs()[m_fields[index.column()]];
    switch (role) {
    case Qt::DisplayRole:
        return m_ds->fieldAt(index.row(), m_fields[index.column()]).text();
    case Qt::EditRole:
        return m_ds->fieldAt(index.row(), m_fields[index.column()]).editText();
    case Qt::TextAlignmentRole:
        if (def.type == FieldType::Decimal || def.type == FieldType::Integer)
            return QVariant::fromValue(Qt::Alignment(Qt::AlignRight | Qt::AlignVCenter));
        return QVariant::fromValue(Qt::Alignment(Qt::AlignLeft | Qt::AlignVCenter));
    default:
        return {};
    }
}

QVariant DataSetModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Vertical)
        return section + 1;
    if (section < 0 || section >= m_fields.size() || !m_ds)
        return {};
    if (section < m_columns.size() && !m_columns[section].title.isEmpty())
        return m_columns[section].title;
    return m_ds->fieldDefs()[m_fields[section]].displayTitle();
}

Qt::ItemFlags DataSetModel::flags(const QModelIndex &index) const
{
    if (!m_ds || !index.isValid() || !checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
    const FieldDef &def = m_ds->fieldDefs()[m_fields[index.column()]];
    // A looked-up or calculated column (a name beside its code) cannot be written: typing
    // into it would be thrown away.
    if (!m_ds->isReadOnly() && !def.readOnly && !m_ds->isComputed(m_fields[index.column()]))
        f |= Qt::ItemIsEditable;
    return f;
}

bool DataSetModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (role != Qt::EditRole || !m_ds || !index.isValid() || !checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)
        || index.row() >= m_ds->recordCount())
        return false;
    // A cell editor closed without a change writes nothing: a code cell left as it was must
    // not set its key again (and with it reset the prices read from the master). Nor does it
    // move the cursor: a view commits the editor of the cell it leaves when code moves the
    // cursor elsewhere, and that move must stand.
    if (value.toString() == m_ds->fieldAt(index.row(), m_fields[index.column()]).editText())
        return true;
    if (!setCurrentRow(index.row()))
        return false;
    const Field field = m_ds->field(m_fields[index.column()]);
    QString why;
    if (!field.setText(value.toString(), &why)) {
        emit editRefused(why);
        return false;
    }
    return true;
}

int DataSetModel::currentRow() const
{
    return m_ds ? m_ds->currentIndex() : -1;
}

bool DataSetModel::setCurrentRow(int row)
{
    if (!m_ds || row < 0 || row >= m_ds->recordCount())
        return false;
    if (row == m_ds->currentIndex())
        return true;
    // Posting the pending edit may move rows; aim at the row, not the position.
    const RowId target = m_ds->rowIdAt(row);
    try {
        if (target != 0)
            return m_ds->moveToRow(target);
        m_ds->moveTo(row);
        return true;
    } catch (const OperationRefused &e) {
        emit editRefused(e.message());
        return false;
    }
}

} // namespace tamarack::data
