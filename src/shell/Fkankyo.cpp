/*
 * Builds and runs the environment-settings dialog over a settings::Config held by reference. The
 * constructor builds three tabs of controls, and load() then copies the config into them. OK goes
 * through done(): validate() runs first, and only if every check passes does store() write each
 * control back into the config and call saveEnvironment(); a failed check keeps the dialog open on
 * the offending field. One swatch table drives the colour rows, loading, storing and resetting, so
 * those four stay in step. The grid and form reset buttons act at once after confirmation,
 * whatever OK or Cancel later does.
 */
#include "shell/Fkankyo.h"

#include "data/settings/WindowSettings.h"
#include "ui/Colors.h"
#include "ui/InputConventions.h"
#include "ui/Session.h"
#include "ui/WaitCursor.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTabWidget>
#include <QVBoxLayout>

namespace tamarack::shell {

namespace {

// One colour row: the settings key (also the key into swatches), the swatch button's object name,
// its caption, a pointer to the int member of KankyoSettings that stores it, and the default that
// resetColors uses, given in the same stored form that load passes through ui::fromWindowsColor.
struct SwatchDef {
    const char *setting;
    const char *control;
    QString caption;
    int settings::KankyoSettings::*member;
    int defaultColor;
};

// Built once, on the first call. Its order is the row order on the display tab and the order that
// load, store and resetColors walk, so a colour added here is covered by all four.
const QList<SwatchDef> &swatchDefs()
{
    using K = settings::KankyoSettings;
    static const QList<SwatchDef> defs = {
        {"GRID_COLOR", "P_C_119", QStringLiteral("グリッド"), &K::GRID_COLOR, 0xD8E7FE},
        {"ENTER_COLOR", "P_C_201", QStringLiteral("入力欄"), &K::ENTER_COLOR, 0xB5FDF8},
        {"TITLE_FROM_COLOR", "P_C_TITLE_FROM", QStringLiteral("タイトル（上端）"), &K::TITLE_FROM_COLOR, 0x808080},
        {"TITLE_COLOR", "P_C_TITLE", QStringLiteral("タイトル（下端）"), &K::TITLE_COLOR, 0x4D4D4D},
        {"TITLE_FONT_COLOR", "P_C_TITLE_FONT", QStringLiteral("タイトル（文字）"), &K::TITLE_FONT_COLOR, 0xFFFFFF},
        {"READ_ONLY_COLOR", "P_C_READONLY", QStringLiteral("編集不可欄"), &K::READ_ONLY_COLOR, 0xE8E8E8},
        {"APPEND_RECORD_COLOR", "P_C_APPEND_RECORD", QStringLiteral("追加行"), &K::APPEND_RECORD_COLOR, 0xEEEFFF},
    };
    return defs;
}

// Digits-only line edit. The validator also accepts empty text, so callers still check the
// content; maxLength caps the digit count, and 3 gives at most 999.
QLineEdit *digitsField(const QString &name, int maxLength)
{
    auto *e = new QLineEdit;
    e->setObjectName(name);
    e->setMaxLength(maxLength);
    e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), e));
    return e;
}

// True only when the whole text parses as an int: "12" passes, while "" and "1a" fail. Behind the
// digits-only validators, empty text is the usual failure.
bool readsAsInteger(const QString &text)
{
    bool ok = false;
    text.toInt(&ok);
    return ok;
}

} // namespace

TF_kankyo::TF_kankyo(settings::Config &config, QWidget *parent)
    : QDialog(parent)
    , m_config(config)
{
    setObjectName(QStringLiteral("F_kankyo"));
    setWindowTitle(QStringLiteral("環境設定"));
    // Set before the tabs are built. The swatch handler calls this member each time a swatch is
    // clicked, so a replacement assigned after construction is used.
    pickColor = [](const QColor &initial, QWidget *p) {
        return QColorDialog::getColor(initial, p, QStringLiteral("色の設定"));
    };
    auto *layout = new QVBoxLayout(this);
    tabs = new QTabWidget;
    tabs->addTab(createDisplayTab(), QStringLiteral("表示(&V)"));
    tabs->addTab(createBackupTab(), QStringLiteral("バックアップ(&B)"));
    tabs->addTab(createServerTab(), QStringLiteral("サーバ(&S)"));
    layout->addWidget(tabs);
    auto *buttons = new QDialogButtonBox;
    buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QStringLiteral("キャンセル"), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    // load needs every control of the three tabs to exist, because it writes to all of them.
    load();
    ui::installInputConventions(this);
}

QWidget *TF_kankyo::createDisplayTab()
{
    auto *page = new QWidget;
    auto *layout = new QHBoxLayout(page);
    auto *colors = new QGroupBox(QStringLiteral(" 色 "));
    auto *grid = new QGridLayout(colors);
    int row = 0;
    for (const SwatchDef &d : swatchDefs()) {
        auto *swatch = new QPushButton;
        swatch->setObjectName(QString::fromLatin1(d.control));
        swatch->setFixedSize(64, 22);
        // With auto-default on, a focused swatch would become the dialog's default button and
        // Enter would open the colour picker instead of pressing OK.
        swatch->setAutoDefault(false);
        const QString setting = QString::fromLatin1(d.setting);
        // The setting name is captured by value, so each row's handler reads and writes only its
        // own swatch through swatchColor and setSwatchColor.
        connect(swatch, &QPushButton::clicked, this, [this, setting] {
            // The sixteen custom colours are kept as Windows colour values in hex (BBGGRR).
            for (int i = 0; i < m_customColors.size() && i < QColorDialog::customCount(); ++i)
                QColorDialog::setCustomColor(i, ui::fromWindowsColor(m_customColors[i].toInt(nullptr, 16)));
            // The custom colours are pushed into QColorDialog before picking and read back
            // afterwards, even after a cancel, so edits made to them in the picker are kept. They
            // reach the config only when store() runs.
            const QColor chosen = pickColor(swatchColor(setting), this);
            for (int i = 0; i < m_customColors.size() && i < QColorDialog::customCount(); ++i)
                m_customColors[i] = QStringLiteral("%1").arg(ui::toWindowsColor(QColorDialog::customColor(i)), 6, 16, QLatin1Char('0')).toUpper();
            // An invalid colour means the picker was cancelled, and the swatch keeps its colour.
            if (chosen.isValid())
                setSwatchColor(setting, chosen);
        });
        swatches.insert(setting, swatch);
        grid->addWidget(new QLabel(d.caption), row, 0);
        grid->addWidget(swatch, row, 1);
        ++row;
    }
    B_COLOR_RESET = new QPushButton(QStringLiteral("色の初期化(&I)"));
    B_COLOR_RESET->setToolTip(QStringLiteral("設定した色を初期化します。"));
    B_COLOR_RESET->setAutoDefault(false);
    connect(B_COLOR_RESET, &QPushButton::clicked, this, &TF_kankyo::resetColors);
    // The reset button spans both grid columns under the last colour row.
    grid->addWidget(B_COLOR_RESET, row, 0, 1, 2);
    layout->addWidget(colors);

    auto *display = new QGroupBox(QStringLiteral(" 表示 "));
    auto *v = new QVBoxLayout(display);
    CB_HINT = new QCheckBox(QStringLiteral("ヒントを表示する(&H)"));
    CB_GRID = new QCheckBox(QStringLiteral("グリッドの状態を保存する(&G)"));
    B_GRID_RESET = new QPushButton(QStringLiteral("グリッドの初期化(&L)"));
    B_GRID_RESET->setToolTip(QStringLiteral("グリッドの表示を初期化します。"));
    CB_ENTER_COPY = new QCheckBox(QStringLiteral("Enterキーで直前の項目を複写する(&C)"));
    CB_REFRESH = new QCheckBox(QStringLiteral("画面切替時にデータを自動的に更新する(&R)"));
    CB_ACTION = new QComboBox;
    CB_ACTION->addItems({QStringLiteral("なし"), QStringLiteral("実績")});
    CB_EKDATA = new QCheckBox(QStringLiteral("起動時にデータ選択ダイアログを表示する(&U)"));
    CB_ORDER = new QComboBox;
    CB_ORDER->addItems({QStringLiteral("登録順"), QStringLiteral("コードNo順")});
    B_FORM_RESET = new QPushButton(QStringLiteral("フォームの初期化(&F)"));
    B_FORM_RESET->setToolTip(QStringLiteral("フォームの位置を初期化します。"));
    // Same reason as for the swatches: Enter must not press these reset buttons.
    for (auto *b : {B_GRID_RESET, B_FORM_RESET})
        b->setAutoDefault(false);
    connect(B_GRID_RESET, &QPushButton::clicked, this, &TF_kankyo::resetGrids);
    connect(B_FORM_RESET, &QPushButton::clicked, this, &TF_kankyo::resetForms);
    CB_HINT->setObjectName(QStringLiteral("CB_HINT"));
    CB_GRID->setObjectName(QStringLiteral("CB_GRID"));
    CB_ENTER_COPY->setObjectName(QStringLiteral("CB_ENTER_COPY"));
    CB_REFRESH->setObjectName(QStringLiteral("CB_REFRESH"));
    CB_ACTION->setObjectName(QStringLiteral("CB_ACTION"));
    CB_EKDATA->setObjectName(QStringLiteral("CB_EKDATA"));
    CB_ORDER->setObjectName(QStringLiteral("CB_ORDER"));
    v->addWidget(CB_HINT);
    auto *gridRow = new QHBoxLayout;
    gridRow->addWidget(CB_GRID);
    gridRow->addWidget(B_GRID_RESET);
    v->addLayout(gridRow);
    v->addWidget(CB_ENTER_COPY);
    v->addWidget(CB_REFRESH);
    auto *form = new QFormLayout;
    auto *actionLabel = new QLabel(QStringLiteral("起動時の表示画面(&D)"));
    // Buddy labels let each &-mnemonic move focus to the control beside it.
    actionLabel->setBuddy(CB_ACTION);
    form->addRow(actionLabel, CB_ACTION);
    v->addLayout(form);
    v->addWidget(CB_EKDATA);
    auto *form2 = new QFormLayout;
    auto *orderLabel = new QLabel(QStringLiteral("一覧の並び順(&O)"));
    orderLabel->setBuddy(CB_ORDER);
    form2->addRow(orderLabel, CB_ORDER);
    v->addLayout(form2);
    v->addWidget(B_FORM_RESET, 0, Qt::AlignLeft);
    v->addStretch();
    layout->addWidget(display, 1);
    return page;
}

QWidget *TF_kankyo::createBackupTab()
{
    auto *page = new QWidget;
    auto *layout = new QVBoxLayout(page);
    auto *group = new QGroupBox(QStringLiteral(" バックアップ "));
    auto *form = new QFormLayout(group);
    CB_BACKUP = new QCheckBox(QStringLiteral("システム終了時に自動バックアップを行う(&A)"));
    CB_BACKUP->setObjectName(QStringLiteral("CB_BACKUP"));
    form->addRow(CB_BACKUP);
    E_BACKUP_PATH = new QLineEdit;
    E_BACKUP_PATH->setObjectName(QStringLiteral("E_BACKUP_PATH"));
    E_BACKUP_PATH->setMinimumWidth(320);
    B_BACKUP_PATH = new QPushButton(QStringLiteral("…"));
    B_BACKUP_PATH->setAutoDefault(false);
    B_BACKUP_PATH->setFixedWidth(32);
    connect(B_BACKUP_PATH, &QPushButton::clicked, this, [this] {
        const QString dir = QFileDialog::getExistingDirectory(this, QStringLiteral("フォルダの選択"), E_BACKUP_PATH->text());
        // An empty result means the folder dialog was cancelled, and the field is left unchanged.
        // A chosen folder is shown with the platform's own separators.
        if (!dir.isEmpty())
            E_BACKUP_PATH->setText(QDir::toNativeSeparators(dir));
    });
    auto *pathRow = new QHBoxLayout;
    pathRow->addWidget(E_BACKUP_PATH, 1);
    pathRow->addWidget(B_BACKUP_PATH);
    auto *pathLabel = new QLabel(QStringLiteral("保存先(&F)"));
    pathLabel->setBuddy(E_BACKUP_PATH);
    form->addRow(pathLabel, pathRow);
    // At most three digits; validate later rejects an empty count and a count of zero.
    VNE_MAX_SU = digitsField(QStringLiteral("VNE_MAX_SU"), 3);
    VNE_MAX_SU->setFixedWidth(60);
    auto *countRow = new QHBoxLayout;
    countRow->addWidget(VNE_MAX_SU);
    countRow->addWidget(new QLabel(QStringLiteral("個")));
    countRow->addStretch();
    auto *countLabel = new QLabel(QStringLiteral("作成数(&C)"));
    countLabel->setBuddy(VNE_MAX_SU);
    form->addRow(countLabel, countRow);
    CB_AUTOBACKUPDISPLAY = new QComboBox;
    CB_AUTOBACKUPDISPLAY->setObjectName(QStringLiteral("CB_AUTOBACKUPDISPLAY"));
    // Item order matters: load falls back to index 1 when the stored text matches none of these
    // three.
    CB_AUTOBACKUPDISPLAY->addItems({QStringLiteral("表示"), QStringLiteral("最小化"), QStringLiteral("非表示")});
    auto *displayLabel = new QLabel(QStringLiteral("画面(&D)"));
    displayLabel->setBuddy(CB_AUTOBACKUPDISPLAY);
    form->addRow(displayLabel, CB_AUTOBACKUPDISPLAY);
    layout->addWidget(group);
    layout->addStretch();
    return page;
}

QWidget *TF_kankyo::createServerTab()
{
    auto *page = new QWidget;
    auto *layout = new QVBoxLayout(page);
    auto *group = new QGroupBox(QStringLiteral(" サーバ "));
    auto *form = new QFormLayout(group);
    CB_EMBEDDED = new QCheckBox(QStringLiteral("サーバを使わずにこのコンピュータのデータを直接開く(&L)"));
    CB_EMBEDDED->setObjectName(QStringLiteral("CB_EMBEDDED"));
    form->addRow(CB_EMBEDDED);
    CB_CONNECT = new QComboBox;
    CB_CONNECT->setObjectName(QStringLiteral("CB_CONNECT"));
    CB_CONNECT->addItems({QStringLiteral("コンピュータ名"), QStringLiteral("IPアドレス")});
    auto *connectLabel = new QLabel(QStringLiteral("指定(&M)"));
    connectLabel->setBuddy(CB_CONNECT);
    form->addRow(connectLabel, CB_CONNECT);
    CB_SV_NAME = new QComboBox;
    CB_SV_NAME->setObjectName(QStringLiteral("CB_SV_NAME"));
    // The name box is editable, so any computer name can be typed; "localhost" is only the listed
    // choice.
    CB_SV_NAME->setEditable(true);
    CB_SV_NAME->addItem(QStringLiteral("localhost"));
    auto *nameLabel = new QLabel(QStringLiteral("コンピュータ名(&N)"));
    nameLabel->setBuddy(CB_SV_NAME);
    form->addRow(nameLabel, CB_SV_NAME);
    auto *ipRow = new QHBoxLayout;
    VNE_IP1 = digitsField(QStringLiteral("VNE_IP1"), 3);
    VNE_IP2 = digitsField(QStringLiteral("VNE_IP2"), 3);
    VNE_IP3 = digitsField(QStringLiteral("VNE_IP3"), 3);
    VNE_IP4 = digitsField(QStringLiteral("VNE_IP4"), 3);
    const QList<QLineEdit *> octets = {VNE_IP1, VNE_IP2, VNE_IP3, VNE_IP4};
    for (int i = 0; i < octets.size(); ++i) {
        octets[i]->setFixedWidth(48);
        ipRow->addWidget(octets[i]);
        // Three full-width dot labels, placed only between the four octet fields.
        if (i < 3)
            ipRow->addWidget(new QLabel(QStringLiteral("．")));
    }
    ipRow->addStretch();
    auto *ipLabel = new QLabel(QStringLiteral("IPアドレス(&A)"));
    ipLabel->setBuddy(VNE_IP1);
    form->addRow(ipLabel, ipRow);
    CB_OS = new QComboBox;
    CB_OS->setObjectName(QStringLiteral("CB_OS"));
    CB_OS->addItems({QStringLiteral("32bit"), QStringLiteral("64bit")});
    auto *osLabel = new QLabel(QStringLiteral("OS(&O)"));
    osLabel->setBuddy(CB_OS);
    form->addRow(osLabel, CB_OS);
    CB_PROTOCOL = new QComboBox;
    CB_PROTOCOL->setObjectName(QStringLiteral("CB_PROTOCOL"));
    CB_PROTOCOL->addItems({QStringLiteral("TCP"), QStringLiteral("NamedPipe")});
    L_PROTOCOL = new QLabel(QStringLiteral("プロトコル(&P)"));
    L_PROTOCOL->setBuddy(CB_PROTOCOL);
    form->addRow(L_PROTOCOL, CB_PROTOCOL);
    // Hidden until F1 is pressed on this tab (see keyPressEvent); store() saves the combo's
    // current text even while it is hidden.
    L_PROTOCOL->setVisible(false);
    CB_PROTOCOL->setVisible(false);
    E_DB_PATH = new QLineEdit;
    E_DB_PATH->setObjectName(QStringLiteral("E_DB_PATH"));
    E_DB_PATH->setMinimumWidth(320);
    auto *dbLabel = new QLabel(QStringLiteral("データベースファイル(&D)"));
    dbLabel->setBuddy(E_DB_PATH);
    form->addRow(dbLabel, E_DB_PATH);
    E_ZIP_PATH = new QLineEdit;
    E_ZIP_PATH->setObjectName(QStringLiteral("E_ZIP_PATH"));
    auto *zipLabel = new QLabel(QStringLiteral("郵便番号データベース(&Z)"));
    zipLabel->setBuddy(E_ZIP_PATH);
    form->addRow(zipLabel, E_ZIP_PATH);
    E_PICTURE_ROOT_PATH = new QLineEdit; // kept and passed through, not shown
    E_PICTURE_ROOT_PATH->setObjectName(QStringLiteral("E_PICTURE_ROOT_PATH"));
    E_PICTURE_ROOT_PATH->setVisible(false);
    auto *note = new QLabel(QStringLiteral("※接続の設定は次回の起動時から有効になります。"));
    form->addRow(note);
    layout->addWidget(group);
    layout->addStretch();
    // Both signals re-run updateServerFields, so the enabled fields follow the embedded and
    // name/IP choices while the dialog is open.
    connect(CB_EMBEDDED, &QCheckBox::toggled, this, &TF_kankyo::updateServerFields);
    connect(CB_CONNECT, &QComboBox::currentIndexChanged, this, &TF_kankyo::updateServerFields);
    return page;
}

// Enables only the fields the current choice uses. Embedded mode disables every server control;
// otherwise index 0 (name) enables the name box and index 1 (IP) enables the four octets. validate
// reads the same two controls to decide which fields to check.
void TF_kankyo::updateServerFields()
{
    const bool server = !CB_EMBEDDED->isChecked();
    const bool byIp = CB_CONNECT->currentIndex() == 1;
    CB_CONNECT->setEnabled(server);
    CB_SV_NAME->setEnabled(server && !byIp);
    for (auto *e : {VNE_IP1, VNE_IP2, VNE_IP3, VNE_IP4})
        e->setEnabled(server && byIp);
    CB_OS->setEnabled(server);
    CB_PROTOCOL->setEnabled(server);
}

QColor TF_kankyo::swatchColor(const QString &setting) const
{
    const QPushButton *b = swatches.value(setting);
    // An unknown setting name gives an invalid QColor. The colour itself lives in the button's
    // dynamic "color" property, which only setSwatchColor writes.
    return b ? b->property("color").value<QColor>() : QColor();
}

void TF_kankyo::setSwatchColor(const QString &setting, const QColor &color)
{
    QPushButton *b = swatches.value(setting);
    // Unknown setting names are ignored.
    if (!b)
        return;
    b->setProperty("color", color);
    // The style sheet is what paints the swatch; color.name() supplies the #rrggbb form.
    b->setStyleSheet(QStringLiteral("QPushButton { background: %1; border: 1px solid #606060; }").arg(color.name()));
}

void TF_kankyo::load()
{
    const settings::KankyoSettings &k = m_config.kankyo;
    const settings::PathSettings &p = m_config.path;
    for (const SwatchDef &d : swatchDefs())
        setSwatchColor(QString::fromLatin1(d.setting), ui::fromWindowsColor(k.*d.member));
    CB_HINT->setChecked(k.SHOW_HINT);
    CB_GRID->setChecked(k.GRID_SAVE);
    CB_ENTER_COPY->setChecked(k.ENTER_KEY_COPY);
    CB_REFRESH->setChecked(k.AUTO_REFRESH);
    CB_EKDATA->setChecked(k.DataSelectFlg);
    // findText returns -1 for an unknown KIDO_ACTION, and qMax turns that into index 0, "なし".
    CB_ACTION->setCurrentIndex(qMax(0, CB_ACTION->findText(k.KIDO_ACTION)));
    // Any SORT_ORDER text other than "登録順" selects index 1.
    CB_ORDER->setCurrentIndex(k.SORT_ORDER == QStringLiteral("登録順") ? 0 : 1);
    CB_BACKUP->setChecked(k.AUTO_BACKUP);
    E_BACKUP_PATH->setText(p.BACKUP_PATH);
    VNE_MAX_SU->setText(QString::number(k.BACKUP_COUNT_MAX));
    const int display = CB_AUTOBACKUPDISPLAY->findText(k.AUTO_BACKUP_DISPLAY);
    // An unknown AUTO_BACKUP_DISPLAY falls back to index 1, "最小化".
    CB_AUTOBACKUPDISPLAY->setCurrentIndex(display < 0 ? 1 : display);
    CB_EMBEDDED->setChecked(p.EMBEDDED);
    // Any SV_CONNECT other than "NAME" selects IP; store() writes back only "NAME" or "IP".
    CB_CONNECT->setCurrentIndex(p.SV_CONNECT == QLatin1String("NAME") ? 0 : 1);
    CB_SV_NAME->setCurrentText(p.SV_NAME);
    VNE_IP1->setText(p.SV_IP1);
    VNE_IP2->setText(p.SV_IP2);
    VNE_IP3->setText(p.SV_IP3);
    VNE_IP4->setText(p.SV_IP4);
    // As with the other combos, any text other than "32bit" here, or "TCP" below, selects the
    // second item.
    CB_OS->setCurrentIndex(p.OS_BIT == QLatin1String("32bit") ? 0 : 1);
    CB_PROTOCOL->setCurrentIndex(p.SV_PROTOCOL == QLatin1String("TCP") ? 0 : 1);
    E_DB_PATH->setText(p.DB_PATH);
    E_ZIP_PATH->setText(p.ZIP_PATH);
    E_PICTURE_ROOT_PATH->setText(p.PICTURE_ROOT_PATH);
    // A working copy: the swatch handlers edit this list, and it replaces the config's list only
    // in store().
    m_customColors = m_config.customColors;
    // Called directly because setChecked and setCurrentIndex emit nothing when the value does not
    // change, so the connected signals alone could leave the enabled states stale.
    updateServerFields();
}

void TF_kankyo::fail(QWidget *field, const QString &message)
{
    // Switches to the tab that holds the field before the warning, so the field is on screen;
    // focus is given last.
    for (int i = 0; i < tabs->count(); ++i) {
        if (tabs->widget(i)->isAncestorOf(field))
            tabs->setCurrentIndex(i);
    }
    ui::messages().warning(message);
    field->setFocus();
}

bool TF_kankyo::validate()
{
    // The checks run in this order and stop at the first failure: backup folder given, backup
    // folder exists as a directory, backup count, and then the server fields, checked only when
    // the server is used.
    const QString backup = E_BACKUP_PATH->text().trimmed();
    if (backup.isEmpty()) {
        fail(E_BACKUP_PATH, QStringLiteral("自動バックアップファイルの保存先フォルダを入力してください。"));
        return false;
    }
    // isDir is false both for a missing path and for a path that names a file.
    if (!QFileInfo(backup).isDir()) {
        fail(E_BACKUP_PATH, QStringLiteral("自動バックアップファイルの保存先フォルダが存在しません。"));
        return false;
    }
    // "" fails the parse, and "0" or "000" parse to zero and fail as well; with three digits, an
    // accepted count runs from 1 to 999.
    if (!readsAsInteger(VNE_MAX_SU->text()) || VNE_MAX_SU->text().toInt() == 0) {
        fail(VNE_MAX_SU, QStringLiteral("自動バックアップファイルの作成数を入力してください。"));
        return false;
    }
    if (!CB_EMBEDDED->isChecked()) {
        // In IP mode every octet must parse, so an empty octet stops here. In name mode only a
        // non-blank name is needed.
        if (CB_CONNECT->currentIndex() == 1) {
            for (QLineEdit *octet : {VNE_IP1, VNE_IP2, VNE_IP3, VNE_IP4}) {
                if (!readsAsInteger(octet->text())) {
                    fail(octet, QStringLiteral("IPアドレスが不正です。"));
                    return false;
                }
            }
        } else if (CB_SV_NAME->currentText().trimmed().isEmpty()) {
            fail(CB_SV_NAME, QStringLiteral("コンピュータ名を入力してください。"));
            return false;
        }
    }
    return true;
}

void TF_kankyo::store()
{
    settings::PathSettings &p = m_config.path;
    settings::KankyoSettings &k = m_config.kankyo;
    // Every control is written back, including the hidden picture path and the protocol, whose
    // text is saved even while the protocol row is hidden. The name and path fields are trimmed.
    p.SV_PROTOCOL = CB_PROTOCOL->currentText();
    // Index 0 is stored as "NAME" and index 1 as "IP", the two forms that load reads back.
    p.SV_CONNECT = CB_CONNECT->currentIndex() == 0 ? QStringLiteral("NAME") : QStringLiteral("IP");
    p.SV_NAME = CB_SV_NAME->currentText().trimmed();
    p.SV_IP1 = VNE_IP1->text();
    p.SV_IP2 = VNE_IP2->text();
    p.SV_IP3 = VNE_IP3->text();
    p.SV_IP4 = VNE_IP4->text();
    p.PICTURE_ROOT_PATH = E_PICTURE_ROOT_PATH->text();
    p.OS_BIT = CB_OS->currentText();
    p.EMBEDDED = CB_EMBEDDED->isChecked();
    p.DB_PATH = E_DB_PATH->text().trimmed();
    p.ZIP_PATH = E_ZIP_PATH->text().trimmed();
    k.AUTO_BACKUP = CB_BACKUP->isChecked();
    p.BACKUP_PATH = E_BACKUP_PATH->text().trimmed();
    k.BACKUP_COUNT_MAX = VNE_MAX_SU->text().toInt();
    k.AUTO_BACKUP_DISPLAY = CB_AUTOBACKUPDISPLAY->currentText();
    k.SHOW_HINT = CB_HINT->isChecked();
    k.AUTO_REFRESH = CB_REFRESH->isChecked();
    k.GRID_SAVE = CB_GRID->isChecked();
    k.ENTER_KEY_COPY = CB_ENTER_COPY->isChecked();
    k.DataSelectFlg = CB_EKDATA->isChecked();
    for (const SwatchDef &d : swatchDefs())
        k.*d.member = ui::toWindowsColor(swatchColor(QString::fromLatin1(d.setting)));
    k.KIDO_ACTION = CB_ACTION->currentText();
    k.SORT_ORDER = CB_ORDER->currentText();
    m_config.customColors = m_customColors;
    // The environment is saved only after every field has been copied.
    m_config.saveEnvironment();
}

void TF_kankyo::done(int result)
{
    // OK arrives here as Accepted. A failed validate returns without calling QDialog::done, so the
    // dialog stays open and nothing is stored. Cancel skips both checks and leaves the config as
    // it was.
    if (result == QDialog::Accepted) {
        if (!validate())
            return;
        store();
    }
    QDialog::done(result);
}

void TF_kankyo::resetColors()
{
    // Only repaints the swatches with the table's defaults; the config changes only if OK follows.
    for (const SwatchDef &d : swatchDefs())
        setSwatchColor(QString::fromLatin1(d.setting), ui::fromWindowsColor(d.defaultColor));
}

void TF_kankyo::resetGrids()
{
    if (!ui::messages().confirm(QStringLiteral("グリッドの設定を初期化してよろしいですか？")))
        return;
    ui::WaitCursor wait;
    QDir dir(m_config.path.GRID_PATH);
    // Deletes every file directly in GRID_PATH, hidden ones included, and leaves subfolders alone.
    // This takes effect at once, even if the dialog is later cancelled.
    for (const QString &file : dir.entryList(QDir::Files | QDir::Hidden))
        dir.remove(file);
}

void TF_kankyo::resetForms()
{
    if (!ui::messages().confirm(QStringLiteral("フォームの位置を初期化してよろしいですか？")))
        return;
    // Also takes effect at once, whatever OK or Cancel later does.
    settings::forgetWindowPositions();
}

void TF_kankyo::keyPressEvent(QKeyEvent *event)
{
    // F1 on the server tab shows the protocol choice kept for named-pipe servers.
    if (event->key() == Qt::Key_F1 && tabs->currentIndex() == 2) {
        // Once shown, the protocol row stays visible for the rest of this dialog's life.
        L_PROTOCOL->setVisible(true);
        CB_PROTOCOL->setVisible(true);
        return;
    }
    // Every other key, and F1 on the other tabs, goes to QDialog, which keeps Esc working as
    // Cancel.
    QDialog::keyPressEvent(event);
}

} // namespace tamarack::shell
