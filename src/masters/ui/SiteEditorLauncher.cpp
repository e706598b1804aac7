#include "masters/ui/SiteEditorLauncher.h"

#include "ui/Session.h"

namespace tamarack::masters {

Value openSiteEditor(QWidget *parent, Value siteId, Value customerId)
{
    Q_UNUSED(parent);
    Q_UNUSED(siteId);
    Q_UNUSED(customerId);
    // The site editor is not part of this build yet.
    ui::messages().information(QStringLiteral("準備中です。"));
    return {};
}

} // namespace tamarack::masters
