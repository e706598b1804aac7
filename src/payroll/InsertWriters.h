#pragma once

#include "data/InsertWriters.h"

namespace tamarack::payroll {

// The batch's block writers now serve invoices too.
using InsertWriters = data::InsertWriters;

} // namespace tamarack::payroll
