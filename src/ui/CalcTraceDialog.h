#pragma once

#include <QDialog>

class QPlainTextEdit;
class QPushButton;

namespace tamarack::ui {

// 計算の内訳: the working of an amount as its calculation told it, read-only, for a clerk
// answering "why this amount?". コピー puts the text on the clipboard; Esc or 閉じる
// closes. One dialog serves work records, pay-statement lines and invoice lines; its size
// is kept under its name.
class CalcTraceDialog : public QDialog {
    Q_OBJECT
public:
    CalcTraceDialog(const QString &subject, const QString &text, QWidget *parent = nullptr);

    // Shows the working modally over `parent` (through the session's modal runner).
    static void showModal(QWidget *parent, const QString &subject, const QString &text);

    QPlainTextEdit *textView() const { return m_text; }
    QPushButton *B_COPY;
    QPushButton *B_CLOSE;

    void done(int result) override;

private:
    QPlainTextEdit *m_text;
};

} // namespace tamarack::ui
