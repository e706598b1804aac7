// The entry window driven from the keyboard on a real database: shifts typed cell by cell
// are stored exactly as the engine computes them, refusals keep the cell's value, row
// management, a save that loses to another desk keeps every edit, and the leaving questions.
#include "EntryWindowFixture.h"
#include "SheetCells.h"
#include "reports/ui/Fpreview_vb.h"
#include "ui/PickerDialog.h"
#include "work_records/ui/Fjisseki_genba_lines.h"

#include "data/dataset/DataSetModel.h"
#include "data/dataset/ValueConvert.h"

#include <QAction>
#include <QLabel>
#include <QTabWidget>
#include <QScrollBar>
#include <QTableView>
#include <QToolButton>
#include <QToolTip>

using namespace tamarack;
using namespace tamarack::work_records;
using namespace Qt::StringLiterals;
using entry::EntryGrid;
using entry::Tab;
using test::press;

namespace {

struct Cell {
    int column; // J::…
    QString text;
};

// What the clerk types for one shift, in the order of the first grid's columns; an empty
// text is a cell passed over with Enter, a marker is ticked with Space.
struct Shift {
    QString guard, sStart, sEnd, sKubun, kKubun;
    QString marker; // "TYUSHI_FLG", "K_KYUJITSU_KUBUN", "MINARAI_FLG" or empty
};

const QVector<int> ComparedColumns{
    J::SYAIN_ID, J::MINARAI_FLG, J::TYUSHI_FLG, J::K_KYUJITSU_KUBUN, J::S_JOBAN, J::S_GEBAN, J::G_S_KUBUN_ID,
    J::S_TANKA, J::S_KYUKEI_JIKAN, J::S_KIHON_JIKAN, J::S_ZANGYO_JIKAN, J::S_GOKEI_JIKAN, J::S_KIHON_KIN,
    J::S_ZANGYO_KIN, J::S_BUZAI_KIN, J::S_GOKEI_KIN, J::K_JOBAN, J::K_GEBAN, J::G_K_KUBUN_ID, J::K_KYUKEI_JIKAN,
    J::K_KIHON_JIKAN, J::K_ZANGYO_JIKAN, J::K_SHINYA_JIKAN, J::K_KYUJITSU_JIKAN, J::K_GOKEI_JIKAN, J::K_KIHON_KIN,
    J::K_ZANGYO_KIN, J::K_SHINYA_KIN, J::K_KYUJITSU_KIN, J::K_TEATE_KIN, J::K_GOKEI_KIN};

// Types one row of the first grid from its date to its pay category.
void typeShift(EntryGrid *g, const QString &date, const Shift &s)
{
    test::typeCell(g, date);
    test::typeCell(g, s.guard);
    for (const char *marker : {"MINARAI_FLG", "K_KYUJITSU_KUBUN", "TYUSHI_FLG"}) {
        QCOMPARE(g->currentField(), QString::fromLatin1(marker));
        if (s.marker == QLatin1String(marker))
            test::press(g, Qt::Key_Space);
        test::typeCell(g, {});
    }
    QCOMPARE(g->currentField(), u"S_JOBAN"_s);
    test::typeCell(g, s.sStart);
    test::typeCell(g, s.sEnd);
    test::typeCell(g, s.sKubun);
    test::typeCell(g, {}); // break as the category gives it
    QCOMPARE(g->currentField(), u"K_JOBAN"_s);
    test::typeCell(g, {});
    test::typeCell(g, {});
    test::typeCell(g, s.kKubun);
}

// The same shift through the engine alone, on a module of its own.
std::vector<Value> engineRow(test::EntryWindowSession &s, const QString &date, const Shift &shift)
{
    test::RecordingMessages messages;
    DM_db_jisseki dm(s.dm.SQLC_DB, s.lookup, messages);
    dm.open(test::key(1), QDate(2013, 8, 1), QDate(2013, 8, 31)); // an empty month: nothing of the window's
    data::DataSet &r = dm.CDS_JISSEKI_GENBA;
    r.append();
    r.field(J::JISSEKI_DATE).setText(date);
    r.field(J::SYAIN_ID).setText(shift.guard);
    if (!shift.marker.isEmpty())
        r.field(shift.marker).setValue(Value(entry::markerWord(shift.marker)));
    const auto clock = [](const QString &digits) { return digits.left(2) + u':' + digits.mid(2) + u":00"_s; };
    r.field(J::S_JOBAN).setText(clock(shift.sStart));
    r.field(J::S_GEBAN).setText(clock(shift.sEnd));
    r.field(J::G_S_KUBUN_ID).setText(shift.sKubun);
    r.field(J::G_K_KUBUN_ID).setText(shift.kKubun);
    r.post();
    std::vector<Value> out;
    for (int c : ComparedColumns)
        out.push_back(r.field(c).value());
    dm.discard();
    return out;
}

Value stored(test::EntryWindowSession &s, const QString &column, const QString &where = {})
{
    return db::scalar(s.dm.SQLC_DB, u"SELECT %1 FROM T_JISSEKI %2"_s.arg(column, where));
}

int recordCount(test::EntryWindowSession &s)
{
    return int(db::scalar(s.dm.SQLC_DB, u"SELECT COUNT(*) FROM T_JISSEKI"_s).toInt());
}

// A few records typed through the engine into the window's module (rows for the row actions).
void addRows(TF_jisseki_genba_sub &w, const QStringList &guards)
{
    data::DataSet &r = w.dm().CDS_JISSEKI_GENBA;
    int day = 1;
    for (const QString &guard : guards) {
        r.append();
        r.field(J::JISSEKI_DATE).setText(u"2013/07/%1"_s.arg(day++, 2, 10, QLatin1Char('0')));
        r.field(J::SYAIN_ID).setText(guard);
        r.field(J::S_JOBAN).setText(u"08:00:00"_s);
        r.field(J::S_GEBAN).setText(u"17:00:00"_s);
        r.field(J::G_S_KUBUN_ID).setText(u"01"_s);
        r.field(J::G_K_KUBUN_ID).setText(u"01"_s);
        r.post();
    }
}

QStringList guardOrder(data::DataSet &r)
{
    QStringList out;
    for (int i = 0; i < r.recordCount(); ++i)
        out << (r.rowAt(i).value(u"SYOKEI_FLG").toText() == u"小計" ? u"小計"_s : r.fieldAt(i, J::SYAIN_ID).text());
    return out;
}

} // namespace

Q_DECLARE_METATYPE(Shift)

class TestEntryWindow : public QObject {
    Q_OBJECT

    std::unique_ptr<test::EntryWindowSession> s;

private slots:
    void init() { s = std::make_unique<test::EntryWindowSession>(); }
    void cleanup() { s.reset(); }

    void typedShiftsAreStoredAsTheEngineComputes_data()
    {
        QTest::addColumn<Shift>("shift");
        QTest::addColumn<QDateTime>("end");
        QTest::newRow("night shift") << Shift{u"101"_s, u"2200"_s, u"0600"_s, u"01"_s, u"02"_s, {}}
                                     << QDateTime(QDate(2013, 7, 6), QTime(6, 0), Qt::UTC);
        QTest::newRow("24-hour duty") << Shift{u"103"_s, u"0800"_s, u"0800"_s, u"02"_s, u"01"_s, {}}
                                      << QDateTime(QDate(2013, 7, 6), QTime(8, 0), Qt::UTC);
        QTest::newRow("cancelled shift") << Shift{u"101"_s, u"0800"_s, u"1700"_s, u"01"_s, u"01"_s, u"TYUSHI_FLG"_s}
                                         << QDateTime(QDate(2013, 7, 5), QTime(17, 0), Qt::UTC);
        QTest::newRow("trainee") << Shift{u"105"_s, u"0900"_s, u"1800"_s, u"01"_s, u"01"_s, {}} // marked by the guard
                                 << QDateTime(QDate(2013, 7, 5), QTime(18, 0), Qt::UTC);
        QTest::newRow("holiday") << Shift{u"106"_s, u"0800"_s, u"1700"_s, u"02"_s, u"01"_s, u"K_KYUJITSU_KUBUN"_s}
                                 << QDateTime(QDate(2013, 7, 5), QTime(17, 0), Qt::UTC);
    }
    void typedShiftsAreStoredAsTheEngineComputes()
    {
        QFETCH(Shift, shift);
        QFETCH(QDateTime, end);
        auto w = s->open();
        QVERIFY(w);
        EntryGrid *g = w->grid(Tab::Both);
        w->A_INSERT->trigger(); // the first row of an empty month
        typeShift(g, u"2013/07/05"_s, shift);
        QVERIFY2(s->messages.entries.isEmpty(), qPrintable(s->messages.last()));
        press(g, Qt::Key_F11);
        QVERIFY2(w->committed(), qPrintable(s->messages.last()));
        QCOMPARE(recordCount(*s), 1);
        QCOMPARE(stored(*s, u"S_GEBAN"_s).toDateTime(), end);

        const std::vector<Value> expected = engineRow(*s, u"2013/07/05"_s, shift);
        for (int i = 0; i < ComparedColumns.size(); ++i) {
            const QString column = jissekiFieldDefs()[ComparedColumns[i]].name;
            Value got = stored(*s, column);
            Value want = expected[i];
            if (want.isNull() || got.isNull()) {
                QVERIFY2(want.isNull() == got.isNull(), qPrintable(column + u": "_s + got.toText() + u" / "_s + want.toText()));
                continue;
            }
            if (const auto *t = std::get_if<QDateTime>(&want.storage())) {
                QCOMPARE(got.toDateTime(), *t);
                continue;
            }
            QVERIFY2(got.toText() == want.toText() || got.toDecimal() == want.toDecimal(),
                     qPrintable(column + u": "_s + got.toText() + u" / "_s + want.toText()));
        }
        if (QTest::currentDataTag() == QByteArray("trainee"))
            QCOMPARE(stored(*s, u"MINARAI_FLG"_s).toText(), u"見習"_s);
        if (shift.marker == u"TYUSHI_FLG")
            QCOMPARE(stored(*s, u"TYUSHI_FLG"_s).toText(), u"中止"_s);
        if (QTest::currentDataTag() == QByteArray("night shift"))
            QVERIFY(stored(*s, u"K_SHINYA_JIKAN"_s).toDecimal() > Decimal4());
    }

    // A site that needs a qualified guard on duty: the rows of the guards on duty while none
    // is are marked as the times are typed, the mark goes once the qualified guard stays, and
    // the records save either way.
    void placementShortfallsAreMarkedAsTyped()
    {
        for (const QString &sql : {u"UPDATE T_GENBA SET HAICHI_SYU = '交通誘導', HAICHI_RIYU = '高速自動車国道', HAICHI_SU = 1 WHERE GENBA_ID = '0000000001'"_s,
                                   u"INSERT INTO T_SHIKAKU (SHIKAKU_ID, SHIKAKU_CD, SHIKAKU_NAME, KENTEI_SYU, KENTEI_KYU) VALUES ('0000000001', '01', '交通誘導警備業務検定2級', '交通誘導', '2級')"_s,
                                   u"INSERT INTO T_SYAIN_SHIKAKU (S_SHIKAKU_ID, SYAIN_ID, SHIKAKU_ID) VALUES ('0000000001', '0000000001', '0000000001')"_s})
            db::exec(s->dm.SQLC_DB, sql);
        auto w = s->open();
        QVERIFY(w);
        data::DataSet &r = w->dm().CDS_JISSEKI_GENBA;
        for (const auto &[guard, end] : {std::pair{u"101"_s, u"12:00:00"_s}, std::pair{u"102"_s, u"17:00:00"_s}}) {
            r.append();
            r.field(J::JISSEKI_DATE).setText(u"2013/07/05"_s);
            r.field(J::SYAIN_ID).setText(guard);
            r.field(J::S_JOBAN).setText(u"09:00:00"_s);
            r.field(J::S_GEBAN).setText(end);
            r.field(J::G_S_KUBUN_ID).setText(u"01"_s);
            r.field(J::G_K_KUBUN_ID).setText(u"01"_s);
            r.post();
        }
        QApplication::processEvents();
        EntryGrid *g = w->grid(Tab::Both);
        const auto rowOf = [&](const QString &guard) {
            for (int i = 0; i < r.recordCount(); ++i)
                if (r.fieldAt(i, J::SYAIN_ID).text() == guard)
                    return i;
            return -1;
        };
        QCOMPARE(g->rowNote(rowOf(u"101"_s)), QString());
        QCOMPARE(g->rowNote(rowOf(u"102"_s)), u"配置基準: 時間単価 12:00～17:00 交通誘導検定 1級または2級が1名不足"_s);
        QCOMPARE(w->grid(Tab::Pay)->rowNote(rowOf(u"102"_s)), g->rowNote(rowOf(u"102"_s)));
        const QPoint cell = g->visualRect(g->model()->index(rowOf(u"102"_s), 3)).center();
        QHelpEvent help(QEvent::ToolTip, cell, g->viewport()->mapToGlobal(cell));
        QApplication::sendEvent(g->viewport(), &help);
        QCOMPARE(QToolTip::text(), g->rowNote(rowOf(u"102"_s))); // anywhere on the row

        r.moveTo(rowOf(u"101"_s));
        r.edit();
        r.field(J::K_GEBAN).setText(u"17:00:00"_s); // the guard's own hours: the pay side's times
        QApplication::processEvents();
        QCOMPARE(g->rowNote(rowOf(u"102"_s)), QString());
        r.field(J::TYUSHI_FLG).setText(u"中止"_s); // a cancelled shift is no one on duty
        QApplication::processEvents();
        QVERIFY(!g->rowNote(rowOf(u"102"_s)).isEmpty());

        // The guard editor opened from the window gives 102 the certificate: the mark goes.
        const auto editSyain = TF_jisseki_genba_sub::editSyain;
        TF_jisseki_genba_sub::editSyain = [&](QWidget *, const QString &syainId) {
            db::exec(s->dm.SQLC_DB, u"INSERT INTO T_SYAIN_SHIKAKU (S_SHIKAKU_ID, SYAIN_ID, SHIKAKU_ID) VALUES ('0000000002', :S, '0000000001')"_s,
                     {{u"S"_s, Value(syainId)}});
            return true;
        };
        r.moveTo(rowOf(u"102"_s));
        w->A_SYAIN_INFO->trigger();
        TF_jisseki_genba_sub::editSyain = editSyain;
        QApplication::processEvents();
        QCOMPARE(g->rowNote(rowOf(u"102"_s)), QString());
        press(g, Qt::Key_F11);
        QVERIFY2(w->committed(), qPrintable(s->messages.last()));
        QCOMPARE(recordCount(*s), 2);
    }

    // The masked time text: blanks read as zeros; a time the clock cannot hold is refused
    // with the message and the cell keeps its value.
    void timeTextAndRefusals()
    {
        auto w = s->open();
        EntryGrid *g = w->grid(Tab::Both);
        w->A_INSERT->trigger();
        test::typeCell(g, u"2013/07/05"_s);
        test::typeCell(g, u"101"_s);
        for (int i = 0; i < 3; ++i)
            test::typeCell(g, {});
        test::typeCell(g, u"123"_s); // "12:3 :  "
        data::DataSet &r = w->dm().CDS_JISSEKI_GENBA;
        QCOMPARE(r.field(J::S_JOBAN).value().toDateTime(), QDateTime(QDate(2013, 7, 5), QTime(12, 30), Qt::UTC));
        QCOMPARE(g->currentField(), u"S_GEBAN"_s);

        // " 1: 3:  " as the mask shows it when the blanks were left in place
        g->setCurrentIndex(g->model()->index(r.currentIndex(), g->dataModel()->columnOfField(u"S_GEBAN"_s)));
        QTest::keyClick(g, '1');
        auto *edit = qobject_cast<QLineEdit *>(QApplication::focusWidget());
        QVERIFY(edit);
        edit->setText(u" 1: 3:  "_s);
        QTest::keyClick(edit, Qt::Key_Return);
        QApplication::processEvents();
        QCOMPARE(r.field(J::S_GEBAN).value().toDateTime().time(), QTime(1, 3));

        const QDateTime before = r.field(J::S_JOBAN).value().toDateTime();
        g->setCurrentIndex(g->model()->index(r.currentIndex(), g->dataModel()->columnOfField(u"S_JOBAN"_s)));
        test::typeCell(g, u"2599"_s);
        QCOMPARE(s->messages.last(), u"error:入力した値は時刻として正しくありません。"_s);
        QCOMPARE(r.field(J::S_JOBAN).value().toDateTime(), before);
        QCOMPARE(g->currentField(), u"S_JOBAN"_s); // stays on the refused cell

        g->setCurrentIndex(g->model()->index(r.currentIndex(), g->dataModel()->columnOfField(u"S_KYUKEI_JIKAN"_s)));
        const Value breakBefore = r.field(J::S_KYUKEI_JIKAN).value();
        test::typeCell(g, u"99999"_s);
        QCOMPARE(s->messages.last(), u"warning:入力した値が大きすぎます。"_s);
        QCOMPARE(r.field(J::S_KYUKEI_JIKAN).value().toText(), breakBefore.toText());

        // A subtotal row takes no typing.
        w->A_SYOKEI->trigger();
        QVERIFY(g->isSubtotalRow(r.currentIndex()));
        g->setCurrentIndex(g->model()->index(r.currentIndex(), g->dataModel()->columnOfField(u"S_JOBAN"_s)));
        QTest::keyClick(g, '9');
        QVERIFY(!g->isEditing());
        QVERIFY(r.field(J::S_JOBAN).isNull());
    }

    // Enter in an empty cell copies the value of the row above when the setting asks for it.
    void enterCopiesFromTheRowAbove()
    {
        s->config.kankyo.ENTER_KEY_COPY = true;
        auto w = s->open();
        addRows(*w, {u"101"_s});
        EntryGrid *g = w->grid(Tab::Both);
        press(g, Qt::Key_Down); // a new row below the last
        data::DataSet &r = w->dm().CDS_JISSEKI_GENBA;
        QCOMPARE(r.recordCount(), 2);
        test::typeCell(g, {}); // the date from above
        QCOMPARE(r.field(J::JISSEKI_DATE).text(), r.fieldAt(0, J::JISSEKI_DATE).text());
        test::typeCell(g, u"102"_s); // typed text is kept, not copied
        QCOMPARE(r.field(J::SYAIN_ID).text(), u"102"_s);
        QCOMPARE(g->currentField(), u"MINARAI_FLG"_s);
    }

    // With Enter-copy on (the default), only a cell the clerk leaves empty takes the value
    // above: a code cancelled in its list, a refused date or a text read as a date of the
    // window's month are never replaced by the row above.
    void enterCopyOnlyIntoCellsLeftEmpty_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("expected"); // the cell's text; "=" for as before typing
        QTest::addColumn<QString>("message");
        QTest::newRow("guard cancelled in its list") << u"SYAIN_ID"_s << u"999"_s << QString() << QString();
        QTest::newRow("billing category cancelled") << u"G_S_KUBUN_ID"_s << u"99"_s << QString() << QString();
        QTest::newRow("pay category cancelled") << u"G_K_KUBUN_ID"_s << u"99"_s << QString() << QString();
        QTest::newRow("month and day") << u"JISSEKI_DATE"_s << u"7/2"_s << u"2013/07/02"_s << QString();
        QTest::newRow("day alone") << u"JISSEKI_DATE"_s << u"15"_s << u"2013/07/15"_s << QString();
        QTest::newRow("full date") << u"JISSEKI_DATE"_s << u"2013/7/9"_s << u"2013/07/09"_s << QString();
        QTest::newRow("no such day") << u"JISSEKI_DATE"_s << u"7/32"_s << u"="_s
                                     << u"入力した値は日付として正しくありません。"_s;
        QTest::newRow("not a date") << u"JISSEKI_DATE"_s << u"x"_s << u"="_s << u"入力した値は日付として正しくありません。"_s;
        QTest::newRow("nothing typed: the guard above") << u"SYAIN_ID"_s << QString() << u"101"_s << QString();
        QTest::newRow("nothing typed: the date above") << u"JISSEKI_DATE"_s << QString() << u"2013/07/01"_s << QString();
    }

    void enterCopyOnlyIntoCellsLeftEmpty()
    {
        QFETCH(QString, field);
        QFETCH(QString, typed);
        QFETCH(QString, expected);
        QFETCH(QString, message);
        QVERIFY(s->config.kankyo.ENTER_KEY_COPY); // the program's default
        auto w = s->open();
        addRows(*w, {u"101"_s});
        EntryGrid *g = w->grid(Tab::Both);
        data::DataSet &r = w->dm().CDS_JISSEKI_GENBA;
        g->setFocus();
        g->setCurrentIndex(g->model()->index(0, 0));
        press(g, Qt::Key_Down); // a new row below the last
        QCOMPARE(r.recordCount(), 2);
        const int column = g->dataModel()->columnOfField(field);
        g->setCurrentIndex(g->model()->index(1, column));
        const QString before = g->model()->index(1, column).data(Qt::EditRole).toString();
        s->messages.clear();
        test::typeCell(g, typed);
        const QString shown = r.field(field).isNull() ? QString()
                              : field == u"JISSEKI_DATE" ? r.field(field).value().toDate().toString(u"yyyy/MM/dd"_s)
                                                         : r.field(field).text();
        QCOMPARE(shown, expected == u"=" ? before : expected);
        QCOMPARE(s->messages.texts().join(u'|'), message);
        QCOMPARE(s->messages.shownBoxes.join(u'|'), message); // a real box, answered by Enter
        if (!message.isEmpty())
            QCOMPARE(g->currentField(), field); // the refused cell stays current
        w->dm().discard();
    }

    // A guard counts as retired by the program's day: July 2013 in the sample company, the
    // clock's day otherwise.
    void retiredGuardsByTheProgramsDay_data()
    {
        QTest::addColumn<bool>("sampleMode");
        QTest::addColumn<bool>("taken");
        QTest::newRow("sample: leaves in 2020, still working in July 2013") << true << true;
        QTest::newRow("today: left in 2020") << false << false;
    }

    void retiredGuardsByTheProgramsDay()
    {
        QFETCH(bool, sampleMode);
        QFETCH(bool, taken);
        db::exec(s->dm.SQLC_DB, u"UPDATE T_SYAIN SET TAISYA = '2020-01-01' WHERE SYAIN_CD = '107'"_s);
        s->lookup.openAll();
        s->session.sampleMode = sampleMode;
        auto w = s->open();
        EntryGrid *g = w->grid(Tab::Both);
        w->A_INSERT->trigger();
        test::typeCell(g, u"2013/07/05"_s);
        test::typeCell(g, u"107"_s); // not taken: the guard list opens and is closed
        data::DataSet &r = w->dm().CDS_JISSEKI_GENBA;
        QCOMPARE(r.field(J::SYAIN_ID).text(), taken ? u"107"_s : QString());
        QCOMPARE(s->dialogs.size(), taken ? 0 : 1);
        w->dm().discard();
    }

    // Esc gives up the row being edited and keeps the window; a second Esc closes it.
    void escGivesUpTheRowThenCloses()
    {
        {
            auto w = s->open();
            addRows(*w, {u"101"_s});
            w->commit();
            QVERIFY(w->committed());
        }
        auto w = s->open();
        data::DataSet &r = w->dm().CDS_JISSEKI_GENBA;
        EntryGrid *g = w->grid(Tab::Both);
        g->setFocus();
        auto *hours = w->findChild<QLabel *>(u"L_SUM_S_GOKEI_JIKAN"_s);
        const QString hoursBefore = hours->text();
        g->setCurrentIndex(g->model()->index(0, g->dataModel()->columnOfField(u"S_GEBAN"_s)));
        test::typeCell(g, u"1900"_s);
        QCOMPARE(r.field(J::S_GEBAN).value().toDateTime().time(), QTime(19, 0));
        QVERIFY(r.isEditing());
        // The totals below count the row being typed.
        QApplication::processEvents();
        QCOMPARE(hours->text(), data::formatNumber(r.field(J::S_GOKEI_JIKAN).value().toDecimal(), u",0.00"_s));
        QVERIFY(hours->text() != hoursBefore);
        press(g, Qt::Key_Escape);
        QVERIFY(w->isVisible());
        QVERIFY(!r.isEditing());
        QCOMPARE(r.field(J::S_GEBAN).value().toDateTime().time(), QTime(17, 0));
        QVERIFY(!w->dm().hasPendingChanges());
        QVERIFY(s->messages.entries.isEmpty());
        press(g, Qt::Key_Escape); // nothing left to give up: the window closes, asking nothing
        QVERIFY(!w->isVisible());
        QVERIFY2(s->messages.entries.isEmpty(), qPrintable(s->messages.last()));
    }

    // Copy and paste, moving and subtotal rows; the order survives the commit and reopening.
    void rowsCopyPasteMoveAndSubtotal()
    {
        auto w = s->open();
        addRows(*w, {u"101"_s, u"102"_s, u"103"_s});
        data::DataSet &r = w->dm().CDS_JISSEKI_GENBA;
        EntryGrid *g = w->grid(Tab::Both);
        r.moveTo(0);
        press(g, Qt::Key_F2); // copy the first row to the end
        QCOMPARE(guardOrder(r), (QStringList{u"101"_s, u"102"_s, u"103"_s, u"101"_s}));
        QCOMPARE(r.field(J::S_GOKEI_KIN).value().toText(), r.fieldAt(0, J::S_GOKEI_KIN).value().toText());
        press(g, Qt::Key_Up, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(guardOrder(r), (QStringList{u"101"_s, u"102"_s, u"101"_s, u"103"_s}));
        r.moveTo(0);
        w->A_SYOKEI->trigger(); // after the first row
        QCOMPARE(guardOrder(r), (QStringList{u"101"_s, u"小計"_s, u"102"_s, u"101"_s, u"103"_s}));
        QCOMPARE(r.field(J::JISSEKI_DATE).text(), r.fieldAt(0, J::JISSEKI_DATE).text());
        r.moveTo(2);
        w->A_INSERT->trigger(); // above 102
        test::typeCell(g, u"2013/07/02"_s);
        test::typeCell(g, u"104"_s);
        QCOMPARE(guardOrder(r), (QStringList{u"101"_s, u"小計"_s, u"104"_s, u"102"_s, u"101"_s, u"103"_s}));
        r.post();
        QApplication::processEvents();
        QCOMPARE(w->findChild<QLabel *>(u"L_REC_COUNT"_s)->text(), u"5"_s);
        press(g, Qt::Key_F11);
        QVERIFY2(w->committed(), qPrintable(s->messages.last()));
        w.reset();

        auto again = s->open();
        QCOMPARE(guardOrder(again->dm().CDS_JISSEKI_GENBA), (QStringList{u"101"_s, u"小計"_s, u"104"_s, u"102"_s, u"101"_s, u"103"_s}));
    }

    // Deleting a row asks first; "No" keeps it.
    void deleteAsks()
    {
        auto w = s->open();
        addRows(*w, {u"101"_s, u"102"_s});
        EntryGrid *g = w->grid(Tab::Both);
        s->messages.answers = {ui::Answer::No};
        press(g, Qt::Key_F3);
        QCOMPARE(s->messages.last(), u"confirm:選択している実績とその手当・資機材を削除します。よろしいですか？"_s);
        QCOMPARE(w->dm().CDS_JISSEKI_GENBA.recordCount(), 2);
        press(g, Qt::Key_F3);
        QCOMPARE(w->dm().CDS_JISSEKI_GENBA.recordCount(), 1);
    }

    // Another desk changed the record meanwhile: the save fails, the window stays open and
    // every edit is still there to retry or to give up.
    void aConflictKeepsEveryEdit()
    {
        {
            auto w = s->open();
            addRows(*w, {u"101"_s, u"102"_s});
            w->commit();
            QVERIFY(w->committed());
        }
        auto w = s->open();
        data::DataSet &r = w->dm().CDS_JISSEKI_GENBA;
        EntryGrid *g = w->grid(Tab::Both);
        r.moveTo(0);
        g->setCurrentIndex(g->model()->index(0, g->dataModel()->columnOfField(u"S_GEBAN"_s)));
        test::typeCell(g, u"1900"_s);
        r.moveTo(1);
        w->A_SYOKEI->trigger();

        db::Connection other;
        other.open(s->tmp.params());
        db::exec(other, u"UPDATE T_JISSEKI SET BIKOU = 'other desk' WHERE SORT_ID = (SELECT MIN(SORT_ID) FROM T_JISSEKI)"_s);
        other.close();

        press(g, Qt::Key_F11);
        QVERIFY(!w->committed());
        QVERIFY(w->isVisible());
        QCOMPARE(s->messages.entries.last().kind, u"error"_s);
        QCOMPARE(r.recordCount(), 3);
        QCOMPARE(r.fieldAt(0, J::S_GEBAN).value().toDateTime().time(), QTime(19, 0));
        QVERIFY(w->dm().hasPendingChanges());
        QCOMPARE(stored(*s, u"COUNT(*)"_s).toInt(), 2); // nothing of it written
    }

    // Closing with unsaved changes asks; "No" and "No" again keep the window open with the
    // changes; the cancel button discards after its question.
    void leavingQuestions()
    {
        auto w = s->open();
        addRows(*w, {u"101"_s});
        s->messages.answers = {ui::Answer::No, ui::Answer::No};
        w->close();
        QCOMPARE(s->messages.entries.size(), 2);
        QCOMPARE(s->messages.entries[0].text, u"内容を保存しますか？"_s);
        QCOMPARE(s->messages.entries[1].text, u"中止してよろしいですか？\r\n\r\n※現在編集中の内容は破棄されます。"_s);
        QVERIFY(w->isVisible());
        QCOMPARE(w->dm().CDS_JISSEKI_GENBA.recordCount(), 1);

        s->messages.answers = {ui::Answer::Cancel};
        w->close();
        QVERIFY(w->isVisible());

        s->messages.answers = {ui::Answer::Yes};
        press(w->grid(Tab::Both), Qt::Key_F12);
        QVERIFY(!w->isVisible());
        QVERIFY(!w->committed());
        QCOMPARE(recordCount(*s), 0);

        // Nothing changed: closing asks nothing.
        auto again = s->open();
        s->messages.clear();
        again->close();
        QVERIFY(!again->isVisible());
        QVERIFY(s->messages.entries.isEmpty());
    }

    // The three tabs show the same rows; Shift+Right and Shift+Left page between them.
    void tabsAndLineWindows()
    {
        auto w = s->open();
        addRows(*w, {u"101"_s, u"102"_s});
        QCOMPARE(w->grid(Tab::Pay)->model()->rowCount(), 2);
        press(w->grid(Tab::Both), Qt::Key_Right, Qt::ShiftModifier);
        QCOMPARE(w->tabs()->currentIndex(), 1);
        press(w->grid(Tab::Billing), Qt::Key_Right, Qt::ShiftModifier);
        press(w->grid(Tab::Pay), Qt::Key_Right, Qt::ShiftModifier);
        QCOMPARE(w->tabs()->currentIndex(), 2); // no wrap

        // F7: the allowance lines of the current record, which follow the record.
        data::DataSet &r = w->dm().CDS_JISSEKI_GENBA;
        r.moveTo(0);
        press(w->grid(Tab::Pay), Qt::Key_F7);
        LinesWindow *teate = w->teateWindow();
        QVERIFY(teate->isVisible());
        const QString first = r.field(J::JISSEKI_ID).asText();
        data::DataSet &lines = w->dm().CDS_J_TEATE;
        QVERIFY(lines.recordCount() > 0); // the site's allowance for everyone
        for (int i = 0; i < lines.recordCount(); ++i)
            QCOMPARE(lines.rowAt(i).value(u"JISSEKI_ID").toText(), first);
        QVERIFY(!teate->A_PRIOR->isEnabled());
        QVERIFY(teate->A_NEXT->isEnabled());
        teate->A_NEXT->trigger();
        QCOMPARE(r.currentIndex(), 1);
        QVERIFY(!teate->A_NEXT->isEnabled());
        teate->A_NEXT->trigger(); // on the last record: nothing
        QCOMPARE(r.currentIndex(), 1);
        for (int i = 0; i < lines.recordCount(); ++i)
            QCOMPARE(lines.rowAt(i).value(u"JISSEKI_ID").toText(), r.field(J::JISSEKI_ID).asText());

        // Deleting the only allowance line after its question empties the record's sums.
        while (lines.recordCount() > 1)
            lines.remove();
        teate->A_DELETE->trigger();
        QCOMPARE(s->messages.last(), u"confirm:選択している手当を削除してよろしいですか？"_s);
        QCOMPARE(lines.recordCount(), 0);
        QVERIFY(r.field(J::K_TEATE_KIN).isNull());
    }

    // The frozen date and guard columns stay beside their own rows: when a long site opens
    // scrolled to its end, and after rows are added, copied and subtotalled there.
    void frozenColumnsStayBesideTheirRows()
    {
        QStringList guards;
        for (int i = 0; i < 30; ++i)
            guards << QString::number(101 + i % 6);
        {
            auto w = s->open();
            addRows(*w, guards);
            w->commit();
            QVERIFY(w->committed());
        }
        auto w = s->open();
        w->resize(1100, 420);
        QApplication::processEvents();
        EntryGrid *g = w->grid(Tab::Both);
        auto *frozen = g->findChild<QTableView *>(u"FrozenColumns"_s);
        QVERIFY(frozen && frozen->isVisible());
        const auto aligned = [&](const char *when) {
            QApplication::processEvents();
            QVERIFY2(g->verticalScrollBar()->value() > 0, when); // scrolled: the case that went wrong
            for (int y = 1; y < g->viewport()->height(); y += 7)
                QVERIFY2(frozen->rowAt(y) == g->rowAt(y),
                         qPrintable(u"%1: y %2 frozen row %3, grid row %4"_s.arg(QLatin1String(when)).arg(y)
                                        .arg(frozen->rowAt(y)).arg(g->rowAt(y))));
        };
        aligned("opened at the end");
        g->setFocus();
        press(g, Qt::Key_Down); // a new row at the end
        aligned("row added");
        w->dm().CDS_JISSEKI_GENBA.cancel();
        press(g, Qt::Key_F2);
        aligned("row copied");
        w->A_SYOKEI->trigger();
        aligned("subtotal");
        g->scrollToTop();
        g->scrollToBottom();
        aligned("scrolled back to the end");
        w->dm().discard();
    }

    // A line window's action falls on the line it was started for, although its question
    // (a real box answered by key) takes the activation from the line window.
    void lineActionsHoldTheirLine_data()
    {
        QTest::addColumn<bool>("teate");
        QTest::addColumn<QString>("action");
        QTest::newRow("allowance deleted by F3") << true << u"A_DELETE"_s;
        QTest::newRow("material deleted by F3") << false << u"A_DELETE"_s;
        QTest::newRow("material price made tax-exclusive") << false << u"A_CALC_TANKA_NUKI"_s;
    }

    void lineActionsHoldTheirLine()
    {
        QFETCH(bool, teate);
        QFETCH(QString, action);
        auto w = s->open();
        addRows(*w, {u"101"_s, u"102"_s});
        data::DataSet &r = w->dm().CDS_JISSEKI_GENBA;
        data::DataSet &lines = teate ? w->dm().CDS_J_TEATE : w->dm().CDS_J_BUZAI;
        const char16_t *amount = teate ? u"KINGAKU" : u"TANKA";
        // Every line of the site, by record: what must stay as it is.
        const auto linesOf = [&](const QString &record) {
            auto all = lines.clone();
            all->setFiltered(false);
            QStringList out;
            for (int i = 0; i < all->recordCount(); ++i)
                if (all->rowAt(i).value(u"JISSEKI_ID").toText() == record)
                    out << all->rowAt(i).value(QStringView(amount)).toText();
            return out;
        };
        r.moveTo(0);
        const QString first = r.field(J::JISSEKI_ID).asText();
        const QStringList firstLines = linesOf(first);
        r.moveTo(1);
        const QString second = r.field(J::JISSEKI_ID).asText();
        QVERIFY(!firstLines.isEmpty());

        EntryGrid *g = w->grid(Tab::Both);
        g->setFocus();
        press(g, teate ? Qt::Key_F7 : Qt::Key_F6);
        LinesWindow *window = teate ? w->teateWindow() : w->buzaiWindow();
        QVERIFY(window->isVisible());
        window->activateWindow();
        QApplication::setActiveWindow(window);
        QVERIFY(QTest::qWaitForWindowActive(window));
        lines.last();
        const QStringList secondLines = linesOf(second);
        QCOMPARE(lines.recordCount(), secondLines.size());
        window->grid()->setFocus();
        s->messages.clear();
        if (action == u"A_DELETE")
            press(window->grid(), Qt::Key_F3);
        else
            window->A_CALC_TANKA_NUKI->trigger();
        QCOMPARE(s->messages.shownBoxes.size(), 1);

        QCOMPARE(linesOf(first), firstLines); // the other record's lines untouched
        QStringList now = linesOf(second);
        if (action == u"A_DELETE") {
            QCOMPARE(now, secondLines.mid(0, secondLines.size() - 1));
        } else {
            QCOMPARE(now.size(), secondLines.size());
            QVERIFY(now.last().toDouble() < secondLines.last().toDouble()); // this line's price, without tax
        }
        window->close();
        w->dm().discard();
    }

    // A line added and left without its item: F1 opens its list again instead of refusing,
    // and closing the window drops it without a word.
    void aBlankNewLineAsksNothing_data()
    {
        QTest::addColumn<bool>("teate");
        QTest::newRow("allowances") << true;
        QTest::newRow("materials") << false;
    }

    void aBlankNewLineAsksNothing()
    {
        QFETCH(bool, teate);
        auto w = s->open();
        addRows(*w, {u"101"_s});
        data::DataSet &lines = teate ? w->dm().CDS_J_TEATE : w->dm().CDS_J_BUZAI;
        EntryGrid *g = w->grid(Tab::Both);
        g->setFocus();
        press(g, teate ? Qt::Key_F7 : Qt::Key_F6);
        LinesWindow *window = teate ? w->teateWindow() : w->buzaiWindow();
        window->activateWindow();
        QApplication::setActiveWindow(window);
        const int before = lines.recordCount();
        s->messages.clear();
        press(window->grid(), Qt::Key_F1); // the list opens and is closed without a choice
        press(window->grid(), Qt::Key_F1); // the same line's list again
        QCOMPARE(s->dialogs.size(), 2);
        QCOMPARE(lines.recordCount(), before + 1);
        press(window->grid(), Qt::Key_F12);
        QVERIFY(!window->isVisible());
        QVERIFY2(s->messages.entries.isEmpty(), qPrintable(s->messages.last()));
        QCOMPARE(w->dm().CDS_J_TEATE.isEditing() || w->dm().CDS_J_BUZAI.isEditing(), false);
        w->dm().discard();
    }

    // Print takes the current tab's sheet to the preview, posting the row being edited
    // first; the current record stays current.
    void printsTheCurrentTabsSheet()
    {
        auto w = s->open();
        QVERIFY(w);
        addRows(*w, {u"101"_s, u"102"_s, u"103"_s});
        data::DataSet &r = w->dm().CDS_JISSEKI_GENBA;
        r.moveTo(1);
        const QString current = r.field(J::JISSEKI_ID).asText();
        QVERIFY(r.field(J::BIKOU).setText(u"要確認"_s));
        QVERIFY(r.isEditing());
        const QStringList captions{u"実績"_s, u"請求明細"_s, u"給与明細"_s};
        for (int tab = 0; tab < 3; ++tab) {
            w->tabs()->setCurrentIndex(tab);
            QString caption, remark, guard;
            int pages = 0;
            s->scripts << [&](QDialog &d) {
                auto &preview = static_cast<reports::TF_preview_vb &>(d);
                caption = preview.panel[1]->text();
                pages = preview.PageCount();
                remark = test::shown(preview.document(), 0, u"**BIKOU"_s, 2);
                guard = test::shown(preview.document(), 0, u"**SYAIN_CD"_s, 4);
                return int(QDialog::Rejected);
            };
            s->dialogs.clear();
            w->A_PRINT->trigger();
            QCOMPARE(s->dialogs, QStringList{u"F_preview_vb"_s});
            QCOMPARE(caption, captions[tab]);
            QCOMPARE(pages, 1);
            QCOMPARE(remark, u"要確認"_s);
            QCOMPARE(guard, u"103"_s);
            QVERIFY(!r.isEditing());
            QCOMPARE(r.field(J::JISSEKI_ID).asText(), current);
        }
        QVERIFY2(s->messages.entries.isEmpty(), qPrintable(s->messages.last()));
        w->dm().discard();
    }

    // The "…" button of a code column opens its list as F4 does: the whole list on the
    // row's code, or the list filtered by a typed code no row has. A choice is written and
    // the cursor moves on; closing without one changes nothing.
    void pickerButtonOpensTheListOnTheCode()
    {
        auto w = s->open();
        addRows(*w, {u"101"_s});
        EntryGrid *g = w->grid(Tab::Both);
        data::DataSet &r = w->dm().CDS_JISSEKI_GENBA;
        int column = -1;
        for (int c = 0; c < g->model()->columnCount(); ++c)
            if (g->fieldOfColumn(c) == u"G_S_KUBUN_ID")
                column = c;
        g->setFocus();
        g->setCurrentIndex(g->model()->index(0, column));
        QApplication::processEvents();
        QVERIFY(g->pickerButton()->isVisible());

        struct Seen { int rows = -1; QString current, filter; };
        const auto look = [](QDialog &d, Seen &seen) {
            auto &picker = static_cast<ui::PickerDialog &>(d);
            data::DataSet *list = picker.grid()->dataSet();
            seen = {list->recordCount(), list->isEmpty() ? QString() : list->field(u"G_S_KUBUN_CD").asText(), picker.E_ID->text()};
        };
        // On the row's code "01": all four categories, "02" chosen.
        Seen seen;
        s->scripts << [&](QDialog &d) {
            look(d, seen);
            auto &picker = static_cast<ui::PickerDialog &>(d);
            if (picker.grid()->dataSet()->locate(u"G_S_KUBUN_CD", Value(u"02"_s)))
                emit picker.grid()->rowActivated();
            return d.result();
        };
        QTest::mouseClick(g->pickerButton(), Qt::LeftButton);
        QCOMPARE(s->dialogs, QStringList{u"F_g_s_kubun_list"_s});
        QCOMPARE(seen.rows, 4);
        QCOMPARE(seen.current, u"01"_s);
        QCOMPARE(seen.filter, QString());
        QCOMPARE(r.field(J::G_S_KUBUN_ID).asText(), test::key(2));
        QCOMPARE(g->currentField(), u"S_KYUKEI_JIKAN"_s);

        // A typed code no category has: the list filtered by it; closed without a choice.
        g->setCurrentIndex(g->model()->index(0, column));
        QTest::keyClick(g, '9');
        auto *edit = qobject_cast<QLineEdit *>(QApplication::focusWidget());
        QVERIFY(edit);
        s->scripts << [&](QDialog &d) {
            look(d, seen);
            return int(QDialog::Rejected);
        };
        QTest::mouseClick(g->pickerButton(), Qt::LeftButton);
        QCOMPARE(s->dialogs.size(), 2); // the typed text was not written (no list for it)
        QCOMPARE(seen.rows, 0);
        QCOMPARE(seen.filter, u"9"_s);
        QCOMPARE(r.field(J::G_S_KUBUN_ID).asText(), test::key(2));
        QVERIFY2(s->messages.entries.isEmpty(), qPrintable(s->messages.last()));
        w->dm().discard();
    }
};


QTEST_MAIN(TestEntryWindow)
#include "tst_entry_window.moc"
