#pragma once

#include "data/Provider.h"

namespace tamarack::data {

// A list loaded again from the query: closed, its title sort dropped and filled, its
// controls frozen meanwhile.
void refillDataSet(db::Connection &connection, DataSet &list, const QString &sql, const Params &params = {});

} // namespace tamarack::data
