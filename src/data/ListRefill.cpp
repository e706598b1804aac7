/*
 * The sort is cleared before filling, so rows keep the query's order; the freeze lasts until the
 * function ends.
 */
#include "data/ListRefill.h"

#include "data/dataset/DataSet.h"

namespace tamarack::data {

void refillDataSet(db::Connection &connection, DataSet &list, const QString &sql, const Params &params)
{
    ControlsFreeze freeze(list);
    list.close();
    list.setSortFields({});
    fillDataSet(connection, list, sql, params);
}

} // namespace tamarack::data
