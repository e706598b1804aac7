#pragma once

#include "data/Provider.h"
#include "data/dataset/DataSet.h"
#include "masters/MasterDef.h"

#include <QObject>
#include <memory>
#include <optional>
#include <vector>

namespace tamarack::db { class Connection; }

namespace tamarack::masters {

// The pick lists of the simple masters (CDS_BUZAI_LIST, CDS_SHIKAKU_LIST, CDS_TEATE_LIST,
// CDS_KOJO_LIST, CDS_J_BIKOU_LIST), read by the pickers and by code entry in other windows.
class DM_db_list : public QObject {
    Q_OBJECT
public:
    explicit DM_db_list(db::Connection &business, QObject *parent = nullptr);
    ~DM_db_list() override;

    enum class FilterColumn { Code, Name };

    data::DataSet &list(SimpleMaster master);
    data::DataSet &CDS_BUZAI_LIST() { return list(SimpleMaster::Buzai); }
    data::DataSet &CDS_SHIKAKU_LIST() { return list(SimpleMaster::Shikaku); }
    data::DataSet &CDS_TEATE_LIST() { return list(SimpleMaster::Teate); }
    data::DataSet &CDS_KOJO_LIST() { return list(SimpleMaster::Kojo); }
    data::DataSet &CDS_J_BIKOU_LIST() { return list(SimpleMaster::JBikou); }

    // The statement of a pick list: codes and names match from their start, remark texts
    // anywhere; an allowance kind ("日別・業務別" for both day kinds) comes first.
    static QString listSql(const MasterDef &def, const QString &filter, FilterColumn column, const QString &sortOrder,
                           const QString &kind, data::Params &params);

    // BUZAI_LIST_OPEN and its siblings.
    void LIST_OPEN(SimpleMaster master, const QString &filter, FilterColumn column, const QString &sortOrder,
                   const QString &kind = {});

    // Code typed in another window: the list is loaded with the code as filter and, when its
    // first row has exactly that code, that row's key is the answer.
    std::optional<QString> keyOfTypedCode(SimpleMaster master, const QString &code, const QString &sortOrder,
                                          const QString &kind = {});

private:
    db::Connection &m_business;
    std::vector<std::unique_ptr<data::DataSet>> m_lists;
};

} // namespace tamarack::masters
