/*
 * Keeps per-row placement notes for the site's records while they are edited. The constructor ties
 * each change signal of the record set to recheckLater, which folds a burst of changes into one
 * deferred recheck. load must run after the records are open: it reads the site's rules and, when
 * any apply, the guards' certificates. recheck rebuilds the notes keyed by row and emits changed
 * so the window can redraw.
 */
#include "work_records/ui/PlacementMarks.h"

#include "data/DMdb_m.h"
#include "db/DbError.h"
#include "db/ErrorMessages.h"
#include "ui/Guarded.h"
#include "ui/MessageService.h"
#include "ui/Session.h"
#include "work_records/DMdb_jisseki.h"
#include "work_records/PlacementLoad.h"

#include <QTimer>

namespace tamarack::work_records {

PlacementMarks::PlacementMarks(DM_db_jisseki &dm, QObject *parent) : QObject(parent), m_dm(dm)
{
    data::DataSet &records = m_dm.CDS_JISSEKI_GENBA;
    connect(&records, &data::DataSet::rowChanged, this, &PlacementMarks::recheckLater);
    connect(&records, &data::DataSet::rowsInserted, this, &PlacementMarks::recheckLater);
    connect(&records, &data::DataSet::rowsRemoved, this, &PlacementMarks::recheckLater);
    connect(&records, &data::DataSet::rowsReset, this, &PlacementMarks::recheckLater);
    connect(&records, &data::DataSet::fieldChanged, this, &PlacementMarks::recheckLater); // the row being typed
}

void PlacementMarks::load()
{
    // Both are cleared first, so a reload that fails part way keeps nothing from an earlier load.
    m_rules.clear();
    m_certificates.clear();
    try {
        db::Connection &c = ui::Session::current().dm.SQLC_DB;
        for (const placement::SiteRule &rule : placement::loadSiteRules(c))
            if (rule.siteId == m_dm.genbaId())
                m_rules.insert(rule.siteId, rule);
        // Certificates are read only when a rule names this site; with no rule, later edits never
        // schedule a check.
        if (!m_rules.isEmpty())
            m_certificates = placement::loadCertificates(c);
    } catch (const db::DbError &e) {
        // The marks are a help while typing: without them the records still open and save.
        ui::messages().warning(db::failureMessage(e, {}));
    }
    // Runs even after a failed read, so the old notes are dropped and changed is still emitted.
    recheck();
}

void PlacementMarks::recheckLater()
{
    if (m_pending || m_rules.isEmpty())
        return;
    m_pending = true;
    // A zero-delay timer fires after the current event returns, so many field edits give one
    // check; the call runs inside ui::guarded.
    QTimer::singleShot(0, this, [this] { ui::guarded([this] { recheck(); }); });
}

void PlacementMarks::recheck()
{
    // Cleared first, so a change arriving from here on schedules a new pass.
    m_pending = false;
    m_notes.clear();
    data::DataSet &records = m_dm.CDS_JISSEKI_GENBA;
    if (!m_rules.isEmpty() && records.isOpen()) {
        QVector<placement::Duty> duties = placement::dutiesOfRows(records, m_dm.CDS_T_G_S_KUBUN);
        for (placement::Duty &d : duties)
            d.siteId = m_dm.genbaId(); // a row being typed may not carry its site yet
        for (const placement::Shortfall &s : placement::checkPlacement(m_rules, duties, m_certificates)) {
            const QString line = QStringLiteral("配置基準: %1 %2 %3").arg(s.shift, placement::spanText(s), placement::missingText(s));
            // Record ids are row numbers as text; a row named by two shortfalls gets two lines.
            for (const QString &row : s.recordIds)
                m_notes[row.toInt()] << line;
        }
    }
    emit changed();
}

} // namespace tamarack::work_records
