/*
 * Shows the site name and one amount field of the current heading row of a data set in a single
 * row above the line grids, between the caller's navigation actions and a "合計" caption. The
 * constructor lays out the row and connects the data set's current-row, row, reset, state and
 * field signals to refresh. The two labels therefore follow every move and edit without the owner
 * calling them.
 */
#include "billing/ui/SeikyuHeadingBar.h"

#include "data/dataset/DataSet.h"
#include "ui/Colors.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QToolBar>

namespace tamarack::billing {

SeikyuHeadingBar::SeikyuHeadingBar(data::DataSet &headings, const QString &siteWord, const QString &amountField,
                                   const QList<QAction *> &navigation, QWidget *parent)
    : QWidget(parent), m_headings(headings), m_amountField(amountField)
{
    auto *line = new QHBoxLayout(this);
    line->setContentsMargins(0, 0, 0, 0);
    line->addWidget(new QLabel(siteWord, this));
    m_site = new QLabel(this);
    m_site->setObjectName(QStringLiteral("L_GENBA_NAME"));
    m_site->setMinimumWidth(260);
    m_site->setFrameShape(QFrame::StyledPanel);
    m_site->setAutoFillBackground(true);
    // One palette with the read-only colour serves both value labels, and autoFillBackground makes
    // its Window colour show as their background.
    QPalette shown = m_site->palette();
    shown.setColor(QPalette::Window, ui::readOnlyColor());
    m_site->setPalette(shown);
    line->addWidget(m_site);
    auto *bar = new QToolBar(this);
    bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    bar->addActions(navigation);
    line->addWidget(bar);
    line->addStretch();
    line->addWidget(new QLabel(QStringLiteral("合計"), this));
    m_amount = new QLabel(this);
    m_amount->setObjectName(QStringLiteral("L_") + amountField);
    m_amount->setMinimumWidth(110);
    m_amount->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_amount->setFrameShape(QFrame::StyledPanel);
    m_amount->setAutoFillBackground(true);
    m_amount->setPalette(shown);
    line->addWidget(m_amount);
    // Each loop's initializer list holds two member-function pointers, so the two signals paired
    // in a loop must have the same signature.
    for (auto signal : {&data::DataSet::currentRowChanged, &data::DataSet::rowChanged})
        connect(&headings, signal, this, &SeikyuHeadingBar::refresh);
    for (auto signal : {&data::DataSet::rowsReset, &data::DataSet::stateChanged})
        connect(&headings, signal, this, &SeikyuHeadingBar::refresh);
    connect(&headings, &data::DataSet::fieldChanged, this, &SeikyuHeadingBar::refresh);
    // Fills the labels at once, before any signal has arrived.
    refresh();
}

void SeikyuHeadingBar::refresh()
{
    // A closed or empty data set blanks both labels instead of reading fields of a row that is not
    // there.
    const bool any = m_headings.isOpen() && !m_headings.isEmpty();
    m_site->setText(any ? m_headings.field(u"GENBA_NAME").asText() : QString());
    m_amount->setText(any ? m_headings.field(m_amountField).text() : QString());
}

} // namespace tamarack::billing
