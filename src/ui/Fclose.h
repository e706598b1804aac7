#pragma once

#include <QLabel>
#include <QWidget>

namespace tamarack::ui {

// The borderless status window of long database work (shutdown, backup, restore, deletion).
// The window it reports for is disabled meanwhile; the status itself stays drawn enabled.
class TF_close : public QWidget {
    Q_OBJECT
public:
    explicit TF_close(QWidget *centreOn);
    void setStatus(const QString &text);
    QString status() const { return m_text->text(); }
    // A small line under the text: the latest progress of the work (an engine line).
    void setDetail(const QString &text);
    QString detail() const { return m_detail->text(); }

protected:
    void changeEvent(QEvent *event) override;

private:
    QLabel *m_text;
    QLabel *m_detail;
};

} // namespace tamarack::ui
