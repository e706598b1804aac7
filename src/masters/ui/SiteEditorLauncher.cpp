/*
 * Opens the site editor modally, in insert mode with the given customer or in edit mode on an
 * existing site, and returns the saved key or a null value.
 */
#include "masters/ui/SiteEditorLauncher.h"

#include "data/DMdb_lookup.h"
#include "masters/ui/Fgenba_sub.h"
#include "ui/Session.h"

namespace tamarack::masters {

Value openSiteEditor(QWidget *parent, Value siteId, Value customerId)
{
    TF_genba_sub editor(parent);
    // A null id and an id whose text is empty both open a new site.
    const bool insert = siteId.isNull() || siteId.toText().isEmpty();
    editor.setInsertMode(insert);
    if (insert) {
        editor.setInitialCustomer(customerId.toText());
    } else {
        editor.setKey(siteId.toText());
        // The opening code is read from the lookup copy of the sites by GENBA_ID.
        editor.setOpeningCode(
            ui::Session::current().lookup.CDS_T_GENBA().lookup(u"GENBA_ID", siteId, u"GENBA_CD").toText());
    }
    editor.run();
    return editor.saved() ? Value(editor.siteKey()) : Value();
}

} // namespace tamarack::masters
