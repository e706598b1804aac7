#pragma once

#include "data/Provider.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace tamarack::db { class Connection; }

// What the site list windows (TF_genba, TF_genba_list) run on the business connection.
// Values travel as parameters; column names come from the program.
namespace tamarack::masters {

// The contract states of END_FLG, and the browse window's "<すべて>".
const QStringList &contractStates(); // "契約期間中", "契約終了"
inline const QString kAllStates = QStringLiteral("<すべて>");

// The names of the duty categories (T_G_KUBUN) by code, as the lists offer them.
QStringList dutyCategoryNames(db::Connection &c);

// A_ALL of TF_genba: every site with its customer and duty category (also sites without
// them); `state` is CB_FILTER's word, `conditions` the search dialog's "AND …" clauses over
// the alias "G.", `kanaTab` the index tab (0 "全"); by key for "登録順", otherwise by code.
QString siteBrowseSql(const QString &state, const QString &conditions, int kanaTab, const QString &sortOrder,
                      data::Params &params);

// GENBA_LIST_OPEN: only sites with a customer and a duty category, grouped by customer;
// `customerKey` restricts to one customer (empty: all), `dutyKey` to one duty category
// (nullopt: "<すべて>"; an unknown name gives an empty key, which matches nothing).
enum class SiteFilter { Code, Name, Kana, Customer };
QString sitePickerSql(const QString &customerKey, const QString &state, const std::optional<QString> &dutyKey,
                      const QString &filter, SiteFilter column, int kanaTab, const QString &sortOrder,
                      data::Params &params);

} // namespace tamarack::masters
