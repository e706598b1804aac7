#pragma once

#include "core/Value.h"

class QWidget;

namespace tamarack::masters {

// Opens the site editor TF_genba_sub modally on the site `siteId` (null: a new site, for the
// customer `customerId` when that is not null). Returns the saved site's key, null when
// nothing was saved. The site list windows call only this.
Value openSiteEditor(QWidget *parent, Value siteId, Value customerId);

} // namespace tamarack::masters
