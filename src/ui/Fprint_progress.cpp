/*
 * Implements the print progress dialog. The printing loop calls onProgress once per page, which
 * lets pending events run so that a "キャンセル" click can set the stop flag. It then either closes the
 * window and returns false, or moves the bar.
 */
#include "ui/Fprint_progress.h"

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace tamarack::ui {

TF_print_progress::TF_print_progress(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::CustomizeWindowHint), PB_NOW(new QProgressBar(this))
{
    setObjectName(QStringLiteral("F_print_progress"));
    setWindowTitle(QStringLiteral("印刷中"));
    PB_NOW->setObjectName(QStringLiteral("PB_NOW"));
    auto *cancel = new QPushButton(QStringLiteral("キャンセル"), this);
    cancel->setObjectName(QStringLiteral("B_CANCEL"));
    connect(cancel, &QPushButton::clicked, this, &TF_print_progress::requestStop);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("印刷しています..."), this));
    layout->addWidget(PB_NOW);
    layout->addWidget(cancel, 0, Qt::AlignHCenter);
    resize(340, 110);
}

bool TF_print_progress::onProgress(int count, int total)
{
    // Events run before the flag is read, so a click made since the last page is seen in this same
    // report.
    QApplication::processEvents();
    if (m_stop) {
        close();
        return false;
    }
    PB_NOW->setRange(0, total);
    PB_NOW->setValue(count);
    PB_NOW->repaint();
    return true;
}

} // namespace tamarack::ui
