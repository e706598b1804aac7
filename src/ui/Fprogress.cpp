/*
 * Implements the batch progress window. start clears the counter and the stop flag and shows the
 * window. Each advance moves the bar and the label, then lets events run so that the "中止" button
 * can set the flag the caller polls through stopRequested.
 */
#include "ui/Fprogress.h"

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace tamarack::ui {

TF_progress::TF_progress(const QString &caption, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint | Qt::CustomizeWindowHint),
      PB_NOW(new QProgressBar(this)), L_COUNT(new QLabel(this))
{
    setObjectName(QStringLiteral("F_progress"));
    setWindowTitle(caption);
    // The window deletes itself on close, so the caller must not use the pointer after close().
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(false);
    PB_NOW->setObjectName(QStringLiteral("PB_NOW"));
    L_COUNT->setObjectName(QStringLiteral("L_COUNT"));
    L_COUNT->setAlignment(Qt::AlignCenter);
    auto *stop = new QPushButton(QStringLiteral("中止"), this);
    stop->setObjectName(QStringLiteral("B_STOP"));
    connect(stop, &QPushButton::clicked, this, [this] { m_stop = true; });
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(PB_NOW);
    layout->addWidget(L_COUNT);
    layout->addWidget(stop, 0, Qt::AlignHCenter);
    resize(360, 120);
}

void TF_progress::start(int maximum)
{
    m_stop = false;
    m_count = 0;
    // A negative maximum gives a 0..0 range instead of an inverted one.
    PB_NOW->setRange(0, std::max(maximum, 0));
    PB_NOW->setValue(0);
    L_COUNT->setText(QStringLiteral("0 / %1").arg(maximum));
    show();
    QApplication::processEvents();
}

void TF_progress::advance()
{
    ++m_count;
    // Counting past the maximum keeps the bar full. With a maximum of 10, the twelfth advance
    // leaves the bar at 10 while the label reads "12 / 10".
    PB_NOW->setValue(std::min(m_count, PB_NOW->maximum()));
    L_COUNT->setText(QStringLiteral("%1 / %2").arg(m_count).arg(PB_NOW->maximum()));
    repaint();
    QApplication::processEvents();
}

} // namespace tamarack::ui
