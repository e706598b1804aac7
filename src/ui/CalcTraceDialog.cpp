/*
 * Shows a caller-supplied heading over a read-only block of plain text, with コピー putting that text
 * on the clipboard and 閉じる accepting. The window size is restored in the constructor under
 * WindowName and saved again in done(). Every way of closing ends in done(), so the size is stored
 * each time. showModal builds a stack instance and hands it to execModal.
 */
#include "ui/CalcTraceDialog.h"

#include "ui/Session.h"
#include "ui/WindowState.h"

#include <QApplication>
#include <QClipboard>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace tamarack::ui {

namespace {
// Used as both the object name and the key for restoring and saving the size, so the two calls
// must share it.
const QString WindowName = QStringLiteral("F_keisan_utiwake");
} // namespace

CalcTraceDialog::CalcTraceDialog(const QString &subject, const QString &text, QWidget *parent) : QDialog(parent)
{
    setObjectName(WindowName);
    setWindowTitle(QStringLiteral("計算の内訳"));
    // 760×640 is the size passed to restoreWindowSize alongside the key.
    restoreWindowSize(this, WindowName, QSize(760, 640));

    auto *layout = new QVBoxLayout(this);
    auto *heading = new QLabel(subject, this);
    heading->setObjectName(QStringLiteral("L_SUBJECT"));
    heading->setWordWrap(true);
    layout->addWidget(heading);

    m_text = new QPlainTextEdit(this);
    m_text->setObjectName(QStringLiteral("M_UTIWAKE"));
    m_text->setReadOnly(true);
    // No wrapping, so each line of the working keeps its alignment and long lines scroll sideways
    // instead.
    m_text->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_text->setPlainText(text);
    // Stretch factor 1 gives the text all extra height, while the heading and the buttons keep
    // their natural size.
    layout->addWidget(m_text, 1);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    B_COPY = new QPushButton(QStringLiteral("コピー(&C)"), this);
    B_COPY->setObjectName(QStringLiteral("B_COPY"));
    B_CLOSE = new QPushButton(QStringLiteral("閉じる"), this);
    B_CLOSE->setObjectName(QStringLiteral("B_CLOSE"));
    B_CLOSE->setDefault(true);
    buttons->addWidget(B_COPY);
    buttons->addWidget(B_CLOSE);
    layout->addLayout(buttons);
    // Copies what the view holds when clicked; since the view is read-only, that is the text
    // passed in.
    connect(B_COPY, &QPushButton::clicked, this, [this] { QApplication::clipboard()->setText(m_text->toPlainText()); });
    connect(B_CLOSE, &QPushButton::clicked, this, &QDialog::accept);
    m_text->setFocus();
}

void CalcTraceDialog::done(int result)
{
    // Saved here because accept, reject and Esc all end in done().
    saveWindowSize(this, WindowName);
    QDialog::done(result);
}

void CalcTraceDialog::showModal(QWidget *parent, const QString &subject, const QString &text)
{
    // Lives only for the modal run and is destroyed when execModal returns.
    CalcTraceDialog dialog(subject, text, parent);
    execModal(dialog);
}

} // namespace tamarack::ui
