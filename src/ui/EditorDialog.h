#pragma once

#include "ui/FormPanel.h"

#include <QDialog>
#include <QStringList>
#include <QVector>

class QAction;
class QGridLayout;
class QPushButton;
class QTabWidget;
class QToolBar;
class QVBoxLayout;

namespace tamarack::data { class DataSet; }

namespace tamarack::ui {

class DataGrid;
class FieldBinder;

// The modal editor of one row, laid out from a declaration (EditorForm: sections in columns
// and tabs, grids over further datasets). The caller sets the key (empty for a new row), the code the
// row has on opening (duplicate checks leave it out) and the insert flag, runs it and reads
// saved(). "登録 ［F11］" stores the controls, validates and saves (commitRow); "中止 ［F12］"
// asks before discarding edits; closing otherwise while editing asks "内容を保存しますか？".
// F4 acts on the focused field: numbering for a code, the calendar for a date, the address
// search for a postal code.
class EditorDialog : public QDialog {
    Q_OBJECT
public:
    EditorDialog(const QString &windowName, const QString &caption, QWidget *parent = nullptr);
    ~EditorDialog() override;

    void setKey(const QString &key) { m_key = key; }
    void setOpeningCode(const QString &code) { m_openingCode = code; }
    // Without an opening code, the code the row has when opened is taken from this field.
    void setCodeField(const QString &field) { m_codeField = field; }
    void setInsertMode(bool on) { m_insert = on; }
    const QString &key() const { return m_key; }
    const QString &openingCode() const { return m_openingCode; }
    bool insertMode() const { return m_insert; }
    bool saved() const { return m_saved; }
    bool editing() const { return m_editing; }

    // Opens the row, puts the focus on the first field and runs the editor modally.
    int run();
    // Whether an editor of that window name is open (pickers refuse a second one).
    static bool isOpen(const QString &windowName);

    QWidget *control(const QString &field) const;
    FieldBinder *binder() const;
    DataGrid *grid(const QString &name) const;
    QTabWidget *tabs() const;
    FormPanel *form() const { return m_panel; }
    // Further datasets saved with the row: a cancel asks when any of them holds edits and
    // discards them all.
    void setDependentDataSets(const QVector<data::DataSet *> &dataSets) { m_dependents = dataSets; }

    QAction *A_COMMIT;
    QAction *A_CANCEL;
    QAction *A_LIST;

    void commit();     // A_COMMIT
    void cancelEdit(); // A_CANCEL
    void reject() override;
    void done(int result) override;

protected:
    // Builds the declared form and binds its fields to the row; call once from the constructor.
    void buildForm(data::DataSet &row, const EditorForm &form);
    void buildForm(data::DataSet &row, const QVector<EditorField> &fields) { buildForm(row, EditorForm{{{{}, fields}}, {}}); }
    data::DataSet &row() const { return *m_row; }
    // The row and its further datasets, the row first.
    QVector<data::DataSet *> allDataSets() const;
    // A button of the editor's tool bar above the form ("請求書初期設定").
    void addToolAction(QAction *action);
    void focusField(const QString &field);
    // Before a save: posts what is being edited in the further datasets and checks that the
    // row's text can be stored. A refusal is shown (on its field) and false returned.
    bool readyToSave();
    // Posts the rows being edited in the further datasets. A refused row stays in edit mode:
    // its refusal is shown and its grid brought forward with the focus; false then.
    bool postDependents();
    // A failed save of the row and its further datasets: the error the save named (a text the
    // database cannot hold, a database error), the conflict message for a conflict.
    static void showSaveFailure(const QString &error);
    // A_PAGE_LEFT / A_PAGE_RIGHT ("左のページへ", "右のページへ", Shift+← / Shift+→): the previous
    // or next tab page. Text being typed keeps its own Shift+arrow selection.
    void addPageKeys();
    // A tab page was shown after the further datasets' rows were posted (run guarded).
    virtual void pageShown(int page) { Q_UNUSED(page); }

    virtual void openData() = 0;   // load or append the row
    virtual bool commitRow() = 0;  // validate and save; false keeps the editor open
    virtual void numberCode(const QString &field) { Q_UNUSED(field); }
    virtual void listKey(QWidget *focused); // F4

private:
    bool cancelCheck();
    void pageChanged(int page);
    bool anyEdits() const;
    void keepGridLayouts(const EditorForm &form);
    void saveGridLayouts(const QWidget *page) const;

    struct KeptLayout {
        DataGrid *grid;
        QString fileName; // window name + suffix
        QWidget *page;    // its tab page; null when not on one
    };
    QVector<KeptLayout> m_layouts;
    QWidget *m_page = nullptr; // the tab page shown last
    bool m_returningToRefusal = false;

    QString m_windowName;
    QString m_key;
    QString m_openingCode;
    QString m_codeField;
    bool m_insert = false;
    bool m_saved = false;
    bool m_editing = false;
    data::DataSet *m_row = nullptr;
    FormPanel *m_panel = nullptr;
    QVector<data::DataSet *> m_dependents;
    QVBoxLayout *m_form;
    QPushButton *m_commitButton;
    QToolBar *m_tools;
};

} // namespace tamarack::ui
