#pragma once

#include "work_records/JissekiGenbaList.h"

#include <QDialog>
#include <functional>
#include <optional>

class QCheckBox;
class QComboBox;
class QLineEdit;

namespace tamarack::work_records {

// "<業務>抽出条件": the conditions of the site list. It lives as long as the list and keeps
// its conditions between searches; "抽出実行(&E)" closes it as executed.
class TF_jisseki_genba_sql : public QDialog {
    Q_OBJECT
public:
    explicit TF_jisseki_genba_sql(QWidget *parent = nullptr);

    // Customer and site pickers for a typed code: the chosen code, or nothing (tests may replace them).
    static std::function<std::optional<QString>(QWidget *parent, const QString &code)> pickCustomerCode;
    static std::function<std::optional<QString>(QWidget *parent, const QString &code)> pickSiteCode;

    int run(); // executed: QDialog::Accepted
    SiteListConditions conditions() const;
    bool showOnStart() const;

    QCheckBox *CheckBox2; // 契約先
    QCheckBox *CheckBox4; // 業務区分
    QCheckBox *CheckBox5; // 業務
    QCheckBox *CheckBox6; // 締め日
    QComboBox *CB2;
    QComboBox *CB4;
    QComboBox *CB5;
    QComboBox *CB6;
    QComboBox *CB_G_KUBUN;
    QLineEdit *E_CUST_CD;
    QLineEdit *E_CUST_NAME;
    QLineEdit *E_GENBA_CD;
    QLineEdit *E_GENBA_NAME;
    QCheckBox *CB_KIDO;

private:
    void execute();
    void pick(QLineEdit *code, bool customer);
};

} // namespace tamarack::work_records
