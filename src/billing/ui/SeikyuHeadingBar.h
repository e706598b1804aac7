#pragma once

#include <QWidget>

class QAction;
class QLabel;

namespace tamarack::data { class DataSet; }

namespace tamarack::billing {

// Above the man-day and material lines: which heading's lines they are (the site), the
// navigation over the headings and the heading's amount of the page ("合計").
class SeikyuHeadingBar : public QWidget {
    Q_OBJECT
public:
    SeikyuHeadingBar(data::DataSet &headings, const QString &siteWord, const QString &amountField,
                     const QList<QAction *> &navigation, QWidget *parent = nullptr);
    void refresh();

private:
    data::DataSet &m_headings;
    QString m_amountField;
    QLabel *m_site;
    QLabel *m_amount;
};

} // namespace tamarack::billing
