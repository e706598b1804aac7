#pragma once

#include "archive/ui/DocumentEditor.h"

class QCheckBox;
class QLabel;

namespace tamarack::billing {

class DM_db_seikyu;

// 請求書: one invoice the module has opened (or a new one INS_INI filled), with its header,
// its headings per site and their man-day and material lines, the totals and tax the module
// keeps as the user types, aggregation again from work records, and the save of all four in
// one transaction. A failed save keeps every edit.
class TF_seikyu_sub : public archive::DocumentEditor {
    Q_OBJECT
public:
    TF_seikyu_sub(DM_db_seikyu &dm, bool isNew, QWidget *parent = nullptr);

    DM_db_seikyu &dm() { return m_dm; }
    QLabel *P_KUBUN;
    QAction *A_SYUKEI;
    QAction *A_DELETE;
    QAction *A_PRINT;
    QAction *A_INSERT;
    QAction *A_UP_S_MIDASHI;
    QAction *A_DOWN_S_MIDASHI;
    QAction *A_JISSEKI_GENBA;
    QAction *A_CONFIG;
    QAction *A_CUST_INFO;
    QAction *A_GENBA_INFO;
    QAction *A_CALC_TANKA_NUKI;
    QAction *A_KEISAN; // 計算の内訳 of the current man-day or material line
    QAction *A_FIRST;
    QAction *A_PRIOR;
    QAction *A_NEXT;
    QAction *A_LAST;

    // A_PRINT: this invoice as it stands (unsaved edits too) in the preview.
    void print();

    // The aggregation again (A_SYUKEI) with the kinds chosen; nothing is saved until the commit.
    void aggregate(bool ninku, bool buzai);
    // A_DELETE in the grid last focused: a heading goes with its lines, after the question.
    void deleteLine();
    // A_INSERT in the grid last focused: an empty line ahead of the current one.
    void insertLine();
    // A_UP_S_MIDASHI / A_DOWN_S_MIDASHI: the current heading one place up (-1) or down (1).
    void moveHeading(int step);
    // A_JISSEKI_GENBA: the work records of the current heading's site over the invoice period.
    void openWorkRecords();
    // A_CONFIG: the print options of this invoice.
    void printOptions();
    void openCustomer();
    void openSite();
    // A_CALC_TANKA_NUKI: the current material line's price without tax, after the question.
    void convertPrice();
    void explainLine();

protected:
    void openData() override;
    bool rowAccepted() override;
    void beforeSave() override;
    // Issued now: the invoice as it stands is kept.
    void afterSave(const QString &reason) override;
    void lookupsRefreshed() override;
    // F4 in a line grid acts on the current cell: the calendar for a date, the site list for a
    // heading's code, the material list for a material's code, the conversion for its price.
    void listKey(QWidget *focused) override;

private:
    void applyTaxState();
    void buildLineActions();
    void buildHeadingBars();
    void attachCodeEntries();
    void attachPickLists();
    void stepHeading(int to);
    void updateHeadingActions();
    void pickForCell(ui::DataGrid &grid);

    DM_db_seikyu &m_dm;
    bool m_wasProtected = false; // as the database held it before the save
    bool m_wasIssued = false;
};

// 集計するデータの選択: which kinds of lines to aggregate; false when not confirmed.
bool chooseAggregation(QWidget *parent, bool *ninku, bool *buzai);

} // namespace tamarack::billing
