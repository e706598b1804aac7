#pragma once

#include <QString>

namespace tamarack::data { class DM_db_lookup; }

namespace tamarack::work_records {

// The company's word for a site in `lookup` ("業務" unless the company settings name another).
QString siteWordOf(data::DM_db_lookup &lookup);

} // namespace tamarack::work_records
