#include "ui/MessageService.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

namespace tamarack::ui {

namespace {

void show(QMessageBox::Icon icon, const QString &caption, const QString &text)
{
    QMessageBox box(icon, caption, text, QMessageBox::NoButton, QApplication::activeWindow());
    box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
    box.exec();
}

} // namespace

void BoxMessages::warning(const QString &text)
{
    show(QMessageBox::Warning, QStringLiteral("警告"), text);
}

void BoxMessages::error(const QString &text)
{
    show(QMessageBox::Critical, QStringLiteral("エラー"), text);
}

void BoxMessages::information(const QString &text)
{
    show(QMessageBox::Information, QStringLiteral("情報"), text);
}

Answer BoxMessages::ask(const QString &text, bool withCancel, bool noByDefault)
{
    QMessageBox box(QMessageBox::Question, QStringLiteral("確認"), text, QMessageBox::NoButton,
                    QApplication::activeWindow());
    QPushButton *yes = box.addButton(QStringLiteral("はい(&Y)"), QMessageBox::YesRole);
    QPushButton *no = box.addButton(QStringLiteral("いいえ(&N)"), QMessageBox::NoRole);
    QPushButton *cancel = withCancel ? box.addButton(QStringLiteral("キャンセル"), QMessageBox::RejectRole) : nullptr;
    box.setDefaultButton(noByDefault ? no : yes);
    box.setEscapeButton(cancel ? cancel : no);
    box.exec();
    if (box.clickedButton() == yes)
        return Answer::Yes;
    if (cancel && box.clickedButton() == cancel)
        return Answer::Cancel;
    return Answer::No;
}

} // namespace tamarack::ui
