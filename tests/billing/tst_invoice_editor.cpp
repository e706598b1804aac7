// The invoice editor as a clerk drives it: the program's own message boxes answered by key,
// the focus moving as a window manager moves it. Amounts the invoice computes take no
// typing; the tax fields follow the invoice's values as they are written; a heading with
// money and no site is refused with its reason wherever the clerk goes next.
#include "BillingFixture.h"

#include "billing/DMdb_seikyu.h"
#include "billing/InvoiceBatch.h"
#include "billing/ui/Fseikyu_sub.h"
#include "data/dataset/DataSetModel.h"
#include "support/ModalAnswers.h"
#include "support/UiSession.h"
#include "ui/DataGrid.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QToolButton>

using namespace tamarack;
using billing::TF_seikyu_sub;

namespace {

// Customer 001's invoice of July 2013 (東和ビル with man-days and a material line), open in
// its editor, with the program's own message boxes answered by key.
struct InvoiceUi : test::UiSession {
    InvoiceUi()
    {
        for (const QString &statement : QString::fromUtf8(test::billingFixtureSql()).split(u";\n"_qs, Qt::SkipEmptyParts))
            if (!statement.trimmed().isEmpty())
                db::exec(dm.SQLC_DB, statement.trimmed());
        lookup.openAll();
        invoice = std::make_unique<billing::DM_db_seikyu>(dm.SQLC_DB, lookup, session.messages());
        auto conditions = test::BillingFixture::july();
        conditions.ninku = conditions.buzai = true;
        billing::runInvoiceBatch(dm.SQLC_DB, *invoice, conditions);
        invoice->SEIKYU_OPEN(scalar(u"SELECT SEIKYU_ID FROM T_SEIKYU WHERE CUST_ID = '0000000001'"_qs).toText(),
                             billing::OpenMode::Edit);
        editor = std::make_unique<TF_seikyu_sub>(*invoice, false);
    }
    Value scalar(const QString &sql) { return db::scalar(dm.SQLC_DB, sql); }
    test::ModalAnswers modals{session};
    std::unique_ptr<billing::DM_db_seikyu> invoice;
    std::unique_ptr<TF_seikyu_sub> editor;
};

// The grid brought forward and the cell clicked, as the clerk reaches it.
void clickCell(TF_seikyu_sub &e, const QString &gridName, int row, const QString &field)
{
    ui::DataGrid *g = e.grid(gridName);
    QTabWidget *tabs = e.tabs();
    for (int i = 0; i < tabs->count(); ++i)
        if (tabs->widget(i)->isAncestorOf(g))
            tabs->setCurrentIndex(i);
    QApplication::processEvents();
    int column = -1;
    for (int c = 0; c < g->model()->columnCount(); ++c)
        if (g->fieldOfColumn(c) == field)
            column = c;
    const QModelIndex at = g->model()->index(row, column);
    g->scrollTo(at);
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualRect(at).center());
    QApplication::processEvents();
}

// A list chosen by key as a clerk does here (Up and Down move between controls): Alt+Down opens
// it, the arrows walk to the word, Enter chooses it.
void chooseByKey(QComboBox *combo, const QString &word)
{
    if (combo->currentText() == word)
        return;
    combo->setFocus();
    QTest::keyClick(combo, Qt::Key_Down, Qt::AltModifier);
    QAbstractItemView *list = combo->view();
    QTRY_VERIFY(list->isVisible());
    const int target = combo->findText(word);
    while (list->currentIndex().row() != target) {
        const int before = list->currentIndex().row();
        QTest::keyClick(list, list->currentIndex().row() < target ? Qt::Key_Down : Qt::Key_Up);
        if (list->currentIndex().row() == before)
            break;
    }
    QTest::keyClick(list, Qt::Key_Return);
    QTRY_VERIFY(!list->isVisible());
}

} // namespace

class TestInvoiceEditor : public QObject {
    Q_OBJECT

private slots:
    // Computed amounts take no typing and show in the read-only colour.
    void computedAmountsTakeNoTyping_data()
    {
        QTest::addColumn<QString>("grid");
        QTest::addColumn<QString>("field");
        for (const char *f : {"SU", "NINKU_KIN", "BUZAI_KIN", "KIN_TOTAL"})
            QTest::newRow(f) << u"DBG_S_MIDASHI"_qs << QString::fromLatin1(f);
        for (const char *f : {"KINGAKU", "G_KINGAKU"})
            QTest::newRow((std::string("資機材 ") + f).c_str()) << u"DBG_S_BUZAI"_qs << QString::fromLatin1(f);
    }

    void computedAmountsTakeNoTyping()
    {
        QFETCH(QString, grid);
        QFETCH(QString, field);
        InvoiceUi s;
        auto &modals = s.modals;
        auto &dm = s.invoice;
        TF_seikyu_sub &e = *s.editor;
        data::DataSet &ds = grid == u"DBG_S_MIDASHI" ? dm->CDS_S_MIDASHI : dm->CDS_S_BUZAI;
        Value before, after, total;
        bool editable = true;
        test::whenShown(e, [&] {
            clickCell(e, grid, 0, field);
            QVERIFY(!ds.isEmpty());
            before = ds.rowAt(0).value(field);
            const QModelIndex at = e.grid(grid)->currentIndex();
            editable = e.grid(grid)->model()->flags(at) & Qt::ItemIsEditable;
            test::typeText(e, u"99"_qs);
            QTest::keyClick(test::focused(e), Qt::Key_Return);
            QTest::keyClick(test::focused(e), Qt::Key_Tab);
            after = ds.rowAt(0).value(field);
            total = dm->CDS_SEIKYU.field(u"S_GOKEI").value();
            QTest::keyClick(test::focused(e), Qt::Key_F12);
        });
        const Value stored = s.scalar(u"SELECT S_GOKEI FROM T_SEIKYU WHERE CUST_ID = '0000000001'"_qs);
        e.run();
        QVERIFY(!editable);
        QCOMPARE(after, before);
        QCOMPARE(total.toDecimal(), stored.toDecimal());
        QVERIFY2(modals.texts.isEmpty(), qPrintable(modals.texts.join(u'|'))); // nothing changed: no question
    }

    // F8 on a man-day or material line shows its working over the editor, closed by Esc.
    void linesExplainTheirWorking()
    {
        InvoiceUi s;
        auto &modals = s.modals;
        TF_seikyu_sub &e = *s.editor;
        QStringList texts;
        const auto readAndClose = [&texts](QWidget &w) {
            texts << w.findChild<QPlainTextEdit *>(u"M_UTIWAKE"_qs)->toPlainText();
            QTest::keyClick(test::ModalAnswers::focusOf(w), Qt::Key_Escape);
        };
        modals.answers << readAndClose << readAndClose;
        test::whenShown(e, [&] {
            clickCell(e, u"DBG_S_NINKU"_qs, 0, u"SU"_qs);
            QTest::keyClick(test::focused(e), Qt::Key_F8);
            clickCell(e, u"DBG_S_BUZAI"_qs, 1, u"SU"_qs);
            QTest::keyClick(test::focused(e), Qt::Key_F8);
            QTest::keyClick(test::focused(e), Qt::Key_F12);
        });
        e.run();
        QCOMPARE(modals.windows, (QStringList{u"F_keisan_utiwake"_qs, u"F_keisan_utiwake"_qs}));
        QCOMPARE(texts.size(), 2);
        QVERIFY2(texts[0].contains(u"実績 3 件をまとめた行"_qs), qPrintable(texts[0]));
        QVERIFY2(texts[1].contains(u"実績 0000000011 の資機材"_qs), qPrintable(texts[1]));
        QVERIFY(modals.texts.isEmpty()); // nothing changed: no question on closing
    }

    // The tax label, the two discounts and the manual tax follow the list as soon as it is chosen.
    void taxFieldsFollowTheChoiceAtOnce()
    {
        InvoiceUi s;
        auto &modals = s.modals;
        auto &dm = s.invoice;
        TF_seikyu_sub &e = *s.editor;
        QStringList states;
        QString refusedAfterTax;
        auto state = [&] {
            QStringList labels;
            for (QLabel *l : e.findChildren<QLabel *>())
                if (l->text().endsWith(u"消費税等"_qs))
                    labels << l->text();
            states << u"%1 前%2 後%3 税%4"_qs.arg(labels.join(u','))
                          .arg(e.control(u"S_BE_NEBIKI"_qs)->isEnabled() ? u"可"_qs : u"不可"_qs)
                          .arg(e.control(u"S_AF_NEBIKI"_qs)->isEnabled() ? u"可"_qs : u"不可"_qs)
                          .arg(qobject_cast<QLineEdit *>(e.control(u"S_TAX"_qs))->isReadOnly() ? u"自動"_qs : u"手動"_qs);
        };
        test::whenShown(e, [&] {
            auto *kubun = qobject_cast<QComboBox *>(e.control(u"TAX_KUBUN"_qs));
            auto *out = qobject_cast<QComboBox *>(e.control(u"TAX_OUT"_qs));
            chooseByKey(kubun, u"税抜き"_qs);
            chooseByKey(out, u"税込み合計"_qs);
            state();
            chooseByKey(kubun, u"税込み"_qs);
            state();
            chooseByKey(kubun, u"税抜き"_qs);
            chooseByKey(out, u"税抜き合計"_qs);
            state();
            // Typed anyway (the field is disabled on screen): the invoice refuses it.
            QString why;
            dm->CDS_SEIKYU.field(u"S_AF_NEBIKI").setText(u"1000"_qs, &why);
            refusedAfterTax = why;
            QTest::keyClick(e.findChild<QWidget *>(u"CB_TAX_MANUAL_FLG"_qs), Qt::Key_Space);
            state();
            modals.thenKey(Qt::Key_Y, Qt::AltModifier);
            QTest::keyClick(test::focused(e), Qt::Key_F12);
        });
        e.run();
        QCOMPARE(states, QStringList({u"消費税等 前可 後可 税自動"_qs, u"内消費税等 前不可 後可 税自動"_qs,
                                      u"消費税等 前可 後不可 税自動"_qs, u"消費税等 前可 後不可 税手動"_qs}));
        QCOMPARE(refusedAfterTax, u"税抜き合計の場合は税後値引は使用できません。"_qs);
    }

    // Shift+→ goes to the man-day page, which names the heading's site; the navigation steps
    // to the next heading (and is spent at the last); a site code typed into a heading is taken.
    void linePagesFollowTheHeading()
    {
        InvoiceUi s;
        auto &modals = s.modals;
        auto &dm = s.invoice;
        TF_seikyu_sub &e = *s.editor;
        QStringList seen;
        test::whenShown(e, [&] {
            clickCell(e, u"DBG_S_MIDASHI"_qs, 0, u"SU"_qs); // a cell that opens no editor
            QTest::keyClick(test::focused(e), Qt::Key_Right, Qt::ShiftModifier);
            QWidget *page = e.tabs()->currentWidget();
            auto *site = page->findChild<QLabel *>(u"L_GENBA_NAME"_qs);
            QVERIFY(site);
            seen << QString::number(e.tabs()->currentIndex()) << site->text();
            QToolButton *next = nullptr;
            for (QToolButton *b : page->findChildren<QToolButton *>())
                if (b->defaultAction() == e.A_NEXT)
                    next = b;
            QVERIFY(next);
            QTest::mouseClick(next, Qt::LeftButton);
            seen << site->text() << (e.A_NEXT->isEnabled() ? u"次あり"_qs : u"次なし"_qs);
            // Back on the totals, a typed site code on the second heading.
            QTest::keyClick(test::focused(e), Qt::Key_Left, Qt::ShiftModifier);
            clickCell(e, u"DBG_S_MIDASHI"_qs, 1, u"GENBA_ID"_qs);
            test::typeText(e, u"001"_qs);
            QTest::keyClick(test::focused(e), Qt::Key_Return);
            seen << dm->CDS_S_MIDASHI.field(u"GENBA_NAME"_qs).asText();
            modals.thenKey(Qt::Key_Y, Qt::AltModifier);
            QTest::keyClick(test::focused(e), Qt::Key_F12);
        });
        e.run();
        QCOMPARE(seen, QStringList({u"1"_qs, u"東和ビル"_qs, u"東和倉庫"_qs, u"次なし"_qs, u"東和ビル"_qs}));
    }

    // A heading with money but no site: leaving its row and 登録 both say why, and nothing is saved.
    void headingWithMoneyNeedsSite()
    {
        InvoiceUi s;
        auto &modals = s.modals;
        auto &dm = s.invoice;
        TF_seikyu_sub &e = *s.editor;
        bool stayed = false;
        test::whenShown(e, [&] {
            clickCell(e, u"DBG_S_MIDASHI"_qs, 0, u"GETSUGAKU"_qs);
            QTest::keyClick(test::focused(e), Qt::Key_F1); // an empty heading ahead of the first
            clickCell(e, u"DBG_S_MIDASHI"_qs, 0, u"GETSUGAKU"_qs);
            test::typeText(e, u"1000"_qs);
            QTest::keyClick(test::focused(e), Qt::Key_Return);
            QTest::keyClick(test::focused(e), Qt::Key_Down);
            QTest::keyClick(test::focused(e), Qt::Key_F11);
            stayed = e.isVisible();
            modals.thenKey(Qt::Key_Y, Qt::AltModifier);
            QTest::keyClick(test::focused(e), Qt::Key_F12);
        });
        e.run();
        QVERIFY(stayed);
        QVERIFY(!e.saved());
        QVERIFY2(modals.texts.size() >= 3, qPrintable(modals.texts.join(u'|')));
        for (int i = 0; i < modals.texts.size() - 1; ++i) {
            QVERIFY2(modals.texts[i].startsWith(u"金額発生時は"_qs), qPrintable(modals.texts[i]));
            QVERIFY(modals.texts[i].endsWith(u"を選択してください。"_qs));
        }
        QCOMPARE(s.scalar(u"SELECT COUNT(*) FROM T_S_MIDASHI WHERE GENBA_ID IS NULL"_qs).toInt(), 0);
    }
};

QTEST_MAIN(TestInvoiceEditor)
#include "tst_invoice_editor.moc"
