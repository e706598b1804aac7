#pragma once

#include "work_records/PlacementCheck.h"

#include <QHash>
#include <QObject>
#include <QStringList>

namespace tamarack::work_records {

class DM_db_jisseki;

// The placement check over the rows of an entry window as they are typed: which rows have
// their guard on duty while the site lacks qualified guards, and what is lacking. A warning
// only; saving is never refused for it.
class PlacementMarks : public QObject {
    Q_OBJECT
public:
    explicit PlacementMarks(DM_db_jisseki &dm, QObject *parent = nullptr);

    // Reads the site's rule and the guards' certificates; call after the records are opened.
    void load();
    // "配置基準: …" for the row, one line per shortfall; empty when the row has none.
    QString note(int row) const { return m_notes.value(row).join(u'\n'); }
    int markedRows() const { return int(m_notes.size()); }

signals:
    void changed();

private:
    void recheckLater();
    void recheck();

    DM_db_jisseki &m_dm;
    QHash<QString, placement::SiteRule> m_rules;
    QVector<placement::Certificate> m_certificates;
    QHash<int, QStringList> m_notes;
    bool m_pending = false;
};

} // namespace tamarack::work_records
