// 計算の内訳 from the entry window: F5 (or the tool button) on the current row opens the
// working of that row, closed again by Esc; nothing of the record changes.
#include "EntryWindowFixture.h"

#include "ui/CalcTraceDialog.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

using namespace tamarack;
using namespace tamarack::work_records;
using namespace Qt::StringLiterals;
using entry::EntryGrid;
using entry::Tab;

class TestEntryExplain : public QObject {
    Q_OBJECT

    std::unique_ptr<test::EntryWindowSession> s;

    // The next dialog runs for real and is closed by Esc once its text has been read.
    std::shared_ptr<QString> readNextDialog()
    {
        auto text = std::make_shared<QString>();
        s->scripts << [text](QDialog &d) {
            QTimer::singleShot(0, &d, [&d, text] {
                d.activateWindow();
                QApplication::setActiveWindow(&d);
                if (auto *view = d.findChild<QPlainTextEdit *>(u"M_UTIWAKE"_s))
                    *text = d.findChild<QLabel *>(u"L_SUBJECT"_s)->text() + u'\n' + view->toPlainText();
                QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &d, Qt::Key_Escape);
            });
            return d.exec();
        };
        return text;
    }

private slots:
    void init() { s = std::make_unique<test::EntryWindowSession>(); }
    void cleanup() { s.reset(); }

    void opensOnTheCurrentRow()
    {
        auto w = s->open();
        QVERIFY(w);
        data::DataSet &r = w->dm().CDS_JISSEKI_GENBA;
        for (const auto &[guard, end] : {std::pair{u"101"_s, u"17:00:00"_s}, std::pair{u"103"_s, u"19:30:00"_s}}) {
            r.append();
            r.field(J::JISSEKI_DATE).setText(u"2013/07/01"_s);
            r.field(J::SYAIN_ID).setText(guard);
            r.field(J::S_JOBAN).setText(u"08:00:00"_s);
            r.field(J::S_GEBAN).setText(end);
            r.field(J::G_S_KUBUN_ID).setText(u"01"_s);
            r.field(J::G_K_KUBUN_ID).setText(u"01"_s);
            r.post();
        }
        EntryGrid *g = w->grid(Tab::Both);
        r.moveTo(1);
        g->setFocus();
        const QString second = r.field(J::JISSEKI_ID).asText();
        const QString pay = CalcTrace::number(r.field(J::K_GOKEI_KIN).asDecimal());
        const bool pendingBefore = w->dm().hasPendingChanges();

        const auto text = readNextDialog();
        test::press(g, Qt::Key_F5);
        QCOMPARE(s->dialogs, QStringList{u"F_keisan_utiwake"_s});
        QVERIFY2(text->contains(u"実績 "_s + second), qPrintable(*text));
        QVERIFY(text->contains(u"上田 三郎"_s));        // guard 103, the current row's
        QVERIFY(text->contains(u"→ 残業時間 2.5時間（150分）"_s));
        QVERIFY(text->contains(u"→ 給与 "_s + pay));
        QVERIFY(text->contains(u"すべて一致"_s));
        QCOMPARE(r.currentIndex(), 1);
        QCOMPARE(w->dm().hasPendingChanges(), pendingBefore);
        QVERIFY(!w->findChild<ui::CalcTraceDialog *>()); // gone again

        // The tool button does the same for the row now current.
        r.moveTo(0);
        const auto first = readNextDialog();
        auto *button = qobject_cast<QToolButton *>(w->findChild<QToolBar *>(u"TB_JISSEKI"_s)->widgetForAction(w->A_KEISAN));
        QVERIFY(button);
        QTest::mouseClick(button, Qt::LeftButton);
        QApplication::processEvents();
        QVERIFY(first->contains(u"青木 一郎"_s));
        QVERIFY(!first->contains(u"上田 三郎"_s));
    }
};

QTEST_MAIN(TestEntryExplain)
#include "tst_entry_explain.moc"
