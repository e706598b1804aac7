/*
 * Builds the start-up dialog that chooses between the sample data and the working data, with an
 * option to stop showing it at start. The two radio buttons and the checkbox are public members
 * that the caller reads once the dialog has run. The dialog has one OK button, which accepts; Esc
 * or closing the window rejects it through QDialog's own handling.
 */
#include "shell/Fdata_change.h"

#include "ui/InputConventions.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace tamarack::shell {

TF_data_change::TF_data_change(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("F_data_change"));
    setWindowTitle(QStringLiteral("データの選択"));
    auto *layout = new QVBoxLayout(this);
    auto *group = new QGroupBox(QStringLiteral(" 起動するデータを選択してください "));
    auto *g = new QVBoxLayout(group);
    RB_SAMPLE = new QRadioButton(QStringLiteral("サンプルデータ(&S)"));
    RB_SAMPLE->setObjectName(QStringLiteral("RB_SAMPLE"));
    auto *sampleNote = new QLabel(QStringLiteral("2013年7月分のサンプルデータが入っています。\n操作の練習や動作の確認にお使いください。"));
    // The 24-pixel indent sets each note off under the radio button it belongs to.
    sampleNote->setIndent(24);
    RB_DATA = new QRadioButton(QStringLiteral("入力用データ(&N)"));
    RB_DATA->setObjectName(QStringLiteral("RB_DATA"));
    auto *dataNote = new QLabel(QStringLiteral("実際の業務で入力するデータです。"));
    dataNote->setIndent(24);
    // The working data is preselected, so pressing OK alone starts on it.
    RB_DATA->setChecked(true);
    g->addWidget(RB_SAMPLE);
    g->addWidget(sampleNote);
    g->addSpacing(8);
    g->addWidget(RB_DATA);
    g->addWidget(dataNote);
    layout->addWidget(group);
    CB_NOT = new QCheckBox(QStringLiteral("次回から起動時にこのダイアログを表示しない(&D)"));
    CB_NOT->setObjectName(QStringLiteral("CB_NOT"));
    layout->addWidget(CB_NOT);
    auto *buttons = new QDialogButtonBox;
    buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    layout->addWidget(buttons);
    // Input conventions are installed last, once every child widget exists.
    ui::installInputConventions(this);
}

} // namespace tamarack::shell
