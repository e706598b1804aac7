#pragma once

#include "SamplePlan.h"
#include "SampleTables.h"

#include <vector>

// The example company's twenty sites as the office set them up.
namespace tamarack::work_records::sample {

using Overrides = std::vector<std::pair<const char *, Value>>;

struct CategoryCopy {
    const char *code;
    Overrides overrides;
};

struct Standing {
    const char *code;
    const char *quantity;
    const char *price;
    const char *cost;
};

struct SiteAllowance {
    const char *code;
    const char *who; // "全員" or "該当する隊員"
    const char *amount;
};

struct Site {
    const char *cd, *name, *kana, *work, *customer, *duty, *town;
    QTime start, end;
    const char *days;
    int needed;
    bool qualified;
    std::vector<CategoryCopy> billing;
    std::vector<CategoryCopy> pay;
    std::vector<Standing> materials;
    std::vector<Standing> monthlyMaterials;
    std::vector<SiteAllowance> allowances;
    SitePlan plan;
};

// Every site of the company, in code order.
QVector<Site> siteTable();

} // namespace tamarack::work_records::sample
