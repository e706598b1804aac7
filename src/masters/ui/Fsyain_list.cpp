/*
 * Builds the employee picker on the kana-indexed list: a narrow list of name, employment type and
 * 見習, filterable by name or kana. Editing from the picker is gated by the A_M_SYAIN rights action
 * and uses TF_syain_sub. pickEmployeeKey opens the picker with the typed text, upper-cased, as the
 * starting filter and returns the chosen key, if any.
 */
#include "masters/ui/Fsyain_list.h"

#include "data/DMdb_m.h"
#include "masters/EmployeeLists.h"
#include "masters/ui/Fsyain_sub.h"
#include "masters/ui/KanaTabs.h"
#include "masters/ui/MasterSession.h"
#include "ui/Session.h"


namespace tamarack::masters {

using namespace Qt::StringLiterals;

namespace {

KanaListDef syainListDef()
{
    return {
        .picker = {.windowName = u"F_syain_list"_s,
                   .noun = u"隊員"_s,
                   .columns = {{.field = u"SYAIN_NAME"_s, .title = u"氏名"_s, .width = 150},
                               {.field = u"KOYO_KUBUN"_s, .title = u"雇用区分"_s, .width = 80},
                               {.field = u"MINARAI_FLG"_s, .title = u"見習"_s, .width = 40}},
                   .fitField = u"SYAIN_NAME"_s,
                   .filterColumns = {u"氏名"_s, u"ふりがな"_s},
                   .designedSize = {460, 460}},
        .names = employeeNames(),
        .rightsAction = u"A_M_SYAIN"_s,
        .editorName = u"F_syain_sub"_s,
        .columnsSql = [](data::Params &params) {
            // The columns query uses an empty filter, the code column and kana index 0, with the
            // same today and order as listSql.
            return employeePickerSql({}, EmployeeColumn::Code, 0, ui::Session::current().today(), listOrder(), params);
        },
    };
}

} // namespace

TF_syain_list::TF_syain_list(QWidget *parent)
    : KanaMasterList(syainListDef(), parent)
{
}

QString TF_syain_list::listSql(const QString &filter, int filterColumn, data::Params &params)
{
    // The filter text, the filter column chosen in the picker and the current kana tab all narrow
    // the list; today's date is read on each call.
    return employeePickerSql(filter, EmployeeColumn(filterColumn), TC_KANA->currentIndex(),
                             ui::Session::current().today(), listOrder(), params);
}

Value TF_syain_list::runEditor(const QString &key, const QString &code)
{
    return runCodedEditor<TF_syain_sub>(this, key, code);
}

std::optional<QString> pickEmployeeKey(QWidget *parent, const QString &typed)
{
    // The picker exists only for this call; an empty optional comes back when no key is chosen.
    TF_syain_list picker(parent);
    picker.setInitialFilter(typed.toUpper());
    return picker.runForKey();
}

} // namespace tamarack::masters
