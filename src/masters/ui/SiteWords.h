#pragma once

#include <QString>

namespace tamarack::masters {

// The company's word for a site (its GENBA_NAME, "業務" when empty), from the lookup copy:
// the site windows' captions, headings and column titles use it.
QString siteWord();

} // namespace tamarack::masters
