/*
 * Builds the print dialog: three range choices, start and end spin boxes, and a copies spin box.
 * The start and end boxes are enabled only while the page-number choice is checked. The preview
 * calls setPages before each run so the choices refer to its document. ok() turns the checked
 * choice into a PrintRange and a copy count; an unreadable number gives a warning, focuses that
 * field and keeps the dialog open. cancel() clears confirmed.
 */
#include "Fprintout.h"

#include "data/MessageSink.h"
#include "ui/ImeMode.h"
#include "ui/InputConventions.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace tamarack::reports {

namespace {

// Every number field starts at 1 within 1..10000, and its input method is closed for digits.
QSpinBox *pageSpin(QWidget *parent, const char *name, const QString &hint)
{
    auto *spin = new QSpinBox(parent);
    spin->setObjectName(QLatin1String(name));
    spin->setRange(1, 10000);
    spin->setValue(1);
    spin->setToolTip(hint);
    spin->setMinimumWidth(70);
    ui::setImeMode(spin, ui::ImeMode::Closed);
    return spin;
}

} // namespace

TF_printout::TF_printout(MessageSink &messages, QWidget *parent)
    : QDialog(parent), m_messages(messages)
{
    setObjectName(QStringLiteral("F_printout"));
    setWindowTitle(QStringLiteral("印刷"));

    auto *rangeBox = new QGroupBox(QStringLiteral(" 印刷範囲 "), this);
    RB_ALL = new QRadioButton(QStringLiteral("すべて(&A)"), rangeBox);
    RB_ALL->setObjectName(QStringLiteral("RB_ALL"));
    RB_THIS = new QRadioButton(QStringLiteral("表示しているページ(&V)"), rangeBox);
    RB_THIS->setObjectName(QStringLiteral("RB_THIS"));
    RB_SHITEI = new QRadioButton(QStringLiteral("ページ指定(&G)"), rangeBox);
    RB_SHITEI->setObjectName(QStringLiteral("RB_SHITEI"));
    E_START = pageSpin(rangeBox, "E_START", QStringLiteral("印刷開始ページを入力します。"));
    E_END = pageSpin(rangeBox, "E_END", QStringLiteral("印刷終了ページを入力します。"));
    auto *rangeLayout = new QGridLayout(rangeBox);
    rangeLayout->addWidget(RB_ALL, 0, 0, 1, 5);
    rangeLayout->addWidget(RB_THIS, 1, 0, 1, 5);
    rangeLayout->addWidget(RB_SHITEI, 2, 0, 1, 5);
    rangeLayout->addWidget(E_START, 3, 1);
    rangeLayout->addWidget(new QLabel(QStringLiteral("ページから"), rangeBox), 3, 2);
    rangeLayout->addWidget(E_END, 3, 3);
    rangeLayout->addWidget(new QLabel(QStringLiteral("ページまで"), rangeBox), 3, 4);
    rangeLayout->setColumnMinimumWidth(0, 16);

    auto *copiesBox = new QGroupBox(QStringLiteral(" 印刷部数 "), this);
    E_BUSU = pageSpin(copiesBox, "E_BUSU", QStringLiteral("印刷部数を入力します。"));
    auto *copiesLabel = new QLabel(QStringLiteral("部数(&C)"), copiesBox);
    copiesLabel->setBuddy(E_BUSU);
    auto *copiesLayout = new QHBoxLayout(copiesBox);
    copiesLayout->addWidget(copiesLabel);
    copiesLayout->addWidget(E_BUSU);
    copiesLayout->addStretch();

    auto *okButton = new QPushButton(QStringLiteral("OK"), this);
    okButton->setObjectName(QStringLiteral("B_OK"));
    okButton->setDefault(true);
    auto *cancelButton = new QPushButton(QStringLiteral("ｷｬﾝｾﾙ"), this);
    cancelButton->setObjectName(QStringLiteral("B_CANCEL"));
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(okButton);
    buttons->addWidget(cancelButton);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(rangeBox);
    layout->addWidget(copiesBox);
    layout->addLayout(buttons);

    // Keeps start and end usable only with the page-number choice. It is called once by hand
    // because checking RB_ALL does not toggle RB_SHITEI.
    const auto follow = [this] {
        E_START->setEnabled(RB_SHITEI->isChecked());
        E_END->setEnabled(RB_SHITEI->isChecked());
    };
    connect(RB_SHITEI, &QRadioButton::toggled, this, follow);
    RB_ALL->setChecked(true);
    follow();
    connect(okButton, &QPushButton::clicked, this, &TF_printout::ok);
    connect(cancelButton, &QPushButton::clicked, this, &TF_printout::cancel);
    ui::installInputConventions(this);
}

void TF_printout::setPages(int pageCount, int currentPage)
{
    // A count of zero becomes 1, so "all" is 1..1. The current page is clamped into range: page 7
    // of 5 becomes 5.
    m_pageCount = std::max(pageCount, 1);
    m_currentPage = std::clamp(currentPage, 1, m_pageCount);
}

void TF_printout::ok()
{
    if (RB_ALL->isChecked()) {
        m_range = {1, m_pageCount};
    } else if (RB_THIS->isChecked()) {
        m_range = {m_currentPage, m_currentPage};
    } else {
        // The fields take typing, so a cleared field is possible: it is no page number.
        const auto start = wholeNumber(E_START->cleanText());
        if (!start) {
            m_messages.warning(QStringLiteral("開始ページが正しくありません。"));
            E_START->setFocus();
            return;
        }
        const auto end = wholeNumber(E_END->cleanText());
        if (!end) {
            m_messages.warning(QStringLiteral("終了ページが正しくありません。"));
            E_END->setFocus();
            return;
        }
        // The typed pair is passed with the page count to clampPrintRange, so the range fits the
        // document.
        m_range = clampPrintRange(*start, *end, m_pageCount);
    }
    // Copies are checked after the range, so a range warning comes first.
    const auto copies = wholeNumber(E_BUSU->cleanText());
    if (!copies) {
        m_messages.warning(QStringLiteral("部数が正しくありません。"));
        E_BUSU->setFocus();
        return;
    }
    m_copies = *copies;
    // Set only here, after every number has been read.
    m_confirmed = true;
    accept();
}

void TF_printout::cancel()
{
    m_confirmed = false;
    reject();
}

} // namespace tamarack::reports
