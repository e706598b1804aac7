/*
 * Dialog for the stored label sheet: sheet and label measurements, font size, and whether to print
 * the selected record or all. The constructor builds the widgets and calls load last. load reads
 * through loadLabelSheet and fills the fields only when a sheet came back. ok builds an edited
 * copy from the loaded sheet, checks it with checkLabelSheet, and saves it. Only after a
 * successful save does it record the sheet and m_confirmed and accept. cancel clears m_confirmed
 * and rejects.
 */
#include "Flabel.h"

#include "LabelDiagram.h"

#include "data/MessageSink.h"
#include "db/DbError.h"
#include "db/ErrorMessages.h"
#include "ui/ImeMode.h"
#include "ui/InputConventions.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace tamarack::reports {

namespace {

// A length in millimetres to the four places the sheet keeps, shown without trailing
// zeros: what was stored or typed comes back unrounded ("5.125", not "5.13").
class MeasureBox : public QDoubleSpinBox {
public:
    using QDoubleSpinBox::QDoubleSpinBox;

protected:
    // Formats with decimals() places in the widget's locale, then strips trailing zeros and a bare
    // decimal point. This happens only when a point is present, so "120" is never cut to "12":
    // 5.1250 shows as "5.125", 3.0000 as "3".
    QString textFromValue(double value) const override
    {
        QString text = locale().toString(value, 'f', decimals());
        const QString point = locale().decimalPoint();
        if (text.contains(point)) {
            while (text.endsWith(u'0'))
                text.chop(1);
            if (text.endsWith(point))
                text.chop(point.size());
        }
        return text;
    }
};

// Four decimals match what the sheet stores; range ±999.9999, step 0.1. The IME is closed for
// numeric entry.
QDoubleSpinBox *measure(QWidget *parent, const char *name, const QString &hint)
{
    auto *e = new MeasureBox(parent);
    e->setObjectName(QLatin1String(name));
    e->setDecimals(4);
    e->setRange(-999.9999, 999.9999);
    e->setSingleStep(0.1);
    e->setToolTip(hint);
    e->setAlignment(Qt::AlignRight);
    ui::setImeMode(e, ui::ImeMode::Closed);
    return e;
}

// Whole-number field limited to ±99, also with the IME closed.
QSpinBox *count(QWidget *parent, const char *name, const QString &hint)
{
    auto *e = new QSpinBox(parent);
    e->setObjectName(QLatin1String(name));
    e->setRange(-99, 99);
    e->setToolTip(hint);
    e->setAlignment(Qt::AlignRight);
    ui::setImeMode(e, ui::ImeMode::Closed);
    return e;
}

// The caption goes in column col and the field in col + 1. As the field's buddy, the label's
// mnemonic moves focus to it.
void row(QGridLayout *grid, int r, const QString &caption, QWidget *field, int col = 0)
{
    auto *label = new QLabel(caption, field->parentWidget());
    label->setBuddy(field);
    grid->addWidget(label, r, col);
    grid->addWidget(field, r, col + 1);
}

} // namespace

// Selecting one record is the default range. E_SIZE is display-only; edited() keeps LABEL_SIZE
// from the loaded sheet. The font size combo accepts typed whole numbers from -99 to 999 besides
// its list. load runs last so every widget it fills already exists.
TF_label::TF_label(db::Connection &connection, MessageSink &messages, QWidget *parent)
    : QDialog(parent), m_connection(connection), m_messages(messages)
{
    setObjectName(QStringLiteral("F_label"));
    setWindowTitle(QStringLiteral("ラベル用紙設定"));

    auto *rangeBox = new QGroupBox(QStringLiteral(" 印刷範囲 "), this);
    RB_ONE = new QRadioButton(QStringLiteral("選択している１件(&S)"), rangeBox);
    RB_ONE->setObjectName(QStringLiteral("RB_ONE"));
    RB_ALL = new QRadioButton(QStringLiteral("すべて(&A)"), rangeBox);
    RB_ALL->setObjectName(QStringLiteral("RB_ALL"));
    RB_ONE->setChecked(true);
    auto *rangeLayout = new QHBoxLayout(rangeBox);
    rangeLayout->addWidget(RB_ONE);
    rangeLayout->addWidget(RB_ALL);
    rangeLayout->addStretch();

    auto *paperBox = new QGroupBox(QStringLiteral("【用紙設定】"), this);
    E_SIZE = new QLineEdit(paperBox);
    E_SIZE->setObjectName(QStringLiteral("E_SIZE"));
    E_SIZE->setReadOnly(true);
    E_SIZE->setMaximumWidth(80);
    DBE_COL = count(paperBox, "DBE_COL", QStringLiteral("ラベルの列数を入力します。"));
    DBE_ROW = count(paperBox, "DBE_ROW", QStringLiteral("ラベルの行数を入力します。"));
    DBE_Width = measure(paperBox, "DBE_Width", QStringLiteral("ラベルの幅を入力します。"));
    DBE_Height = measure(paperBox, "DBE_Height", QStringLiteral("ラベルの高さを入力します。"));
    DBE_TopMargin = measure(paperBox, "DBE_TopMargin", QStringLiteral("ラベル用紙の上余白を入力します。"));
    DBE_LeftMargin = measure(paperBox, "DBE_LeftMargin", QStringLiteral("ラベルの左余白を入力します。"));
    DBE_ColumnSpace = measure(paperBox, "DBE_ColumnSpace", QStringLiteral("ラベルとラベルの間の長さを入力します。"));
    auto *paperGrid = new QGridLayout;
    row(paperGrid, 0, QStringLiteral("用紙サイズ"), E_SIZE);
    row(paperGrid, 1, QStringLiteral("ラベル列数"), DBE_COL);
    row(paperGrid, 2, QStringLiteral("ラベル行数"), DBE_ROW);
    row(paperGrid, 3, QStringLiteral("幅"), DBE_Width);
    row(paperGrid, 4, QStringLiteral("高さ"), DBE_Height);
    row(paperGrid, 5, QStringLiteral("上余白"), DBE_TopMargin);
    row(paperGrid, 6, QStringLiteral("左余白"), DBE_LeftMargin);
    row(paperGrid, 7, QStringLiteral("間隔"), DBE_ColumnSpace);
    auto *paperLayout = new QHBoxLayout(paperBox);
    paperLayout->addLayout(paperGrid);
    paperLayout->addWidget(new LabelDiagram(LabelDiagram::Kind::Sheet, paperBox));

    auto *labelBox = new QGroupBox(QStringLiteral("【ラベル設定】"), this);
    DBCB_FONT_SIZE = new QComboBox(labelBox);
    DBCB_FONT_SIZE->setObjectName(QStringLiteral("DBCB_FONT_SIZE"));
    DBCB_FONT_SIZE->setEditable(true);
    DBCB_FONT_SIZE->setValidator(new QIntValidator(-99, 999, DBCB_FONT_SIZE));
    DBCB_FONT_SIZE->addItems({QStringLiteral("6"), QStringLiteral("8"), QStringLiteral("9"), QStringLiteral("10"),
                              QStringLiteral("11"), QStringLiteral("12"), QStringLiteral("14"), QStringLiteral("16"),
                              QStringLiteral("18"), QStringLiteral("20")});
    DBCB_FONT_SIZE->setToolTip(QStringLiteral("フォントサイズを選択します。"));
    ui::setImeMode(DBCB_FONT_SIZE, ui::ImeMode::Closed);
    DBE_writeleft = measure(labelBox, "DBE_writeleft", QStringLiteral("ラベル内の左右余白を入力します。"));
    DBE_writetop = measure(labelBox, "DBE_writetop", QStringLiteral("ラベル内の上下余白を入力します。"));
    auto *labelGrid = new QGridLayout;
    row(labelGrid, 0, QStringLiteral("フォントサイズ"), DBCB_FONT_SIZE);
    row(labelGrid, 1, QStringLiteral("左右余白"), DBE_writeleft);
    row(labelGrid, 2, QStringLiteral("上下余白"), DBE_writetop);
    labelGrid->setRowStretch(3, 1);
    auto *labelLayout = new QHBoxLayout(labelBox);
    labelLayout->addLayout(labelGrid);
    labelLayout->addWidget(new LabelDiagram(LabelDiagram::Kind::Label, labelBox));

    auto *okButton = new QPushButton(QStringLiteral("OK"), this);
    okButton->setObjectName(QStringLiteral("Button1"));
    okButton->setDefault(true);
    auto *cancelButton = new QPushButton(QStringLiteral("キャンセル"), this);
    cancelButton->setObjectName(QStringLiteral("B_CANCEL"));
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(new QLabel(QStringLiteral("単位：mm"), this));
    buttons->addStretch();
    buttons->addWidget(okButton);
    buttons->addWidget(cancelButton);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(rangeBox);
    layout->addWidget(paperBox);
    layout->addWidget(labelBox);
    layout->addLayout(buttons);
    connect(okButton, &QPushButton::clicked, this, &TF_label::ok);
    connect(cancelButton, &QPushButton::clicked, this, &TF_label::cancel);
    ui::installInputConventions(this);
    load();
}

// A database error is reported through m_messages. The fields are filled only when m_hasSheet is
// set, so without a sheet they keep their widget defaults. Stored decimals go in as doubles and
// show through MeasureBox's trimmed text.
void TF_label::load()
{
    try {
        const auto sheet = loadLabelSheet(m_connection);
        m_hasSheet = sheet.has_value();
        if (sheet)
            m_sheet = *sheet;
    } catch (const db::DbError &e) {
        m_messages.error(db::failureMessage(e, {}));
    }
    if (!m_hasSheet)
        return;
    E_SIZE->setText(m_sheet.LABEL_SIZE);
    DBE_COL->setValue(m_sheet.LABEL_COL);
    DBE_ROW->setValue(m_sheet.LABEL_ROW);
    DBE_Width->setValue(m_sheet.LABEL_WIDTH.toDouble());
    DBE_Height->setValue(m_sheet.LABEL_HEIGHT.toDouble());
    DBE_TopMargin->setValue(m_sheet.TOP_MARGIN.toDouble());
    DBE_LeftMargin->setValue(m_sheet.LEFT_MARGIN.toDouble());
    DBE_ColumnSpace->setValue(m_sheet.MIDDLE_MARGIN.toDouble());
    DBE_writeleft->setValue(m_sheet.WRITE_LEFT.toDouble());
    DBE_writetop->setValue(m_sheet.WRITE_TOP.toDouble());
    DBCB_FONT_SIZE->setCurrentText(QString::number(m_sheet.FONT_SIZE));
}

// Forces the all-records range and disables the single-record choice.
void TF_label::setAllOnly()
{
    RB_ALL->setChecked(true);
    RB_ONE->setEnabled(false);
}

// All only when RB_ALL is checked; anything else means the current record.
LabelRange TF_label::range() const
{
    return RB_ALL->isChecked() ? LabelRange::All : LabelRange::Current;
}

// Starts from the loaded sheet so values without a widget keep what was stored. Font size text is
// trimmed and read with toInt, which gives 0 for text that is not a number.
LabelSheet TF_label::edited() const
{
    LabelSheet s = m_sheet;
    s.LABEL_COL = DBE_COL->value();
    s.LABEL_ROW = DBE_ROW->value();
    s.LABEL_WIDTH = Decimal4::fromDouble(DBE_Width->value());
    s.LABEL_HEIGHT = Decimal4::fromDouble(DBE_Height->value());
    s.TOP_MARGIN = Decimal4::fromDouble(DBE_TopMargin->value());
    s.LEFT_MARGIN = Decimal4::fromDouble(DBE_LeftMargin->value());
    s.MIDDLE_MARGIN = Decimal4::fromDouble(DBE_ColumnSpace->value());
    s.WRITE_LEFT = Decimal4::fromDouble(DBE_writeleft->value());
    s.WRITE_TOP = Decimal4::fromDouble(DBE_writetop->value());
    s.FONT_SIZE = DBCB_FONT_SIZE->currentText().trimmed().toInt();
    return s;
}

// Maps the field a check problem names to the widget to focus; values outside the enum give
// nullptr, so nothing is focused.
QWidget *TF_label::fieldWidget(LabelField field) const
{
    switch (field) {
    case LabelField::Size: return E_SIZE;
    case LabelField::Columns: return DBE_COL;
    case LabelField::Rows: return DBE_ROW;
    case LabelField::Width: return DBE_LeftMargin;
    case LabelField::Height: return DBE_TopMargin;
    case LabelField::WriteLeft: return DBE_writeleft;
    case LabelField::WriteTop: return DBE_writetop;
    case LabelField::FontSize: return DBCB_FONT_SIZE;
    }
    return nullptr;
}

// Without a loaded sheet, OK only warns. A failed check or save leaves the dialog open and m_sheet
// unchanged. Updating m_sheet and m_confirmed after the save keeps them matching what was stored.
void TF_label::ok()
{
    if (!m_hasSheet) {
        m_messages.warning(QStringLiteral("ラベル用紙が登録されていません。"));
        return;
    }
    const LabelSheet s = edited();
    if (const auto problem = checkLabelSheet(s)) {
        m_messages.warning(problem->message);
        if (QWidget *w = fieldWidget(problem->field))
            w->setFocus();
        return;
    }
    try {
        saveLabelSheet(m_connection, s);
    } catch (const db::DbError &e) {
        m_messages.error(db::failureMessage(e, {}));
        return;
    }
    m_sheet = s;
    m_confirmed = true;
    accept();
}

// Clears m_confirmed so callers see the dialog as not confirmed.
void TF_label::cancel()
{
    m_confirmed = false;
    reject();
}

} // namespace tamarack::reports
