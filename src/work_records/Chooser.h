#pragma once

#include <QString>
#include <optional>

namespace tamarack::work_records {

// "Choose one from the list": how the work-record module asks the user to pick a
// master row when a typed code matches none exactly. Each call shows its list
// modally, starting from `searchText` (already upper-cased), and returns the chosen
// key, or nothing when the list was closed without a choice. The windows implement
// it with their pickers; the command line and tests with scripted answers.
class Chooser {
public:
    virtual ~Chooser() = default;

    virtual std::optional<QString> chooseSyain(const QString &searchText) = 0;                          // 隊員リスト
    virtual std::optional<QString> chooseGSKubun(const QString &genbaId, const QString &searchText) = 0; // 請求区分リスト
    virtual std::optional<QString> chooseGKKubun(const QString &genbaId, const QString &searchText) = 0; // 給与区分リスト
    virtual std::optional<QString> chooseTeate(const QString &searchText) = 0; // 手当リスト, per-day allowances only
    virtual std::optional<QString> chooseBuzai(const QString &searchText) = 0; // 資機材リスト
};

// Never chooses: for callers without a user (batch runs).
class NoChoice : public Chooser {
public:
    std::optional<QString> chooseSyain(const QString &) override { return std::nullopt; }
    std::optional<QString> chooseGSKubun(const QString &, const QString &) override { return std::nullopt; }
    std::optional<QString> chooseGKKubun(const QString &, const QString &) override { return std::nullopt; }
    std::optional<QString> chooseTeate(const QString &) override { return std::nullopt; }
    std::optional<QString> chooseBuzai(const QString &) override { return std::nullopt; }
};

} // namespace tamarack::work_records
