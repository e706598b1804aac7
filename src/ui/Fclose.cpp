#include "ui/Fclose.h"

#include <QApplication>
#include <QEvent>
#include <QFrame>
#include <QVBoxLayout>

namespace tamarack::ui {

TF_close::TF_close(QWidget *centreOn)
    : QWidget(centreOn, Qt::Dialog | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("F_close"));
    setAttribute(Qt::WA_DeleteOnClose);
    auto *frame = new QFrame(this);
    frame->setFrameShape(QFrame::Box);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(frame);
    auto *layout = new QVBoxLayout(frame);
    layout->setContentsMargins(32, 20, 32, 20);
    m_text = new QLabel(QStringLiteral("データベースバックアップ中．．．"), frame);
    auto *wait = new QLabel(QStringLiteral("しはらくお待ちください"), frame);
    QFont big = m_text->font();
    big.setPointSize(big.pointSize() + 3);
    big.setBold(true);
    m_text->setFont(big);
    m_text->setAlignment(Qt::AlignCenter);
    wait->setAlignment(Qt::AlignCenter);
    m_detail = new QLabel(frame);
    m_detail->setObjectName(QStringLiteral("L_DETAIL"));
    m_detail->setAlignment(Qt::AlignCenter);
    m_detail->setMinimumWidth(360);
    m_detail->setEnabled(false); // greyed: a detail, not the message
    layout->addWidget(m_text);
    layout->addWidget(wait);
    layout->addWidget(m_detail);
    adjustSize();
    if (centreOn)
        move(centreOn->geometry().center() - rect().center());
    setEnabled(true); // also when the window it reports for is disabled already
}

void TF_close::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // Disabling the window underneath disables its children, this one too, and a disabled
    // status is drawn greyed out. A window may be enabled under a disabled parent.
    if (event->type() == QEvent::EnabledChange && !isEnabled() && !testAttribute(Qt::WA_ForceDisabled))
        setEnabled(true);
}

void TF_close::setStatus(const QString &text)
{
    m_text->setText(text);
    repaint();
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void TF_close::setDetail(const QString &text)
{
    // Long engine lines must not widen the window off the screen.
    m_detail->setText(m_detail->fontMetrics().elidedText(text.trimmed(), Qt::ElideMiddle, m_detail->width()));
}

} // namespace tamarack::ui
