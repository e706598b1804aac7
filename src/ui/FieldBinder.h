#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVector>
#include <functional>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QPlainTextEdit;
class QWidget;

namespace tamarack::data { class DataSet; }

namespace tamarack::ui {

// Binds controls to fields of a dataset's current row through the fields' edit text
// (get-text) and typed text (set-text), so that code shown for a key, refusals and change
// handlers work the same for every control. A control writes its field when it loses the
// focus (lists and check boxes when changed); the dataset writes the controls whenever the
// row, the state or a bound field changes. A refused text is reported through the message
// service and the focus goes back to the control, which keeps what was typed.
class FieldBinder : public QObject {
    Q_OBJECT
public:
    explicit FieldBinder(data::DataSet &dataSet, QObject *parent = nullptr);

    void bind(QLineEdit *edit, const QString &field);
    void bind(QPlainTextEdit *memo, const QString &field);
    // A fixed list shows and stores its item text (an empty item stores null); an editable
    // list takes free text.
    void bind(QComboBox *combo, const QString &field);
    // Ticked stores checkedValue, cleared uncheckedValue (empty: null). Only the checked
    // value ticks the box: "True" for "True"/"False", "1" for "1"/null.
    void bind(QCheckBox *box, const QString &field, const QString &checkedValue,
              const QString &uncheckedValue = QString());
    // A radio group: the button at the index of the stored word is checked (none for any
    // other word); a click stores the button's word at once.
    void bind(QButtonGroup *group, const QString &field, const QStringList &words);
    // Check boxes over one text of "1"/"0" per position ("101"); a position the text does
    // not reach reads as not ticked.
    void bind(const QVector<QCheckBox *> &boxes, const QString &field);
    void bind(QDateEdit *edit, const QString &field);

    // Every control from the current row.
    void load();
    // Writes every control whose text differs from its field; false when one was refused.
    bool storeAll();

    // Writes one control's text now (a date picked from the calendar).
    void storeControl(QWidget *control);

    QWidget *controlOf(const QString &field) const;
    QString fieldOf(const QWidget *control) const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Binding {
        QPointer<QWidget> control;
        QString field;
        std::function<QString()> read;
        std::function<void(const QString &)> show;
        QVector<QPointer<QWidget>> also; // the other buttons of a radio group or flags
    };
    void add(QWidget *control, const QString &field, std::function<QString()> read,
             std::function<void(const QString &)> show, bool storeOnFocusOut);
    bool store(const Binding &b);
    void loadOne(const Binding &b);
    void startEditing(const QString &field);

    QPointer<data::DataSet> m_ds; // a form may outlive its row while it is torn down
    QVector<Binding> m_bindings;
    QString m_storing; // the field being written from its control
};

} // namespace tamarack::ui
