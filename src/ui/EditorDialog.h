#pragma once

#include "ui/ImeMode.h"

#include <QDialog>
#include <QStringList>
#include <QVector>

class QAction;
class QGridLayout;
class QPushButton;

namespace tamarack::data { class DataSet; }

namespace tamarack::ui {

class FieldBinder;

enum class EditKind {
    Text,
    Number,    // right-aligned, input method off
    Code,      // upper case as typed, with a numbering button (F4)
    Memo,      // several lines; Enter starts a new line
    FixedList, // drop-down of fixed words
    FreeList,  // drop-down that also takes free text
    Check,     // ticked stores checkedValue, cleared null
    Date,      // "yyyy/mm/dd", F4 opens the calendar
    Postal,    // postal code, F4 or its button opens the address search
};

// One labelled control of an editor, bound to a field of the row.
struct EditorField {
    QString field;
    QString label;
    EditKind kind = EditKind::Text;
    ImeMode ime = ImeMode::Indifferent;
    QString hint;
    QString objectName;   // "DBE_NAME"; "DBE_" + field when empty
    QStringList items;    // lists
    QString checkedValue; // check boxes
    int width = 0;        // control width in pixels; 0 fills the row
};

// The modal editor of one row. The caller sets the key (empty for a new row), the code the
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
    FieldBinder *binder() const { return m_binder; }

    QAction *A_COMMIT;
    QAction *A_CANCEL;
    QAction *A_LIST;

    void commit();     // A_COMMIT
    void cancelEdit(); // A_CANCEL
    void reject() override;
    void done(int result) override;

protected:
    // Builds the labelled controls and binds them to the row; call once from the constructor.
    void buildForm(data::DataSet &row, const QVector<EditorField> &fields);
    data::DataSet &row() const { return *m_row; }
    void focusField(const QString &field);

    virtual void openData() = 0;   // load or append the row
    virtual bool commitRow() = 0;  // validate and save; false keeps the editor open
    virtual void numberCode(const QString &field) { Q_UNUSED(field); }
    virtual void listKey(QWidget *focused); // F4

private:
    bool cancelCheck();
    QWidget *makeControl(const EditorField &f);

    QString m_windowName;
    QString m_key;
    QString m_openingCode;
    bool m_insert = false;
    bool m_saved = false;
    bool m_editing = false;
    data::DataSet *m_row = nullptr;
    FieldBinder *m_binder = nullptr;
    QVector<EditorField> m_fields;
    QGridLayout *m_form;
    QPushButton *m_commitButton;
    QString m_firstField;
};

} // namespace tamarack::ui
