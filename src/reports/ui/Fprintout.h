#pragma once

#include "reports/PrintRange.h"

#include <QDialog>

class QRadioButton;
class QSpinBox;

namespace tamarack { class MessageSink; }

namespace tamarack::reports {

// "印刷": which pages and how many copies. OK checks the typed numbers (a warning keeps
// the dialog open) and brings the range within the document.
class TF_printout : public QDialog {
    Q_OBJECT
public:
    TF_printout(MessageSink &messages, QWidget *parent = nullptr);

    // The document the range refers to: its page count and the page on view.
    void setPages(int pageCount, int currentPage);

    bool confirmed() const { return m_confirmed; }
    PrintRange range() const { return m_range; }
    int copies() const { return m_copies; }

    QRadioButton *RB_ALL;
    QRadioButton *RB_THIS;
    QRadioButton *RB_SHITEI;
    QSpinBox *E_START;
    QSpinBox *E_END;
    QSpinBox *E_BUSU;

public slots:
    void ok();
    void cancel();

private:
    MessageSink &m_messages;
    int m_pageCount = 1;
    int m_currentPage = 1;
    bool m_confirmed = false;
    PrintRange m_range;
    int m_copies = 1;
};

} // namespace tamarack::reports
