// Printing from the payroll windows with a real database: the batch selection window
// and its refusal, the statements and allowance statements it prints, the payroll list,
// the guards' labels and the editor's two documents, each ending in the preview.
#include "PayrollFixture.h"

#include "payroll/DMdb_kyuyo.h"
#include "payroll/report/Fap_kyuyo.h"
#include "payroll/ui/Fkyuyo.h"
#include "payroll/ui/Fkyuyo_print.h"
#include "payroll/ui/Fkyuyo_sub.h"
#include "payroll/ui/PayrollSession.h"
#include "reports/ui/Flabel.h"
#include "reports/ui/Fpreview_vb.h"
#include "support/UiSession.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

using namespace tamarack;
using namespace tamarack::payroll;
using namespace Qt::StringLiterals;

namespace {

struct PrintUi : test::UiSession {
    PrintUi()
    {
        session.sampleMode = true; // the list opens on July 2013
        for (const QString &statement : QString::fromUtf8(test::payrollFixtureSql()).split(u";\n"_s, Qt::SkipEmptyParts)) {
            if (!statement.trimmed().isEmpty())
                db::exec(dm.SQLC_DB, statement.trimmed());
        }
        db::exec(dm.SQLC_DB, u"UPDATE T_SYAIN SET YUBIN = '105-0001', ADDRESS1 = '東京都', ADDRESS2 = '港区' WHERE SYAIN_ID = '0000000002'"_s);
        for (const char *table : {"T_KAISYA", "T_SYAIN", "T_CUSTMOR", "T_GENBA", "T_TEATE", "T_KOJO"})
            lookup.refresh(QString::fromLatin1(table));
        runPayrollBatch(dm.SQLC_DB, dmKyuyo(), test::PayrollFixture::july());
    }

    // The next preview: its page names, kept before it closes.
    void capturePreview(QStringList &pages)
    {
        scripts << [&pages](QDialog &d) {
            const auto &doc = static_cast<reports::TF_preview_vb &>(d).document();
            pages.clear();
            for (int i = 0; i < doc.pageCount(); ++i)
                pages << doc.page(i).name();
            return int(QDialog::Rejected);
        };
    }
};

} // namespace

class TestPayslipWindows : public QObject {
    Q_OBJECT

private slots:
    // "OK" with nothing chosen warns and stays; all chosen but the current row prints the
    // others' statements, and the allowance statement only where there are day allowances.
    void batchSelection()
    {
        PrintUi s;
        TF_kyuyo w;
        w.show();
        QVERIFY(w.A_PRINT->isEnabled());
        QString counts;
        bool refusedFirst = false;
        s.scripts << [&](QDialog &d) {
            auto &chooser = static_cast<TF_kyuyo_print &>(d);
            chooser.B_OK->click();
            refusedFirst = !chooser.confirmed() && s.messages.texts(u"warning"_s) == QStringList{u"印刷する隊員を選択してください。"_s};
            chooser.A_ALL_ON->trigger();
            chooser.CDS_KYUYO_PRINT().locate(u"SYAIN_CD", Value(u"102"_s));
            chooser.A_SELECT->trigger(); // 102 off again
            counts = chooser.L_SU->text();
            chooser.CB_TEATE->setChecked(true);
            chooser.B_OK->click();
            return d.result();
        };
        QStringList pages;
        s.capturePreview(pages);
        w.A_P_KINMUJISSEKI->trigger();
        QCOMPARE(s.dialogs, (QStringList{u"F_kyuyo_print"_s, u"F_preview_vb"_s}));
        QVERIFY(refusedFirst);
        QCOMPARE(counts, u"2 / 3"_s);
        const QString statement = payslipLayout(s.lookup.CDS_T_KAISYA().rowAt(0).value(u"KYUYO_FORMAT").toText()).statementSheet;
        const QString allowances = payslipLayout(s.lookup.CDS_T_KAISYA().rowAt(0).value(u"KYUYO_FORMAT").toText()).newAllowanceSheet;
        // 101 with its day allowances, 103 without
        QCOMPARE(pages, (QStringList{statement, allowances, statement}));
        QVERIFY(!dmKyuyo().hasPendingChanges());

        // Cancelled: nothing printed.
        s.dialogs.clear();
        w.A_P_KINMUJISSEKI->trigger();
        QCOMPARE(s.dialogs, QStringList{u"F_kyuyo_print"_s});
    }

    void payrollListAndLabels()
    {
        PrintUi s;
        TF_kyuyo w;
        w.show();
        QStringList pages;
        s.capturePreview(pages);
        w.A_P_ICHIRAN->trigger();
        QCOMPARE(pages, QStringList{u"給与一覧表"_s});

        // Labels: the chooser without the allowance choice, the label sheet, the preview.
        s.dialogs.clear();
        bool teateHidden = false;
        s.scripts << [&](QDialog &d) {
            auto &chooser = static_cast<TF_kyuyo_print &>(d);
            teateHidden = chooser.CB_TEATE->isHidden();
            chooser.CDS_KYUYO_PRINT().locate(u"SYAIN_CD", Value(u"102"_s));
            chooser.A_SELECT->trigger();
            chooser.B_OK->click();
            return d.result();
        };
        bool onlyAll = false;
        s.scripts << [&](QDialog &d) {
            auto &sheet = static_cast<reports::TF_label &>(d);
            onlyAll = sheet.RB_ALL->isChecked() && !sheet.RB_ONE->isEnabled();
            sheet.ok();
            return d.result();
        };
        QString text;
        s.scripts << [&](QDialog &d) {
            const auto &doc = static_cast<reports::TF_preview_vb &>(d).document();
            for (const auto &box : doc.page(0).textBoxes())
                for (const auto &run : box.runs)
                    text += run.text;
            return int(QDialog::Rejected);
        };
        w.A_P_LABEL->trigger();
        QCOMPARE(s.dialogs.size(), 3);
        QVERIFY(teateHidden);
        QVERIFY(onlyAll);
        QVERIFY2(text.contains(u"石井 次郎　様"_s) && text.contains(u"東京都港区"_s), qPrintable(text));
        QVERIFY(!text.contains(u"青木"_s));
    }

    // The editor prints what it shows: the statement and its allowance statement.
    void editorDocuments()
    {
        PrintUi s;
        DM_db_kyuyo &dm = dmKyuyo();
        const QString id = db::scalar(s.dm.SQLC_DB, u"SELECT KYUYO_ID FROM T_KYUYO WHERE SYAIN_ID = '0000000001'"_s).toText();
        dm.KYUYO_OPEN(id, OpenMode::Edit);
        TF_kyuyo_sub editor(dm, false);
        editor.show();
        QStringList pages;
        s.capturePreview(pages);
        editor.A_P_KYUYO_MEISAI->trigger();
        QCOMPARE(pages.size(), 1);
        QVERIFY(pages[0].startsWith(u"勤務実績明細書"_s));
        s.capturePreview(pages);
        editor.A_P_TEATE_MEISAI->trigger();
        QCOMPARE(pages.size(), 1);
        QVERIFY(pages[0].startsWith(u"手当明細書2"_s));
        QVERIFY(s.messages.texts(u"error"_s).isEmpty());
    }
};

QTEST_MAIN(TestPayslipWindows)
#include "tst_payslip_windows.moc"
