#pragma once

#include "reports/AddressLabels.h"
#include "reports/LabelSheet.h"

#include <QDialog>

class QComboBox;
class QDoubleSpinBox;
class QLineEdit;
class QRadioButton;
class QSpinBox;

namespace tamarack { class MessageSink; }
namespace tamarack::db { class Connection; }

namespace tamarack::reports {

// "ラベル用紙設定": the measurements of the label sheet (the first row of T_LABEL) and
// which rows to print. OK checks the sheet (a warning keeps the dialog open, nothing
// written) and writes it back; cancel writes nothing.
class TF_label : public QDialog {
    Q_OBJECT
public:
    TF_label(db::Connection &connection, MessageSink &messages, QWidget *parent = nullptr);

    // Invoice and pay-statement labels print every chosen row: "すべて" with the one-row choice off.
    void setAllOnly();

    bool confirmed() const { return m_confirmed; }
    LabelRange range() const;
    const LabelSheet &sheet() const { return m_sheet; }

    QRadioButton *RB_ONE;
    QRadioButton *RB_ALL;
    QLineEdit *E_SIZE;
    QSpinBox *DBE_COL;
    QDoubleSpinBox *DBE_Width;
    QDoubleSpinBox *DBE_TopMargin;
    QDoubleSpinBox *DBE_Height;
    QSpinBox *DBE_ROW;
    QDoubleSpinBox *DBE_LeftMargin;
    QDoubleSpinBox *DBE_ColumnSpace;
    QComboBox *DBCB_FONT_SIZE;
    QDoubleSpinBox *DBE_writeleft;
    QDoubleSpinBox *DBE_writetop;

public slots:
    void ok();
    void cancel();

private:
    void load();
    LabelSheet edited() const;
    QWidget *fieldWidget(LabelField field) const;

    db::Connection &m_connection;
    MessageSink &m_messages;
    LabelSheet m_sheet;
    bool m_hasSheet = false;
    bool m_confirmed = false;
};

} // namespace tamarack::reports
