#pragma once

#include <QString>

namespace tamarack::work_records {

// The company's word for a site ("業務" unless the company settings name another).
QString siteWord();

} // namespace tamarack::work_records
