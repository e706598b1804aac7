#include "payroll/ui/Fkyuyo_insert.h"

#include "data/DMdb_lookup.h"
#include "data/DMdb_m.h"
#include "db/Statement.h"
#include "masters/ui/Fsyain_list.h"
#include "payroll/PayPeriod.h"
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
#include <QToolButton>
#include <QVBoxLayout>

namespace tamarack::payroll {

using namespace Qt::StringLiterals;


TF_kyuyo_insert::TF_kyuyo_insert(int year, int month, QWidget *parent)
    : QDialog(parent), m_year(year), m_month(month)
{
    setObjectName(u"F_kyuyo_insert"_s);
    setWindowTitle(u"新規給与集計"_s);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(u"新規に給与を集計する隊員を選択してください。"_s, this));
    auto *grid = new QGridLayout;
    E_SYAIN_CD = new QLineEdit(this);
    E_SYAIN_CD->setObjectName(u"E_SYAIN_CD"_s);
    E_SYAIN_CD->setToolTip(u"隊員のコード番号を入力します。"_s);
    E_SYAIN_CD->setMaxLength(10);
    E_SYAIN_CD->setFixedWidth(100);
    ui::setImeMode(E_SYAIN_CD, ui::ImeMode::Closed);
    auto *list = new QToolButton(this);
    list->setObjectName(u"BB_SYAIN"_s);
    list->setText(u"…"_s);
    list->setFocusPolicy(Qt::NoFocus);
    E_SYAIN_NAME = new QLineEdit(this);
    E_SYAIN_NAME->setObjectName(u"E_SYAIN_NAME"_s);
    E_SYAIN_NAME->setReadOnly(true);
    E_SYAIN_NAME->setFocusPolicy(Qt::NoFocus);
    auto *guardLine = new QHBoxLayout;
    guardLine->addWidget(E_SYAIN_CD);
    guardLine->addWidget(list);
    guardLine->addWidget(E_SYAIN_NAME, 1);
    grid->addWidget(ui::labelPanel(u"隊員"_s, this), 0, 0);
    grid->addLayout(guardLine, 0, 1);
    E_S_DATE = new ui::DateField(u"開始日"_s, this);
    E_S_DATE->setObjectName(u"E_S_DATE"_s);
    E_E_DATE = new ui::DateField(u"終了日"_s, this);
    E_E_DATE->setObjectName(u"E_E_DATE"_s);
    auto *period = new QHBoxLayout;
    period->addWidget(E_S_DATE);
    period->addWidget(new QLabel(u"～"_s, this));
    period->addWidget(E_E_DATE);
    period->addStretch();
    grid->addWidget(ui::labelPanel(u"計算期間"_s, this), 1, 0);
    grid->addLayout(period, 1, 1);
    E_SHIKYUBI = new ui::DateField(u"給与支給日"_s, this);
    E_SHIKYUBI->setObjectName(u"E_SHIKYUBI"_s);
    auto *payLine = new QHBoxLayout;
    payLine->addWidget(E_SHIKYUBI);
    payLine->addStretch();
    grid->addWidget(ui::labelPanel(u"給与支給日"_s, this), 2, 0);
    grid->addLayout(payLine, 2, 1);
    layout->addLayout(grid);

    auto *execute = new QPushButton(u"実行(&E)"_s, this);
    execute->setObjectName(u"B_COMMIT"_s);
    execute->setAutoDefault(false);
    auto *cancel = new QPushButton(u"キャンセル"_s, this);
    cancel->setObjectName(u"B_CANCEL"_s);
    cancel->setToolTip(u"キャンセルして画面を閉じます。"_s);
    cancel->setAutoDefault(false);
    QAction *A_COMMIT = ui::makeAction(this, u"A_COMMIT"_s, u"実行(&E)"_s);
    connect(A_COMMIT, &QAction::triggered, this, &TF_kyuyo_insert::commit);
    connect(execute, &QPushButton::clicked, A_COMMIT, &QAction::trigger);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(execute);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);

    auto pick = [this] {
        if (const auto key = masters::pickEmployeeKey(this, E_SYAIN_CD->text())) {
            const QString code =
                ui::Session::current().lookup.CDS_T_SYAIN().lookup(u"SYAIN_ID", Value(*key), u"SYAIN_CD").toText();
            if (!code.isEmpty())
                E_SYAIN_CD->setText(code);
        }
        E_SYAIN_CD->setFocus();
    };
    connect(list, &QToolButton::clicked, this, pick);
    QAction *A_LIST = ui::makeAction(this, u"A_LIST"_s, u"リスト"_s, Qt::Key_F4);
    connect(A_LIST, &QAction::triggered, this, [this, pick] {
        if (E_SYAIN_CD->hasFocus())
            pick();
    });
    connect(E_SYAIN_CD, &QLineEdit::textChanged, this, [this] { guardChanged(); });
    fillDates(u"月払い"_s);
    ui::installInputConventions(this);
    E_SYAIN_CD->setFocus();
}

void TF_kyuyo_insert::guardChanged()
{
    const QString upper = E_SYAIN_CD->text().toUpper();
    if (upper != E_SYAIN_CD->text()) {
        E_SYAIN_CD->setText(upper); // comes back here
        return;
    }
    m_syainId.clear();
    E_SYAIN_NAME->clear();
    const QString code = upper.trimmed();
    if (code.isEmpty())
        return;
    db::Statement q(ui::Session::current().dm.SQLC_DB,
                    u"SELECT SYAIN_ID, SYAIN_NAME, SHIKYU_KUBUN FROM T_SYAIN WHERE SYAIN_CD = :SYAIN_CD"_s);
    q.bind(u"SYAIN_CD"_s, Value(code));
    q.open();
    if (!q.fetch())
        return;
    m_syainId = q.value(0).toText();
    E_SYAIN_NAME->setText(q.value(1).toText());
    const QString kind = q.value(2).toText();
    fillDates(kind.isEmpty() ? u"月払い"_s : kind);
}

void TF_kyuyo_insert::fillDates(const QString &payKind)
{
    ui::Session &s = ui::Session::current();
    const PayDates d = defaultPayDates(payKind, m_year, m_month, PayCalendar::fromCompany(s.lookup.CDS_T_KAISYA()),
                                       s.today());
    E_S_DATE->setDate(d.from);
    E_E_DATE->setDate(d.to);
    E_SHIKYUBI->setDate(d.payDate);
}

void TF_kyuyo_insert::commit()
{
    auto refuse = [](const QString &message, QWidget *focus) {
        ui::messages().warning(message);
        focus->setFocus();
    };
    if (m_syainId.isEmpty())
        return refuse(u"隊員を選択してください。"_s, E_SYAIN_CD);
    if (!ui::periodAccepted(E_S_DATE, E_E_DATE))
        return;
    if (!E_SHIKYUBI->date().isValid())
        return refuse(u"日付として認識できません。"_s, E_SHIKYUBI->edit());
    accept();
}

} // namespace tamarack::payroll
