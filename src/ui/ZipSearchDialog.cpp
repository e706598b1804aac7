/*
 * TF_zip builds a search form and a read-only grid over m_zip. run loads the saved grid layout
 * once, clears the conditions and runs the dialog modally. search turns the filled fields into a
 * LIKE query, fills m_zip through openResult and then does one of three things: takes a single hit
 * at once, reports no hit or an empty dictionary, or shows the count. choose keeps the current
 * row's ZIPCODE and accepts. done saves the layout and placement however the dialog closes.
 * runAddressSearch wraps all of this for editors.
 */
#include "ui/ZipSearchDialog.h"

#include "data/DMdb_m.h"
#include "data/Provider.h"
#include "db/DbError.h"
#include "db/ErrorMessages.h"
#include "ui/DataGrid.h"
#include "ui/InputConventions.h"
#include "ui/LabelPanel.h"
#include "ui/Session.h"
#include "ui/WaitCursor.h"
#include "ui/WindowState.h"
#include "ui/ZipDictionaryOffer.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QThread>
#include <QVBoxLayout>

namespace tamarack::ui {

namespace {

// One name serves as the object name, the geometry key and the grid layout file name, so every
// save and its restore read the same entries.
const QString kWindowName = QStringLiteral("F_zip");

const QStringList &prefectures()
{
    // Split on single spaces into the prefecture names; the blank entry is added to the combo
    // separately.
    static const QStringList names = QStringLiteral(
        "北海道 青森県 岩手県 宮城県 秋田県 山形県 福島県 茨城県 栃木県 群馬県 埼玉県 千葉県 東京都 神奈川県 "
        "新潟県 富山県 石川県 福井県 山梨県 長野県 岐阜県 静岡県 愛知県 三重県 滋賀県 京都府 大阪府 兵庫県 "
        "奈良県 和歌山県 鳥取県 島根県 岡山県 広島県 山口県 徳島県 香川県 愛媛県 高知県 福岡県 佐賀県 長崎県 "
        "熊本県 大分県 宮崎県 鹿児島県 沖縄県").split(u' ');
    return names;
}

} // namespace

TF_zip::TF_zip(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(kWindowName);
    setWindowTitle(QStringLiteral("住所検索"));

    E_ZIP = new QLineEdit(this);
    E_ZIP->setObjectName(QStringLiteral("E_ZIP"));
    E_ZIP->setToolTip(QStringLiteral("検索する郵便番号を ***-**** の形式で入力します。"));
    // Eight characters hold a code written as ***-****.
    E_ZIP->setMaxLength(8);
    setImeMode(E_ZIP, ImeMode::Closed);
    CB_KEN = new QComboBox(this);
    CB_KEN->setObjectName(QStringLiteral("CB_KEN"));
    CB_KEN->setEditable(true);
    // The blank first item lets the prefecture be set back to no condition.
    CB_KEN->addItem(QString());
    CB_KEN->addItems(prefectures());
    CB_KEN->setToolTip(QStringLiteral("検索する都道府県を入力します。"));
    setImeMode(CB_KEN, ImeMode::Open);
    CB_SITYOSON = new QComboBox(this);
    CB_SITYOSON->setObjectName(QStringLiteral("CB_SITYOSON"));
    CB_SITYOSON->setEditable(true);
    CB_SITYOSON->setToolTip(QStringLiteral("検索する市区町村を入力します。"));
    setImeMode(CB_SITYOSON, ImeMode::Open);
    E_AZA = new QLineEdit(this);
    E_AZA->setObjectName(QStringLiteral("E_AZA"));
    E_AZA->setToolTip(QStringLiteral("検索する町域を入力します。"));
    setImeMode(E_AZA, ImeMode::Open);

    auto *find = new QPushButton(QStringLiteral("検索(&E)"), this);
    find->setObjectName(QStringLiteral("B_SEARCH"));
    find->setToolTip(QStringLiteral("住所を検索します。"));
    // With auto-default off, pressing Enter in the fields does not trigger these buttons.
    find->setAutoDefault(false);
    auto *clear = new QPushButton(QStringLiteral("条件クリア(&C)"), this);
    clear->setObjectName(QStringLiteral("B_CLEAR"));
    clear->setToolTip(QStringLiteral("検索条件をクリアします。"));
    clear->setAutoDefault(false);
    connect(find, &QPushButton::clicked, this, &TF_zip::search);
    connect(clear, &QPushButton::clicked, this, &TF_zip::clearConditions);
    // The city list is rebuilt when editing of the prefecture text finishes, not at every
    // keystroke.
    connect(CB_KEN->lineEdit(), &QLineEdit::editingFinished, this, &TF_zip::fillCities);

    auto *form = new QGridLayout;
    form->addWidget(labelPanel(QStringLiteral("〒"), this, Qt::AlignCenter), 0, 0);
    form->addWidget(E_ZIP, 0, 1);
    form->addWidget(labelPanel(QStringLiteral("都道府県"), this), 1, 0);
    form->addWidget(CB_KEN, 1, 1);
    form->addWidget(labelPanel(QStringLiteral("市区町村"), this), 2, 0);
    form->addWidget(CB_SITYOSON, 2, 1);
    form->addWidget(labelPanel(QStringLiteral("町域"), this), 3, 0);
    form->addWidget(E_AZA, 3, 1);
    auto *buttons = new QVBoxLayout;
    buttons->addWidget(find);
    buttons->addWidget(clear);
    buttons->addStretch();
    auto *top = new QHBoxLayout;
    top->addLayout(form, 1);
    top->addLayout(buttons);

    m_zip.setFieldDefs({data::FieldDef::text(QStringLiteral("ZIPCODE"), 8),
                        data::FieldDef::text(QStringLiteral("TODOUHUKEN"), 8),
                        data::FieldDef::text(QStringLiteral("SIKUTYOUSON"), 20),
                        data::FieldDef::text(QStringLiteral("TYOUIKI"), 40)});
    m_zip.setReadOnly(true);
    m_grid = new DataGrid(this);
    m_grid->setObjectName(QStringLiteral("RxDBGrid1"));
    m_grid->setToolTip(QStringLiteral("行ダブルクリックで書き込みます。"));
    m_grid->setDataSet(&m_zip, {
        {QStringLiteral("ZIPCODE"), QStringLiteral("〒"), 72},
        {QStringLiteral("TODOUHUKEN"), QStringLiteral("都道府県"), 72},
        {QStringLiteral("SIKUTYOUSON"), QStringLiteral("市区町村"), 120},
        {QStringLiteral("TYOUIKI"), QStringLiteral("町域"), 260},
    });
    connect(m_grid, &DataGrid::rowActivated, this, &TF_zip::choose);
    // Sorting applies only to an open result; clicking a title with no result does nothing.
    connect(m_grid, &DataGrid::titleClicked, this, [this](const QString &field) {
        if (m_zip.isOpen())
            m_zip.setSortFields({field});
    });

    auto *status = new QStatusBar(this);
    status->setSizeGripEnabled(true);
    m_count = new QLabel(QStringLiteral("0件"), this);
    m_count->setObjectName(QStringLiteral("L_COUNT"));
    m_count->setMinimumWidth(80);
    status->addWidget(m_count);
    status->addWidget(new QLabel(QStringLiteral("行ダブルクリックで書込み"), this));

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(m_grid, 1);
    layout->addWidget(status);
    layout->setContentsMargins(6, 6, 6, 0);


    const QSize designed(600, 440);
    // The geometry is restored first; the width is then pinned to the designed 600, so only the
    // saved height and position survive.
    restoreWindowGeometry(this, kWindowName, designed);
    // Resizable in height only.
    setMinimumWidth(designed.width());
    setMaximumWidth(designed.width());
    resize(designed.width(), height());
    installInputConventions(this);
}

TF_zip::~TF_zip() = default;

int TF_zip::run()
{
    // The layout file is read on the first run of this instance only. m_layoutLoaded then tells
    // showEvent whether to fit the town-area column.
    if (!m_layoutRestored) {
        m_layoutRestored = true;
        m_layoutLoaded = m_grid->loadLayout(gridLayoutPath(kWindowName));
    }
    // clearConditions also closes m_zip, so the previous result is not shown.
    clearConditions();
    return execModal(*this);
}

void TF_zip::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Fitting needs the grid at its final width, known once the window shows.
    if (!m_fitted && !m_layoutLoaded)
        m_grid->GRID_COLWIDTH_CONTROL(QStringLiteral("TYOUIKI"), 1);
    // Set on every show, so the column fit happens at most once per instance, and never after a
    // saved layout has loaded.
    m_fitted = true;
}

void TF_zip::clearConditions()
{
    // Closing the data set empties the grid, and the count goes back to 0件.
    m_zip.close();
    m_count->setText(QStringLiteral("0件"));
    E_ZIP->clear();
    CB_KEN->setEditText(QString());
    CB_SITYOSON->setEditText(QString());
    E_AZA->clear();
    E_ZIP->setFocus();
}

void TF_zip::fillCities()
{
    const QString ken = CB_KEN->currentText().trimmed();
    // The typed city is kept and put back, because clear() also empties the edit text.
    const QString typed = CB_SITYOSON->currentText();
    CB_SITYOSON->clear();
    CB_SITYOSON->addItem(QString());
    // With no prefecture the list holds only the blank item.
    if (!ken.isEmpty()) {
        try {
            data::DataSet cities(QStringLiteral("CDS_CITIES"));
            data::fillDataSet(Session::current().dm.SQLC_ZIP, cities,
                              QStringLiteral("SELECT DISTINCT SIKUTYOUSON FROM T_ZIP WHERE TODOUHUKEN = :KEN ORDER BY 1"),
                              {{QStringLiteral("KEN"), Value(ken)}});
            // Distinct city names of that prefecture, in the order of the first column.
            for (cities.first(); !cities.eof(); cities.next())
                CB_SITYOSON->addItem(cities.field(u"SIKUTYOUSON").asText());
        } catch (const db::DbError &) {
            // The list is only a help for typing; the search itself reports failures.
        }
    }
    CB_SITYOSON->setEditText(typed);
}

void TF_zip::search()
{
    const QString zip = E_ZIP->text();
    const QString ken = CB_KEN->currentText();
    const QString city = CB_SITYOSON->currentText();
    const QString aza = E_AZA->text();
    // One filled field is enough for a search; with all four empty there is no query.
    if (zip.isEmpty() && ken.isEmpty() && city.isEmpty() && aza.isEmpty()) {
        messages().information(QStringLiteral("検索条件を指定してください"));
        return;
    }
    QString sql = QStringLiteral("SELECT * FROM T_ZIP ");
    std::vector<std::pair<QString, Value>> params;
    // Each filled field adds one condition bound to a parameter named after its column: WHERE for
    // the first, AND for the rest. Example: zip "100" and town area "丸" give WHERE ZIPCODE LIKE
    // :ZIPCODE AND TYOUIKI LIKE :TYOUIKI, with "%100%" and "%丸%".
    auto condition = [&](const QString &value, const QString &column) {
        if (value.isEmpty())
            return;
        sql += (params.empty() ? QStringLiteral("WHERE ") : QStringLiteral("AND "))
            + QStringLiteral("%1 LIKE :%1 ").arg(column);
        params.emplace_back(column, Value(u'%' + value + u'%'));
    };
    condition(zip, QStringLiteral("ZIPCODE"));
    condition(ken, QStringLiteral("TODOUHUKEN"));
    condition(city, QStringLiteral("SIKUTYOUSON"));
    condition(aza, QStringLiteral("TYOUIKI"));
    {
        // The inner scope ends the hourglass before the result's messages. On a failure the cursor
        // is restored explicitly before the error box.
        WaitCursor wait;
        try {
            openResult(sql, params);
        } catch (const db::DbError &e) {
            wait.restore();
            messages().error(db::failureMessage(e, {}));
            return;
        }
    }
    const int n = m_zip.recordCount();
    if (n == 0) {
        // offerZipDictionaryUpdate(true) returns true when the dictionary is empty and explains
        // this itself, so 「ありません」 shows only when the dictionary has rows but none match.
        if (!offerZipDictionaryUpdate(true))
            messages().information(QStringLiteral("ありません"));
        return;
    }
    if (n == 1) {
        // A single hit is written back at once and the dialog closes.
        choose();
        return;
    }
    m_count->setText(QString::number(n) + QStringLiteral("件"));
    m_grid->setFocus();
}

// A postal-code connection that went away is reopened once before giving up.
void TF_zip::openResult(const QString &sql, const std::vector<std::pair<QString, Value>> &params)
{
    // On a failure the connection is closed, reopened with its own parameters after 500 ms, and
    // the fill is tried once more; a second failure reaches search's handler.
    db::Connection &zip = Session::current().dm.SQLC_ZIP;
    try {
        data::fillDataSet(zip, m_zip, sql, params);
    } catch (const db::DbError &) {
        const db::ConnectParams p = zip.params();
        zip.close();
        QThread::msleep(500);
        zip.open(p);
        data::fillDataSet(zip, m_zip, sql, params);
    }
}

void TF_zip::choose()
{
    // Nothing is chosen from a closed or empty result, such as when an empty grid is
    // double-clicked.
    if (!m_zip.isOpen() || m_zip.isEmpty())
        return;
    m_zipCode = m_zip.field(u"ZIPCODE").asText();
    m_chosen = true;
    accept();
}

void TF_zip::done(int result)
{
    // done runs for accept and reject alike, Esc included, so the layout and geometry are saved on
    // every close.
    saveGridLayout(m_grid, kWindowName);
    saveWindowGeometry(this, kWindowName);
    QDialog::done(result);
}

bool runAddressSearch(data::DataSet &row, QLineEdit *postalEdit, QWidget *parent)
{
    TF_zip dialog(parent);
    dialog.run();
    if (!dialog.chosen())
        return false;
    // The row goes into edit before YUBIN is set.
    row.edit();
    row.field(u"YUBIN").setValue(Value(dialog.chosenZipCode()));
    if (postalEdit) {
        postalEdit->setFocus();
        // The caret goes after the last character of the postal code.
        postalEdit->setCursorPosition(int(postalEdit->text().size()));
    }
    return true;
}

} // namespace tamarack::ui
