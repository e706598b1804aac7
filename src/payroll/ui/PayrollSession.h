#pragma once

namespace tamarack::payroll {

class DM_db_kyuyo;

// The run's payroll module over the session's business connection, created on first use
// and freed with the session: the list month lives in it while the program runs.
DM_db_kyuyo &dmKyuyo();

} // namespace tamarack::payroll
