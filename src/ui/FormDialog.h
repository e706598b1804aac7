#pragma once

#include "ui/FormPanel.h"

#include <QDialog>

class QAction;
class QToolBar;

namespace tamarack::data { class DataSet; }

namespace tamarack::ui {

// A settings dialog over the row an editor holds ("請求書初期設定"): a tool bar with
// "閉じる" and the declared form. Every control writes into the row; closing stores what is
// still being typed and posts the row, which the editor then saves or cancels with the rest.
class FormDialog : public QDialog {
    Q_OBJECT
public:
    FormDialog(const QString &windowName, const QString &caption, data::DataSet &row, const EditorForm &form,
               QWidget *parent = nullptr);

    FormPanel *form() const { return m_panel; }
    QAction *A_CLOSE;
    // A further button of the tool bar, before "閉じる".
    void addToolAction(QAction *action);

    // Loads the controls from the row and runs modally.
    int run();
    void done(int result) override;

private:
    QString m_windowName;
    data::DataSet &m_row;
    FormPanel *m_panel;
    QToolBar *m_tools;
};

} // namespace tamarack::ui
