#pragma once

#include "work_records/Chooser.h"

#include <functional>

class QWidget;

namespace tamarack::work_records {

// The lists the work-record module opens when a typed code names no row exactly: the
// site's category lists, the per-day allowance list and the material list, each taking
// the first row of the list filtered by the text without showing it when that row has
// the typed code. The guard list comes through `pickSyain` (the employee picker; tests
// may replace it).
class WindowChooser : public Chooser {
public:
    explicit WindowChooser(QWidget *parent) : m_parent(parent) {}

    // The guard list (隊員リスト) filled for a text: the chosen key, or nothing.
    static std::function<std::optional<QString>(QWidget *parent, const QString &searchText)> pickSyain;

    std::optional<QString> chooseSyain(const QString &searchText) override;
    std::optional<QString> chooseGSKubun(const QString &genbaId, const QString &searchText) override;
    std::optional<QString> chooseGKKubun(const QString &genbaId, const QString &searchText) override;
    std::optional<QString> chooseTeate(const QString &searchText) override;
    std::optional<QString> chooseBuzai(const QString &searchText) override;

private:
    QWidget *m_parent;
};

} // namespace tamarack::work_records
