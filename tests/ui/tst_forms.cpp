// Forms: bound controls, the keyboard and focus conventions, input-method modes, the
// editor's keys and closing rules, the calendar and the search-condition clauses.
#include "data/dataset/DataSet.h"
#include "data/settings/WindowSettings.h"
#include "support/UiSession.h"
#include "ui/CalendarDialog.h"
#include "ui/Colors.h"
#include "ui/DataGrid.h"
#include "ui/EditorDialog.h"
#include "ui/FieldBinder.h"
#include "ui/SearchConditionDialog.h"

#include <QAction>
#include <QApplication>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>

using namespace tamarack;
using ui::EditKind;
using ui::ImeMode;

namespace {

// An editor over an in-memory row with one control of each kind.
class SampleEditor : public ui::EditorDialog {
public:
    SampleEditor()
        : ui::EditorDialog(u"F_sample_sub"_qs, u"見本登録"_qs)
    {
        row_.open();
        row_.append();
        row_.post();
        row_.mergeChangeLog();
        buildForm(row_, {
                            {u"CD"_qs, u"コードNo"_qs, EditKind::Code, ImeMode::Closed, {}, u"DBE_CD"_qs, {}, {}, 80},
                            {u"NAME"_qs, u"名称"_qs, EditKind::Text, ImeMode::Open, {}, u"DBE_NAME"_qs},
                            {u"KIND"_qs, u"区分"_qs, EditKind::FixedList, ImeMode::Indifferent, {}, u"CB_KIND"_qs,
                             {u"日別"_qs, u"月別"_qs}},
                            {u"FLG"_qs, u"非課税"_qs, EditKind::Check, ImeMode::Indifferent, {}, u"CB_FLG"_qs, {}, u"非課税"_qs},
                            {u"START_DATE"_qs, u"開始日"_qs, EditKind::Date, ImeMode::Indifferent, {}, u"DBE_DATE"_qs, {}, {}, 100},
                            {u"MEMO"_qs, u"備考"_qs, EditKind::Memo, ImeMode::Open, {}, u"DBM_MEMO"_qs},
                        });
    }
    data::DataSet row_{u"CDS_SAMPLE"_qs,
                       {data::FieldDef::text(u"CD"_qs, 5), data::FieldDef::text(u"NAME"_qs, 20),
                        data::FieldDef::text(u"KIND"_qs, 10), data::FieldDef::text(u"FLG"_qs, 10),
                        data::FieldDef::timestamp(u"START_DATE"_qs), data::FieldDef::text(u"MEMO"_qs, 200)}};
    int commits = 0;

protected:
    void openData() override {}
    bool commitRow() override
    {
        ++commits;
        row_.post();
        return true;
    }
};

template<class W> W *get(QWidget *w, const QString &name)
{
    return w->findChild<W *>(name);
}

void activate(QWidget &w)
{
    w.show();
    QApplication::setActiveWindow(&w);
    QVERIFY(QTest::qWaitForWindowActive(&w));
}

} // namespace

class TestForms : public QObject {
    Q_OBJECT

private slots:
    void boundControlsWriteThroughTheFields()
    {
        test::UiSession s;
        SampleEditor e;
        data::Field name = e.row_.field(u"NAME");
        name.setSetText([](const data::Field &f, const QString &text) {
            if (text.contains(u'!'))
                return data::SetTextResult::refuse(u"使えない文字です。"_qs);
            f.setValue(Value(text + u"様"_qs));
            return data::SetTextResult::handled();
        });
        get<QLineEdit>(&e, u"DBE_NAME"_qs)->setText(u"山田"_qs);
        get<QComboBox>(&e, u"CB_KIND"_qs)->setCurrentIndex(1);
        get<QCheckBox>(&e, u"CB_FLG"_qs)->setChecked(true);
        get<QPlainTextEdit>(&e, u"DBM_MEMO"_qs)->setPlainText(u"一行目\n二行目"_qs);
        get<QLineEdit>(&e, u"DBE_DATE"_qs)->setText(u"2024/6/5"_qs);
        emit get<QLineEdit>(&e, u"DBE_DATE"_qs)->editingFinished();
        QVERIFY(e.binder()->storeAll());
        QCOMPARE(name.asText(), u"山田様"_qs);
        QCOMPARE(get<QLineEdit>(&e, u"DBE_NAME"_qs)->text(), u"山田様"_qs); // shown as the field has it
        QCOMPARE(e.row_.field(u"FLG").asText(), u"非課税"_qs);
        QCOMPARE(e.row_.field(u"MEMO").asText(), u"一行目\n二行目"_qs);
        QCOMPARE(e.row_.field(u"START_DATE").asDateTime().date(), QDate(2024, 6, 5));
        QCOMPARE(get<QLineEdit>(&e, u"DBE_DATE"_qs)->text(), u"2024/06/05"_qs);
        get<QCheckBox>(&e, u"CB_FLG"_qs)->setChecked(false);
        QVERIFY(e.row_.field(u"FLG").isNull());

        // A refused text is reported and stays in the control; the field keeps its value.
        get<QLineEdit>(&e, u"DBE_NAME"_qs)->setText(u"田中!"_qs);
        QVERIFY(!e.binder()->storeAll());
        QCOMPARE(s.messages.last(), u"error:使えない文字です。"_qs);
        QCOMPARE(get<QLineEdit>(&e, u"DBE_NAME"_qs)->text(), u"田中!"_qs);
        QCOMPARE(name.asText(), u"山田様"_qs);

        // The row writes the controls: a word the list does not offer still shows.
        e.row_.field(u"KIND").setValue(Value(u"業務別"_qs));
        QCOMPARE(get<QComboBox>(&e, u"CB_KIND"_qs)->currentText(), u"業務別"_qs);
        QCOMPARE(get<QLineEdit>(&e, u"DBE_CD"_qs)->maxLength(), 5);
    }

    void enterUpDownFocusColourAndInputMethod()
    {
        test::UiSession s;
        SampleEditor e;
        activate(e);
        auto *code = get<QLineEdit>(&e, u"DBE_CD"_qs);
        auto *nameEdit = get<QLineEdit>(&e, u"DBE_NAME"_qs);
        auto *memo = get<QPlainTextEdit>(&e, u"DBM_MEMO"_qs);
        const QColor normal = code->palette().color(QPalette::Base);
        code->setFocus();
        QCOMPARE(code->palette().color(QPalette::Base), ui::fromWindowsColor(s.config.kankyo.ENTER_COLOR));
        QVERIFY(!code->testAttribute(Qt::WA_InputMethodEnabled));
        QTest::keyClick(code, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), nameEdit);
        QCOMPARE(code->palette().color(QPalette::Base), normal);
        QVERIFY(nameEdit->testAttribute(Qt::WA_InputMethodEnabled));
        QTest::keyClick(nameEdit, Qt::Key_Down);
        QCOMPARE(QApplication::focusWidget(), get<QComboBox>(&e, u"CB_KIND"_qs));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
        QCOMPARE(QApplication::focusWidget(), nameEdit);

        // Typed code turns upper case as typed.
        QTest::keyClicks(code, u"ab"_qs);
        QCOMPARE(code->text(), u"AB"_qs);
        // A memo keeps Enter for its new lines.
        memo->setFocus();
        QTest::keyClicks(memo, u"a"_qs);
        QTest::keyClick(memo, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), memo);
        QCOMPARE(memo->toPlainText(), u"a\n"_qs);
    }

    void gridReportsTheModeOfItsCurrentColumn()
    {
        QWidget holder;
        ui::DataGrid grid(&holder);
        auto *ds = new data::DataSet(u"CDS_X"_qs, {data::FieldDef::text(u"CD"_qs, 5), data::FieldDef::text(u"NAME"_qs, 5)}, &holder);
        ds->open();
        ds->append();
        ds->post();
        grid.setDataSet(ds, {{u"CD"_qs, u"コードNo"_qs, 50, true, ImeMode::Closed}, {u"NAME"_qs, u"名称"_qs, 50, true, ImeMode::Open}});
        grid.setCurrentIndex(grid.model()->index(0, 1));
        QCOMPARE(ui::GetImeMode(&grid), ImeMode::Open);
        grid.setCurrentIndex(grid.model()->index(0, 0));
        QCOMPARE(ui::GetImeMode(&grid), ImeMode::Closed);
        QLineEdit plain;
        QCOMPARE(ui::GetImeMode(&plain), ImeMode::Indifferent);
    }

    void cancelAndCloseRules()
    {
        test::UiSession s;
        {
            // Nothing typed: cancel closes at once.
            SampleEditor e;
            s.scripts << [&](QDialog &) {
                e.A_CANCEL->trigger();
                return e.result();
            };
            e.run();
            QVERIFY(s.messages.entries.isEmpty());
            QVERIFY(!e.saved());
        }
        {
            // Typing puts the row into edit: cancel asks, No keeps the editor, Yes discards.
            SampleEditor e;
            s.scripts << [&](QDialog &) {
                auto *name = get<QLineEdit>(&e, u"DBE_NAME"_qs);
                name->setText(u"x"_qs);
                emit name->textEdited(u"x"_qs);
                s.messages.answers = {ui::Answer::No, ui::Answer::Yes};
                e.A_CANCEL->trigger();
                [&] { QVERIFY(e.editing()); }();
                e.A_CANCEL->trigger();
                return e.result();
            };
            e.run();
            QCOMPARE(s.messages.texts(u"confirm"_qs).size(), 2);
            QVERIFY(e.row_.field(u"NAME").isNull());
            QCOMPARE(e.commits, 0);
        }
        s.messages.clear();
        {
            // Closing otherwise always asks to save while editing; F11 saves without asking.
            SampleEditor e;
            s.scripts << [&](QDialog &) {
                s.messages.answers = {ui::Answer::Yes};
                e.reject();
                return e.result();
            };
            e.run();
            QCOMPARE(s.messages.texts(), QStringList{u"内容を保存しますか？"_qs});
            QVERIFY(e.saved());
            QVERIFY(!ui::EditorDialog::isOpen(u"F_sample_sub"_qs));
        }
    }

    void dateFieldOpensTheCalendarOnF4()
    {
        test::UiSession s;
        SampleEditor e;
        e.row_.field(u"START_DATE").setValue(Value(QDate(2013, 7, 1)));
        auto *date = get<QLineEdit>(&e, u"DBE_DATE"_qs);
        QDate shown;
        QString caption;
        s.scripts << [&](QDialog &d) {
            auto &calendar = static_cast<ui::TF_calendar &>(d);
            shown = calendar.date();
            caption = calendar.windowTitle();
            calendar.setDate(QDate(2013, 7, 15));
            calendar.accept();
            return calendar.result();
        };
        activate(e);
        date->setFocus();
        e.A_LIST->trigger();
        QCOMPARE(caption, u"開始日"_qs);
        QCOMPARE(shown, QDate(2013, 7, 1));
        QCOMPARE(e.row_.field(u"START_DATE").asDateTime().date(), QDate(2013, 7, 15));
        QCOMPARE(date->text(), u"2013/07/15"_qs);

        // Esc (no choice) leaves the field alone; an empty field starts on today.
        e.row_.field(u"START_DATE").setValue(Value());
        s.scripts << [&](QDialog &d) {
            shown = static_cast<ui::TF_calendar &>(d).date();
            d.reject();
            return d.result();
        };
        e.A_LIST->trigger();
        QCOMPARE(shown, QDate::currentDate());
        QVERIFY(e.row_.field(u"START_DATE").isNull());
    }

    void calendarRemembersItsPosition()
    {
        test::UiSession s;
        {
            ui::TF_calendar calendar;
            QCOMPARE(calendar.pos(), QPoint(120, 120));
            calendar.move(300, 200);
            calendar.reject();
        }
        QCOMPARE(settings::WindowSettings(u"F_calendar"_qs).integer(u"Left"_qs, 0), 300);
        ui::TF_calendar again;
        QCOMPARE(again.pos(), QPoint(300, 200));
    }

    void searchConditionClauses_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("op");
        QTest::addColumn<QString>("clause");
        QTest::addColumn<QString>("param");
        QTest::newRow("contains") << 1 << u"やま"_qs << u"を含む"_qs << u"AND CUST_NAME_KANA LIKE :CUST_NAME_KANA "_qs << u"%やま%"_qs;
        QTest::newRow("is") << 1 << u"やま"_qs << u"である"_qs << u"AND CUST_NAME_KANA = :CUST_NAME_KANA "_qs << u"やま"_qs;
        QTest::newRow("is not") << 1 << u"やま"_qs << u"でない"_qs << u"AND CUST_NAME_KANA <> :CUST_NAME_KANA "_qs << u"やま"_qs;
        QTest::newRow("empty, not: filled") << 1 << QString() << u"でない"_qs
                                            << u"AND CUST_NAME_KANA IS NOT NULL AND CUST_NAME_KANA <> '' "_qs << QString();
        QTest::newRow("empty: unfilled") << 1 << QString() << u"を含む"_qs
                                         << u"AND (CUST_NAME_KANA IS NULL OR CUST_NAME_KANA = '') "_qs << QString();
        QTest::newRow("code empty") << 0 << QString() << u"である"_qs << u"AND CUST_CD IS NULL "_qs << QString();
        QTest::newRow("code empty, not") << 0 << QString() << u"でない"_qs << u"AND CUST_CD IS NOT NULL "_qs << QString();
        QTest::newRow("postal code cut to 6") << 2 << u"123-4567"_qs << u"を含む"_qs << u"AND YUBIN LIKE :YUBIN "_qs << u"%123-45%"_qs;
        QTest::newRow("list, not: null too") << 3 << u"末日"_qs << u"でない"_qs << u"AND (SHIMEBI <> :SHIMEBI OR SHIMEBI IS NULL) "_qs
                                              << u"末日"_qs;
    }

    void searchConditionClauses()
    {
        QFETCH(int, row);
        QFETCH(QString, value);
        QFETCH(QString, op);
        QFETCH(QString, clause);
        QFETCH(QString, param);
        test::UiSession s;
        const QStringList three{u"を含む"_qs, u"である"_qs, u"でない"_qs};
        ui::SearchConditionDialog d(u"F_custmor_sql"_qs, u"契約先抽出条件"_qs, u"表示する契約先を絞り込む条件を指定してください。"_qs,
                                    {{u"コードNo"_qs, u"CUST_CD"_qs, ui::ConditionRow::Kind::Code, {u"である"_qs, u"でない"_qs}},
                                     {u"ふりがな"_qs, u"CUST_NAME_KANA"_qs, ui::ConditionRow::Kind::Text, three},
                                     {u"〒"_qs, u"YUBIN"_qs, ui::ConditionRow::Kind::Text, three, {}, 6},
                                     {u"締め日"_qs, u"SHIMEBI"_qs, ui::ConditionRow::Kind::List, {u"である"_qs, u"でない"_qs},
                                      {u"1"_qs, u"15"_qs, u"末日"_qs}}});
        data::Params params;
        QCOMPARE(d.clauses(params), QString()); // no row enabled
        d.rowCheck(row)->setChecked(true);
        QVERIFY(d.rowValue(row)->isEnabled());
        if (auto *list = qobject_cast<QComboBox *>(d.rowValue(row)))
            list->setCurrentText(value);
        else
            static_cast<QLineEdit *>(d.rowValue(row))->setText(value);
        d.rowOperator(row)->setCurrentText(op);
        QCOMPARE(d.clauses(params), clause);
        QCOMPARE(params.empty() ? QString() : params.front().second.toText(), param);
    }
};

QTEST_MAIN(TestForms)
#include "tst_forms.moc"
