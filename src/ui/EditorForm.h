#pragma once

#include "ui/GridColumn.h"
#include "ui/ImeMode.h"

#include <QString>
#include <QStringList>
#include <QVector>

namespace tamarack::data { class DataSet; }

namespace tamarack::ui {

enum class EditKind {
    Text,
    Number,    // right-aligned, input method off
    Code,      // upper case as typed, with a numbering button (F4)
    Memo,      // several lines; Enter starts a new line
    FixedList, // drop-down of fixed words
    FreeList,  // drop-down that also takes free text
    Check,     // ticked stores checkedValue, cleared uncheckedValue (empty: null)
    Radio,     // one button per stored word of `items`, captions from `captions`
    Flags,     // one check box per caption; stores "1"/"0" per position ("101")
    Date,      // "yyyy/mm/dd", F4 or ▼ opens the calendar, loose input normalised
    Postal,    // postal code, F4 or its button opens the address search
    Time,      // clock time through the mask "99:99:99" (blanks as typed reach the field)
    Picture,   // a photograph in a BLOB field, read from a file or cleared (PictureField)
};

// One control of an editor bound to a field of the editor's row. Declared with designated
// initialisers: {.field = "BUZAI_CD", .label = "コードNo", .kind = EditKind::Code, .width = 80}.
struct EditorField {
    QString field;
    QString label;            // empty for check boxes, radio groups and flags of their own section
    EditKind kind = EditKind::Text;
    ImeMode ime = ImeMode::Indifferent; // numbers, codes, dates and postal codes default to off
    QString hint;
    QString objectName;       // "DBE_NAME"; "DBE_" + field when empty
    QStringList items;        // lists; the stored words of a radio group
    QStringList captions;     // radio buttons and flags; a radio group without them shows its words
    QString checkedValue;     // check boxes
    QString uncheckedValue;   // check boxes; empty stores null
    QString suffix;           // unit shown after the control: "h", "円", "歳", "%"
    int width = 0;            // control width in pixels; 0 fills the row
    bool readOnly = false;    // a derived value: shown, never typed
    bool sameLine = false;    // continues the previous field's line (its label, if any, in between)
    QString calendarTitle;    // dates: the calendar's title where the label does not name the date
};

// A group of fields: framed with its title (" 自社情報 ", "【時間】") unless the title is empty,
// on a tab page unless the tab is empty, in a column of its page (side by side).
struct EditorSection {
    QString title;
    QVector<EditorField> fields;
    QString tab;
    int column = 0;
};

// A grid over a further dataset of the editor (a site's materials), placed like a section.
struct EditorGrid {
    QString name;             // object name: "DBG_G_BUZAI"
    QString title;
    data::DataSet *dataSet = nullptr;
    QVector<GridColumn> columns;
    QString tab;
    int column = 0;
    bool editable = false;    // typed in place (otherwise read-only; edited through a window)
    // Its column layout is kept in "<window name><layoutSuffix>.grd" (none when empty): read when
    // the editor is built, written when it closes or the grid's tab page is left.
    QString layoutSuffix;
    QString fitField;         // without a saved layout, this column is narrowed to fit the grid
};

struct EditorForm {
    QVector<EditorSection> sections;
    QVector<EditorGrid> grids;
};

} // namespace tamarack::ui
