#pragma once

#include "ui/EditorDialog.h"

#include <QUrl>

class QAction;
class QLabel;
class QWidget;

namespace tamarack::data { class DataSet; }

namespace tamarack::masters {

// 隊員登録: one employee with its standing allowances and deductions (and the qualification and
// duty-category rows no window changes), all five saved in one transaction. A change of the
// monthly salary opens the daily-rate calculator, a change of the daily wage the hourly one.
class TF_syain_sub : public ui::EditorDialog {
    Q_OBJECT
public:
    explicit TF_syain_sub(QWidget *parent = nullptr);
    ~TF_syain_sub() override;

    data::DataSet &CDS_SYAIN();
    QString rowKey(); // the employee's key while the editor holds its row
    QLabel *retiredMark() const { return m_retired; }

    QAction *A_APPEND;
    QAction *A_DELETE;
    QAction *A_MAIL;
    QAction *A_MAP;
    QAction *A_NIKKYU_TANKA_CALC;
    QAction *A_JIKYU_TANKA_CALC;

    // What A_MAIL and A_MAP open, from the row as it stands.
    QUrl mailUrl();
    QUrl mapUrl();

protected:
    void openData() override;
    bool commitRow() override;
    void numberCode(const QString &field) override;
    void listKey(QWidget *focused) override;

private:
    enum class Part { None, Allowance, Deduction, Qualification };
    Part focusedPart() const;
    Part actionPart() const; // the grid A_APPEND and A_DELETE act on
    data::DataSet *partDataSet(Part part) const;
    void appendRow();
    void deleteRow();
    void pickLine(Part part);
    void calcDaily();
    void calcHourly();
    void afterWageChange(bool monthly);

    QLabel *m_retired;
};

} // namespace tamarack::masters
