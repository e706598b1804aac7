/*
 * Deletes the work records, invoices and pay statements of a date range. The constructor builds
 * two date fields that default to the whole previous calendar year, plus one check box per kind.
 * commit checks the input in order: a kind is chosen, both dates are readable, the end is not
 * before the start, and the user confirms. It then fills a PeriodDeletion with the configured
 * retention years and asks documentsUnderRetention for retained documents. If there are any, it
 * asks for a reason before calling deletePeriod once. Only a successful deletion reopens the
 * lookups and closes the dialog.
 */
#include "maintenance/ui/Fdelete.h"

#include "core/DateText.h"
#include "data/DMdb_lookup.h"
#include "data/DMdb_m.h"
#include "data/settings/Config.h"
#include "maintenance/PeriodDeletion.h"
#include "ui/DateField.h"
#include "ui/ImeMode.h"
#include "ui/InputConventions.h"
#include "ui/Session.h"
#include "ui/WaitCursor.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace tamarack::maintenance {

TF_delete::TF_delete(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("F_delete"));
    setWindowTitle(QStringLiteral("データ削除"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("指定期間のデータを削除します。")));
    auto *warn = new QLabel(QStringLiteral("※　データ削除を実行する前に必ずバックアップを取ってください。\n　　一度削除すると元には戻せません。"));
    warn->setStyleSheet(QStringLiteral("color: #c00000;"));
    layout->addWidget(warn);

    auto *period = new QGroupBox(QStringLiteral("削除する期間"));
    auto *row = new QHBoxLayout(period);
    auto dateField = [&](const QString &name, const QString &caption) {
        auto *field = new ui::DateField(caption);
        field->edit()->setObjectName(name);
        field->setFixedWidth(130);
        row->addWidget(field);
        return field->edit();
    };
    // The defaults cover the year before the session's today: on 2025-03-10 the fields read
    // 2024-01-01 and 2024-12-31 in DateFormat.
    const int lastYear = ui::Session::current().today().year() - 1;
    E_S_DATE = dateField(QStringLiteral("E_S_DATE"), QStringLiteral("開始日"));
    row->addWidget(new QLabel(QStringLiteral("～")));
    E_E_DATE = dateField(QStringLiteral("E_E_DATE"), QStringLiteral("終了日"));
    row->addStretch();
    E_S_DATE->setText(QDate(lastYear, 1, 1).toString(DateFormat));
    E_E_DATE->setText(QDate(lastYear, 12, 31).toString(DateFormat));
    layout->addWidget(period);

    auto *kinds = new QGroupBox(QStringLiteral("削除するデータ"));
    auto *k = new QVBoxLayout(kinds);
    CB_KANSEI = new QCheckBox(QStringLiteral("実績データ(&J)"));
    CB_SEIKYU = new QCheckBox(QStringLiteral("請求書データ(&S)"));
    CB_KYUYO = new QCheckBox(QStringLiteral("給与データ(&M)"));
    for (auto *c : {CB_KANSEI, CB_SEIKYU, CB_KYUYO})
        k->addWidget(c);
    layout->addWidget(kinds);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    A_COMMIT = new QPushButton(QStringLiteral("実行(&E)"));
    auto *cancel = new QPushButton(QStringLiteral("キャンセル"));
    cancel->setShortcut(Qt::Key_F12);
    // Neither button is auto-default, so pressing Enter in a date field never clicks Execute.
    A_COMMIT->setAutoDefault(false);
    cancel->setAutoDefault(false);
    buttons->addWidget(A_COMMIT);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    connect(A_COMMIT, &QPushButton::clicked, this, &TF_delete::commit);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    ui::installInputConventions(this);
}

void TF_delete::commit()
{
    ui::Session &s = ui::Session::current();
    if (!CB_KANSEI->isChecked() && !CB_SEIKYU->isChecked() && !CB_KYUYO->isChecked()) {
        s.messages().warning(QStringLiteral("削除するデータを選択して下さい。"));
        return;
    }
    const QDate from = parseDateText(E_S_DATE->text());
    const QDate to = parseDateText(E_E_DATE->text());
    // The start date is checked first, so focus lands on the first unreadable field.
    for (auto [field, date] : {std::pair{E_S_DATE, from}, std::pair{E_E_DATE, to}}) {
        if (!date.isValid()) {
            field->setFocus();
            s.messages().warning(QStringLiteral("日付として認識できません。"));
            return;
        }
    }
    // Equal dates pass because both days are included, so from = to deletes a single day.
    if (to < from) {
        E_S_DATE->setFocus();
        s.messages().warning(QStringLiteral("期間として正しくありません。"));
        return;
    }
    if (!s.messages().confirm(QStringLiteral("データを削除します。よろしいですか？")))
        return;
    // `today` keeps its default, the clock's current date, rather than the session's today used
    // for the field defaults. Retention is measured against it.
    PeriodDeletion what{.from = from, .to = to, .workRecords = CB_KANSEI->isChecked(), .invoices = CB_SEIKYU->isChecked(),
                        .payStatements = CB_KYUYO->isChecked(), .keepYearsInvoices = s.config.kankyo.KEEP_YEARS_SEIKYU,
                        .keepYearsPay = s.config.kankyo.KEEP_YEARS_KYUYO};
    // Issued documents still inside their retention go only with a reason, which their history keeps.
    const auto kept = documentsUnderRetention(s.dm.SQLC_DB, what);
    if (!kept.empty()) {
        // The question gives the full count but names only the first retained document's kind,
        // number and keep-until date.
        const auto reason = s.messages().askReason(
            QStringLiteral("保存期間内の発行済み書類が %1 件あります（%2 No %3 は %4 まで保存）。\r\n削除する理由を入力してください。")
                .arg(kept.size())
                .arg(data::docKindText(kept.front().kind), kept.front().docNo,
                     kept.front().keptUntil.toString(QStringLiteral("yyyy/MM/dd"))));
        // Cancelling the reason leaves everything untouched.
        if (!reason)
            return;
        what.reason = *reason;
    }
    ui::WaitCursor wait;
    // With a transaction already open on the session connection, nothing is deleted and no message
    // is shown. The wait cursor ends with the scope.
    if (s.dm.SQLC_DB.inTransaction())
        return;
    QString error;
    if (!deletePeriod(s.dm.SQLC_DB, what, &error)) {
        // The cursor is restored before each message box so the boxes are not shown under the wait
        // cursor.
        wait.restore();
        // The system's text is shown first, then the general notice. deletePeriod has already
        // rolled everything back.
        s.messages().error(error);
        s.messages().error(QStringLiteral("削除エラーが発生しました。データは削除できませんでした。"));
        return;
    }
    s.lookup.openAll();
    wait.restore();
    s.messages().information(QStringLiteral("データの削除が完了しました。"));
    accept();
}

} // namespace tamarack::maintenance
