#pragma once

#include "core/Decimal4.h"

#include <QDialog>
#include <optional>

class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;

namespace tamarack::masters {

// What the two wage calculators share: the rounding list CB_HASU (its choice kept as
// JikyuHasu in the settings), the result recomputed on every change, "OK" and "キャンセル".
class WageCalcDialog : public QDialog {
    Q_OBJECT
public:
    QComboBox *CB_HASU;
    QLabel *resultLabel() const { return m_result; }
    QPushButton *okButton() const { return m_ok; }
    // The computed rate; nothing while it cannot be computed.
    std::optional<Decimal4> rate() const { return m_rate; }

    void done(int result) override;

protected:
    WageCalcDialog(const QString &windowName, const QString &caption, QWidget *parent);
    // A number field of the calculator, recomputing on every change.
    QLineEdit *numberField(const QString &name, const QString &hint, const QString &text);
    // Formula over its divisor, then "＝" and the name of the result.
    QWidget *formula(const QString &numerator, const QString &denominator, const QString &resultName);
    void finishLayout(QWidget *body);
    void recompute();
    virtual std::optional<Decimal4> compute() const = 0;
    virtual bool accepts() { return true; }

private:
    QString m_windowName;
    QLabel *m_result;
    QPushButton *m_ok;
    std::optional<Decimal4> m_rate;
};

// 日給換算単価計算: a monthly salary as a daily rate.
class TF_nikkyu_tanka_calc : public WageCalcDialog {
    Q_OBJECT
public:
    TF_nikkyu_tanka_calc(Decimal4 monthlySalary, int companyDaysOff, QWidget *parent = nullptr);
    QLineEdit *E_NISSU;
    QLineEdit *E_KYUJITSU;

protected:
    std::optional<Decimal4> compute() const override;
    bool accepts() override;

private:
    Decimal4 m_monthly;
};

// 時給換算単価計算: a monthly salary ("月給TO時給") or a daily wage ("日給TO時給") as an
// hourly rate, by the employee's pay method.
class TF_jikyu_tanka_calc : public WageCalcDialog {
    Q_OBJECT
public:
    TF_jikyu_tanka_calc(const QString &payMethod, Decimal4 wage, int companyDaysOff,
                        std::optional<Decimal4> hoursPerDay, QWidget *parent = nullptr);
    QLineEdit *E_NISSU;
    QLineEdit *E_KYUJITSU;
    QLineEdit *E_JIKAN1;
    QLineEdit *E_JIKAN2;
    QStackedWidget *pages() const { return m_pages; }
    bool monthlyPage() const { return m_monthly; }
    // The hours per day of the page shown, for SYOTEI_JIKAN_HI.
    std::optional<Decimal4> hoursPerDay() const;

protected:
    std::optional<Decimal4> compute() const override;
    bool accepts() override;

private:
    bool m_monthly;
    Decimal4 m_wage;
    QStackedWidget *m_pages;
};

} // namespace tamarack::masters
