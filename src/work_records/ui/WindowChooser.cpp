/*
 * Opens master lists for the work-record module when a typed code does not settle the choice. Each
 * chooser ends in picked, which runs a modal list placed on or filtered by the typed text and
 * returns the chosen key or nothing. Allowances and materials first try the text as an exact code
 * through the master list data, and open the picker only when that gives no key.
 */
#include "work_records/ui/WindowChooser.h"

#include "db/DbError.h"
#include "db/ErrorMessages.h"
#include "masters/DMdb_list.h"
#include "masters/ui/CodeEntry.h"
#include "masters/ui/Fg_kubun_list.h"
#include "masters/ui/Fsyain_list.h"
#include "masters/ui/MasterSession.h"
#include "masters/ui/SimpleMasterPicker.h"
#include "ui/Session.h"
#include "ui/WaitCursor.h"
#include "work_records/Words.h"

namespace tamarack::work_records {

namespace {

// The list opens on the row with the code when there is one, else filtered by it.
std::optional<QString> picked(ui::PickerDialog &picker, const QString &codeField, const QString &searchText)
{
    // The text is trimmed and uppercased first, so " ab1 " looks for AB1.
    picker.setInitialCode(codeField, searchText.trimmed().toUpper());
    picker.run();
    // A cancelled list and an empty selected value both give nothing.
    if (picker.selected() && !picker.selectedValue().isEmpty())
        return picker.selectedValue();
    return std::nullopt;
}

std::optional<QString> simple(masters::SimpleMaster master, const QString &kind, const QString &searchText, QWidget *parent)
{
    // The list filtered by the text: its first row is taken when it has exactly that code.
    try {
        // An exact code returns its key at once and no list is shown.
        if (auto key = masters::dmList().keyOfTypedCode(master, searchText, masters::listOrder(), kind))
            return key;
    } catch (const db::DbError &e) {
        // A database error is shown and ends the choice without opening the list.
        ui::messages().error(db::failureMessage(e, {}));
        return std::nullopt;
    }
    auto picker = masters::createSimplePicker(master, parent);
    picker->setKind(kind);
    // The code column follows the master: TEATE_CD for allowances, BUZAI_CD for anything else.
    return picked(*picker, master == masters::SimpleMaster::Teate ? QStringLiteral("TEATE_CD") : QStringLiteral("BUZAI_CD"),
                  searchText);
}

} // namespace

std::function<std::optional<QString>(QWidget *parent, const QString &searchText)> WindowChooser::pickSyain =
    [](QWidget *parent, const QString &searchText) {
        masters::TF_syain_list picker(parent);
        return picked(picker, QStringLiteral("SYAIN_CD"), searchText);
    };

std::optional<QString> WindowChooser::chooseSyain(const QString &searchText)
{
    // When pickSyain has been emptied there is no guard list, and the choice gives nothing.
    if (!pickSyain)
        return std::nullopt;
    return pickSyain(m_parent, searchText);
}

std::optional<QString> WindowChooser::chooseGSKubun(const QString &genbaId, const QString &searchText)
{
    ui::WaitCursor wait;
    masters::TF_g_s_kubun_list picker(genbaId, m_parent);
    // The busy cursor covers only building the list and is restored before the modal run, so the
    // user works the list with a normal cursor.
    wait.restore();
    return picked(picker, QStringLiteral("G_S_KUBUN_CD"), searchText);
}

std::optional<QString> WindowChooser::chooseGKKubun(const QString &genbaId, const QString &searchText)
{
    ui::WaitCursor wait;
    masters::TF_g_k_kubun_list picker(genbaId, m_parent);
    wait.restore();
    return picked(picker, QStringLiteral("G_K_KUBUN_CD"), searchText);
}

std::optional<QString> WindowChooser::chooseTeate(const QString &searchText)
{
    // Allowances are limited to the per-day kind.
    return simple(masters::SimpleMaster::Teate, words::PerDayAllowance.toString(), searchText, m_parent);
}

std::optional<QString> WindowChooser::chooseBuzai(const QString &searchText)
{
    // Materials pass an empty kind.
    return simple(masters::SimpleMaster::Buzai, {}, searchText, m_parent);
}

} // namespace tamarack::work_records
