/*
 * Connects simple masters to key fields that are typed as codes. createSimplePicker builds a
 * master's list window. attachCodeEntry installs text handlers on a key field. For display, a
 * stored key is turned into its code through the session's lookup copy. For input, a typed code is
 * resolved first through the master's list query, and the picker is opened only when that query
 * finds no key.
 */
#include "masters/ui/CodeEntry.h"

#include "data/DMdb_lookup.h"
#include "data/dataset/DataSet.h"
#include "db/DbError.h"
#include "db/ErrorMessages.h"
#include "masters/DMdb_list.h"
#include "masters/ui/Fbuzai.h"
#include "masters/ui/Fj_bikou.h"
#include "masters/ui/Fkojo.h"
#include "masters/ui/Fshikaku.h"
#include "masters/ui/Fteate.h"
#include "masters/ui/MasterSession.h"
#include "ui/Session.h"

namespace tamarack::masters {

std::unique_ptr<SimpleMasterPicker> createSimplePicker(SimpleMaster master, QWidget *parent)
{
    switch (master) {
    case SimpleMaster::Buzai: return std::make_unique<TF_buzai_list>(parent);
    case SimpleMaster::Shikaku: return std::make_unique<TF_shikaku_list>(parent);
    case SimpleMaster::Teate: return std::make_unique<TF_teate_list>(parent);
    case SimpleMaster::Kojo: return std::make_unique<TF_kojo_list>(parent);
    case SimpleMaster::JBikou: return std::make_unique<TF_j_bikou_list>(parent);
    case SimpleMaster::KKubun:
    case SimpleMaster::SKubun: break; // typed codes of categories resolve among a site's copies
    }
    // This is reached only by the two category masters, whose cases break out of the switch, so it
    // gives null for them.
    return nullptr;
}

void attachCodeEntry(const data::Field &keyField, SimpleMaster master, const QString &kind)
{
    const MasterDef &def = masterDef(master);
    // The handler keeps a reference to the definition that masterDef returned, and it ignores the
    // bool argument.
    keyField.setGetText([&def](const data::Field &f, bool) -> QString {
        if (f.isNull() || !def.hasLookupCopy())
            return {};
        return ui::Session::current().lookup.copy(def.table).lookup(def.keyField, f.value(), def.codeField).toText();
    });
    keyField.setSetText([master, kind](const data::Field &, const QString &text) {
        // The typed text is matched upper-cased, so "ab1" and "AB1" resolve to the same code.
        const QString code = text.toUpper();
        if (code.isEmpty())
            return data::SetTextResult::accept(Value());
        std::optional<QString> key;
        try {
            // A database error refuses the typed text with its failure message instead of opening
            // the picker.
            key = dmList().keyOfTypedCode(master, code, listOrder(), kind);
        } catch (const db::DbError &e) {
            return data::SetTextResult::refuse(db::failureMessage(e, {}));
        }
        if (key)
            return data::SetTextResult::accept(Value(*key));
        // No key matched, so a parentless picker opens, limited to the kind and prefiltered on the
        // code. An empty selection clears the key rather than refusing the text.
        auto picker = createSimplePicker(master);
        picker->setKind(kind);
        picker->setInitialFilter(code);
        picker->run();
        if (picker->selected() && !picker->selectedValue().isEmpty())
            return data::SetTextResult::accept(Value(picker->selectedValue()));
        return data::SetTextResult::accept(Value());
    });
}

} // namespace tamarack::masters
