#pragma once

#include "ui/FormDialog.h"

class QAction;

namespace tamarack::payroll {

class DM_db_kyuyo;

// One line of the open pay statement with its day allowances. The line stays in edit
// mode while shown and every change recalculates it through the module; its amounts
// are shown, never typed. The allowance grid shows this line's day allowances only;
// each post or delete there refreshes the line's allowance columns. Stepping to the
// previous or next line and closing post the allowance and the line first: a refused
// post keeps the dialog where it is.
class TF_kyuyo_sub_edit : public ui::FormDialog {
    Q_OBJECT
public:
    TF_kyuyo_sub_edit(DM_db_kyuyo &dm, QWidget *parent = nullptr);

    QAction *A_INSERT; // 追加
    QAction *A_DELETE; // 削除
    QAction *A_PRI;    // 前へ
    QAction *A_NEXT;   // 次へ
    QAction *A_LIST;   // F4 on the focused field
    QAction *A_KEISAN; // 計算の内訳 of the line

    // Shows the current line (there must be one) and runs modally.
    int run();
    void done(int result) override;

private:
    void addAllowance();
    void deleteAllowance();
    void pickAllowance();
    void step(int delta);
    void pickSite();
    void listKey();
    bool postPending();
    void updateStepActions();
    void explainLine();

    DM_db_kyuyo &m_dm;
};

} // namespace tamarack::payroll
