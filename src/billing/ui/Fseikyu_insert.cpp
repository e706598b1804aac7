#include "billing/ui/Fseikyu_insert.h"

#include "core/ClosingPeriod.h"
#include "db/Statement.h"
#include "masters/ui/Fcust_list.h"
#include "ui/DateField.h"
#include "ui/ImeMode.h"
#include "ui/InputConventions.h"
#include "ui/LabelPanel.h"
#include "ui/Session.h"
#include "ui/WindowState.h"

#include <QAction>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

namespace tamarack::billing {

using namespace Qt::StringLiterals;

TF_seikyu_insert::TF_seikyu_insert(db::Connection &connection, int year, int month, QWidget *parent)
    : QDialog(parent), m_db(connection)
{
    setObjectName(u"F_seikyu_insert"_s);
    setWindowTitle(u"請求書作成条件"_s);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(u"請求書を作成する条件を指定してください。"_s, this));
    auto *grid = new QGridLayout;

    E_CUST_CD = new QLineEdit(this);
    E_CUST_CD->setObjectName(u"E_CUST_CD"_s);
    E_CUST_CD->setMaxLength(10);
    E_CUST_CD->setMaximumWidth(100);
    E_CUST_CD->setToolTip(u"契約先のコード番号を入力します。"_s);
    ui::setImeMode(E_CUST_CD, ui::ImeMode::Closed);
    auto *custButton = new QToolButton(this);
    custButton->setObjectName(u"BB_CUST_CD"_s);
    custButton->setText(u"…"_s);
    custButton->setFocusPolicy(Qt::NoFocus);
    E_CUST_NAME = new QLineEdit(this);
    E_CUST_NAME->setObjectName(u"E_CUST_NAME"_s);
    E_CUST_NAME->setReadOnly(true);
    E_CUST_NAME->setFocusPolicy(Qt::NoFocus);
    auto *cust = new QHBoxLayout;
    cust->addWidget(E_CUST_CD);
    cust->addWidget(custButton);
    cust->addWidget(E_CUST_NAME, 1);
    grid->addWidget(ui::labelPanel(u"契約先"_s, this), 0, 0);
    grid->addLayout(cust, 0, 1);

    E_Y = new QSpinBox(this);
    E_Y->setObjectName(u"E_Y"_s);
    E_Y->setRange(1900, 2100);
    E_Y->setToolTip(u"年を入力します。"_s);
    E_M = new QSpinBox(this);
    E_M->setObjectName(u"E_M"_s);
    E_M->setRange(1, 12);
    E_M->setToolTip(u"月を入力します。"_s);
    E_Y->setValue(year);
    E_M->setValue(month);
    E_SHIMEBI = new QLineEdit(this);
    E_SHIMEBI->setObjectName(u"E_SHIMEBI"_s);
    E_SHIMEBI->setReadOnly(true);
    E_SHIMEBI->setFocusPolicy(Qt::NoFocus);
    E_SHIMEBI->setMaximumWidth(60);
    auto *ym = new QHBoxLayout;
    ym->addWidget(E_Y);
    ym->addWidget(new QLabel(u"年"_s, this));
    ym->addWidget(E_M);
    ym->addWidget(new QLabel(u"月"_s, this));
    ym->addSpacing(16);
    ym->addWidget(ui::labelPanel(u"締め日"_s, this));
    ym->addWidget(E_SHIMEBI);
    ym->addStretch();
    grid->addWidget(ui::labelPanel(u"作成年月"_s, this), 1, 0);
    grid->addLayout(ym, 1, 1);

    E_S_DATE = new ui::DateField(u"開始日"_s, this);
    E_S_DATE->setObjectName(u"E_S_DATE"_s);
    E_E_DATE = new ui::DateField(u"終了日"_s, this);
    E_E_DATE->setObjectName(u"E_E_DATE"_s);
    for (ui::DateField *d : {E_S_DATE, E_E_DATE}) {
        d->edit()->setMaxLength(10);
        d->edit()->setToolTip(u"日付を入力します。"_s);
    }
    const QDate first(year, month, 1);
    E_S_DATE->setDate(first);
    E_E_DATE->setDate(QDate(year, month, first.daysInMonth()));
    auto *period = new QHBoxLayout;
    period->addWidget(E_S_DATE);
    period->addWidget(new QLabel(u"～"_s, this));
    period->addWidget(E_E_DATE);
    period->addStretch();
    grid->addWidget(ui::labelPanel(u"日付"_s, this), 2, 0);
    grid->addLayout(period, 2, 1);
    layout->addLayout(grid);

    auto *execute = new QPushButton(u"実行(&E)"_s, this);
    execute->setObjectName(u"B_COMMIT"_s);
    execute->setAutoDefault(false);
    auto *cancel = new QPushButton(u"キャンセル"_s, this);
    cancel->setObjectName(u"B_CANCEL"_s);
    cancel->setAutoDefault(false);
    QAction *commitAction = ui::makeAction(this, u"A_COMMIT"_s, u"実行(&E)"_s);
    QAction *cancelAction = ui::makeAction(this, u"A_CANCEL"_s, u"キャンセル"_s, Qt::Key_F12);
    QAction *list = ui::makeAction(this, u"A_LIST"_s, u"リスト"_s, Qt::Key_F4);
    connect(commitAction, &QAction::triggered, this, &TF_seikyu_insert::commit);
    connect(cancelAction, &QAction::triggered, this, &QDialog::reject);
    connect(execute, &QPushButton::clicked, commitAction, &QAction::trigger);
    connect(cancel, &QPushButton::clicked, cancelAction, &QAction::trigger);
    connect(custButton, &QToolButton::clicked, this, &TF_seikyu_insert::pickCustomer);
    connect(list, &QAction::triggered, this, [this] {
        if (E_CUST_CD->hasFocus())
            pickCustomer();
        for (ui::DateField *d : {E_S_DATE, E_E_DATE})
            if (d->edit()->hasFocus())
                d->pick();
    });
    connect(E_CUST_CD, &QLineEdit::textChanged, this, &TF_seikyu_insert::customerChanged);
    for (QSpinBox *s : {E_Y, E_M})
        connect(s, &QSpinBox::valueChanged, this, &TF_seikyu_insert::periodFromClosingDay);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(execute);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    ui::installInputConventions(this);
}

void TF_seikyu_insert::customerChanged()
{
    const QString code = E_CUST_CD->text().trimmed();
    if (code.isEmpty()) {
        m_custId.clear();
        E_CUST_NAME->clear();
        return;
    }
    // The code is a parameter: what is typed never becomes statement text.
    db::Statement q(m_db, u"SELECT CUST_ID, CUST_NAME, SHIMEBI FROM T_CUSTMOR WHERE CUST_CD = :CUST_CD"_s);
    q.bind(u"CUST_CD"_s, Value(code.toUpper()));
    q.open();
    const bool found = q.fetch();
    m_custId = found ? q.value(0).toText() : QString();
    E_CUST_NAME->setText(found ? q.value(1).toText() : QString());
    const QString day = found ? q.value(2).toText() : QString();
    E_SHIMEBI->setText(day.isEmpty() ? u"末日"_s : day);
    periodFromClosingDay();
}

void TF_seikyu_insert::periodFromClosingDay()
{
    if (E_SHIMEBI->text().isEmpty())
        return;
    const QDate from = CALC_START_DATE(E_Y->value(), E_M->value(), E_SHIMEBI->text());
    const QDate to = CALC_END_DATE(E_Y->value(), E_M->value(), E_SHIMEBI->text());
    if (!from.isValid() || !to.isValid()) {
        E_SHIMEBI->clear();
        return;
    }
    E_S_DATE->setDate(from);
    E_E_DATE->setDate(to);
}

void TF_seikyu_insert::pickCustomer()
{
    const QString code = masters::pickCustomerCode(this, E_CUST_CD->text().toUpper());
    if (code.isEmpty())
        return;
    E_CUST_CD->setText(code);
    E_CUST_CD->setFocus();
    E_CUST_CD->end(false);
}

QDate TF_seikyu_insert::from() const
{
    return E_S_DATE->date();
}

QDate TF_seikyu_insert::to() const
{
    return E_E_DATE->date();
}

void TF_seikyu_insert::commit()
{
    auto &messages = ui::messages();
    // A code no customer has is refused as an empty one: the invoice needs its customer.
    if (E_CUST_CD->text().trimmed().isEmpty() || m_custId.isEmpty()) {
        messages.warning(u"契約先を選択してください。"_s);
        E_CUST_CD->setFocus();
        return;
    }
    if (ui::periodAccepted(E_S_DATE, E_E_DATE))
        accept();
}

} // namespace tamarack::billing
