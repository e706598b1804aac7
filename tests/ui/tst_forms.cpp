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
#include <QLabel>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTabWidget>

using namespace tamarack;
using ui::EditKind;
using ui::ImeMode;

namespace {

// An editor over an in-memory row with one control of each kind.
class SampleEditor : public ui::EditorDialog {
public:
    // Opens the row, appends one record, posts it and merges the change log, so the editor starts
    // on a record with no pending edits; cancelAndCloseRules expects no question when nothing was
    // typed. The lines set is opened empty for the grid. The form puts the two titled sections on
    // the 設定 tab and the grid on a 明細 tab, which is why the tests see exactly two tabs with 設定
    // first. The radio and flag fields get numbered controls from their object names, such as
    // RB_PAGE_1 to RB_PAGE_3.
    SampleEditor()
        : ui::EditorDialog(u"F_sample_sub"_qs, u"見本登録"_qs)
    {
        row_.open();
        row_.append();
        row_.post();
        row_.mergeChangeLog();
        lines_.open();
        buildForm(row_,
                  ui::EditorForm{
                      .sections =
                          {{.fields = {{.field = u"CD"_qs, .label = u"コードNo"_qs, .kind = EditKind::Code, .ime = ImeMode::Closed,
                                        .objectName = u"DBE_CD"_qs, .width = 80},
                                       {.field = u"NAME"_qs, .label = u"名称"_qs, .ime = ImeMode::Open, .objectName = u"DBE_NAME"_qs},
                                       {.field = u"KIND"_qs, .label = u"区分"_qs, .kind = EditKind::FixedList,
                                        .objectName = u"CB_KIND"_qs, .items = {u"日別"_qs, u"月別"_qs}},
                                       {.field = u"FLG"_qs, .label = u"非課税"_qs, .kind = EditKind::Check, .objectName = u"CB_FLG"_qs,
                                        .checkedValue = u"非課税"_qs},
                                       {.field = u"START_DATE"_qs, .label = u"開始日"_qs, .kind = EditKind::Date,
                                        .objectName = u"DBE_DATE"_qs, .width = 120},
                                       {.field = u"MEMO"_qs, .label = u"備考"_qs, .kind = EditKind::Memo, .ime = ImeMode::Open,
                                        .objectName = u"DBM_MEMO"_qs}}},
                           {.title = u" 印刷するページ "_qs,
                            .fields = {{.field = u"PAGES"_qs, .kind = EditKind::Radio, .objectName = u"RB_PAGE"_qs,
                                        .items = {u"合計"_qs, u"合計・明細"_qs, u"明細"_qs},
                                        .captions = {u"合計のみ(&L)"_qs, u"合計 + 明細(&M)"_qs, u"明細のみ(&N)"_qs}}},
                            .tab = u"設定"_qs},
                           {.title = u" 勤務場所の印刷項目 "_qs,
                            .fields = {{.field = u"OPTION"_qs, .kind = EditKind::Flags, .objectName = u"CB_OPTION"_qs,
                                        .captions = {u"契約先(&J)"_qs, u"業務(&L)"_qs, u"警備内容(&M)"_qs}},
                                       {.field = u"PW_FLG"_qs, .label = u"起動パスワードを使用する(&L)"_qs, .kind = EditKind::Check,
                                        .objectName = u"CB_PW"_qs, .checkedValue = u"True"_qs, .uncheckedValue = u"False"_qs},
                                       {.field = u"AGE"_qs, .label = u"年齢"_qs, .kind = EditKind::Number,
                                        .objectName = u"DBE_AGE"_qs, .suffix = u"歳"_qs, .width = 50, .readOnly = true}},
                            .tab = u"設定"_qs,
                            .column = 1}},
                      .grids = {{.name = u"DBG_LINES"_qs, .title = u"明細"_qs, .dataSet = &lines_,
                                 .columns = {{.field = u"ITEM"_qs, .title = u"品名"_qs, .width = 120}}, .tab = u"明細"_qs}}});
    }
    // The grid's data set, with a single text column. It is not opened until the constructor body,
    // and cancelDiscardsTheEditsOfEveryDataSet expects it back to zero records after a cancel.
    data::DataSet lines_{u"CDS_LINES"_qs, {data::FieldDef::text(u"ITEM"_qs, 20)}};
    // One field per bound control. The text widths become the controls' limits: CD's width of 5
    // gives the code edit a maxLength of 5. OPTION's width of 3 matches its three flag boxes, one
    // character each.
    data::DataSet row_{u"CDS_SAMPLE"_qs,
                       {data::FieldDef::text(u"CD"_qs, 5), data::FieldDef::text(u"NAME"_qs, 20),
                        data::FieldDef::text(u"KIND"_qs, 10), data::FieldDef::text(u"FLG"_qs, 10),
                        data::FieldDef::timestamp(u"START_DATE"_qs), data::FieldDef::text(u"MEMO"_qs, 200),
                        data::FieldDef::text(u"PAGES"_qs, 10), data::FieldDef::text(u"OPTION"_qs, 3),
                        data::FieldDef::text(u"PW_FLG"_qs, 5), data::FieldDef::integer(u"AGE"_qs)}};
    // Counts calls to commitRow, so a test can prove that a discard never saved.
    int commits = 0;

protected:
    // Nothing to load, because the constructor has already opened both in-memory data sets.
    void openData() override {}
    // Saving posts the in-memory row and always reports success, since no database is involved.
    bool commitRow() override
    {
        ++commits;
        row_.post();
        return true;
    }
};

// Looks up a child of type W by object name, searching recursively, and returns null when no such
// child exists.
template<class W> W *get(QWidget *w, const QString &name)
{
    return w->findChild<W *>(name);
}

// Focus-dependent behaviour needs a shown, active window: the entry colour, Enter and arrow moves,
// and the calendar key acting on the focused control.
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
    // Checks storing in both directions: controls to fields through storeAll, and fields back to
    // controls. The name field gets a text hook so the test can see a refusal and a reformatted
    // value. Input "山田" is stored as "山田様" and redisplayed that way. The date "2024/6/5" is stored
    // as a date and shown again as "2024/06/05".
    void boundControlsWriteThroughTheFields()
    {
        test::UiSession s;
        SampleEditor e;
        data::Field name = e.row_.field(u"NAME");
        // The hook refuses any text containing '!' with a message. Otherwise it stores the text
        // with 様 appended, so the control's text after storeAll shows whether the field's value
        // was read back.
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
        // The signal is emitted by hand because this window is never shown, so no focus change
        // ends the edit.
        emit get<QLineEdit>(&e, u"DBE_DATE"_qs)->editingFinished();
        QVERIFY(e.binder()->storeAll());
        QCOMPARE(name.asText(), u"山田様"_qs);
        QCOMPARE(get<QLineEdit>(&e, u"DBE_NAME"_qs)->text(), u"山田様"_qs); // shown as the field has it
        QCOMPARE(e.row_.field(u"FLG").asText(), u"非課税"_qs);
        QCOMPARE(e.row_.field(u"MEMO").asText(), u"一行目\n二行目"_qs);
        QCOMPARE(e.row_.field(u"START_DATE").asDateTime().date(), QDate(2024, 6, 5));
        QCOMPARE(get<QLineEdit>(&e, u"DBE_DATE"_qs)->text(), u"2024/06/05"_qs);
        // FLG has no uncheckedValue, so clearing the box stores null rather than a word.
        get<QCheckBox>(&e, u"CB_FLG"_qs)->setChecked(false);
        QVERIFY(e.row_.field(u"FLG").isNull());

        // A refused text is reported and stays in the control; the field keeps its value.
        get<QLineEdit>(&e, u"DBE_NAME"_qs)->setText(u"田中!"_qs);
        // A refusal makes storeAll return false. The session records the message with an "error:"
        // prefix.
        QVERIFY(!e.binder()->storeAll());
        QCOMPARE(s.messages.last(), u"error:使えない文字です。"_qs);
        QCOMPARE(get<QLineEdit>(&e, u"DBE_NAME"_qs)->text(), u"田中!"_qs);
        QCOMPARE(name.asText(), u"山田様"_qs);

        // The row writes the controls: a word the list does not offer still shows.
        e.row_.field(u"KIND").setValue(Value(u"業務別"_qs));
        QCOMPARE(get<QComboBox>(&e, u"CB_KIND"_qs)->currentText(), u"業務別"_qs);
        QCOMPARE(get<QLineEdit>(&e, u"DBE_CD"_qs)->maxLength(), 5);
    }

    // Covers the multi-control kinds: radio buttons that store words, flag boxes that make up a
    // string one character per box, check boxes with a word for each state, and a read-only value
    // with a unit label.
    void radioGroupsFlagsTwoWordChecksAndDerivedValues()
    {
        test::UiSession s;
        SampleEditor e;
        QCOMPARE(e.tabs()->count(), 2);
        QCOMPARE(e.tabs()->tabText(0), u"設定"_qs);
        QVERIFY(e.grid(u"DBG_LINES"_qs));

        // A click stores the button's word; a stored word checks its button, any other none.
        get<QRadioButton>(&e, u"RB_PAGE_2"_qs)->click();
        QCOMPARE(e.row_.field(u"PAGES").asText(), u"合計・明細"_qs);
        e.row_.field(u"PAGES").setValue(Value(u"明細"_qs));
        QVERIFY(get<QRadioButton>(&e, u"RB_PAGE_3"_qs)->isChecked());
        e.row_.field(u"PAGES").setValue(Value(u"両方"_qs));
        for (const char *name : {"RB_PAGE_1", "RB_PAGE_2", "RB_PAGE_3"})
            QVERIFY(!get<QRadioButton>(&e, QString::fromLatin1(name))->isChecked());

        // Flags: one character per box; a short text reads its missing places as clear.
        e.row_.field(u"OPTION").setValue(Value(u"1"_qs));
        QVERIFY(get<QCheckBox>(&e, u"CB_OPTION_1"_qs)->isChecked());
        QVERIFY(!get<QCheckBox>(&e, u"CB_OPTION_3"_qs)->isChecked());
        get<QCheckBox>(&e, u"CB_OPTION_3"_qs)->click();
        QCOMPARE(e.row_.field(u"OPTION").asText(), u"101"_qs);

        // A check box with a word for each state.
        get<QCheckBox>(&e, u"CB_PW"_qs)->click();
        QCOMPARE(e.row_.field(u"PW_FLG").asText(), u"True"_qs);
        get<QCheckBox>(&e, u"CB_PW"_qs)->click();
        QCOMPARE(e.row_.field(u"PW_FLG").asText(), u"False"_qs);

        // A derived value is shown with its unit and never written back.
        e.row_.field(u"AGE").setValue(Value(41));
        auto *age = get<QLineEdit>(&e, u"DBE_AGE"_qs);
        QCOMPARE(age->text(), u"41"_qs);
        QVERIFY(age->isReadOnly());
        QVERIFY(e.findChildren<QLabel *>().end()
                != std::find_if(e.findChildren<QLabel *>().begin(), e.findChildren<QLabel *>().end(),
                                [](QLabel *l) { return l->text() == u"歳"; }));
        age->setText(u"99"_qs);
        QVERIFY(e.binder()->storeAll());
        QCOMPARE(e.row_.field(u"AGE").asText(), u"41"_qs);
    }

    // Registers the lines set as dependent, so cancelling the editor also throws away a line
    // posted to the grid's data set.
    void cancelDiscardsTheEditsOfEveryDataSet()
    {
        test::UiSession s;
        SampleEditor e;
        e.setDependentDataSets({&e.lines_});
        // The queued script acts inside e.run() as the user would, and returns the dialog's
        // result.
        s.scripts << [&](QDialog &) {
            e.lines_.append();
            e.lines_.field(u"ITEM").setValue(Value(u"警備員"_qs));
            e.lines_.post();
            // Answers are used in order by the message boxes that follow.
            s.messages.answers = {ui::Answer::Yes};
            e.A_CANCEL->trigger();
            return e.result();
        };
        e.run();
        // The row itself was untouched: the question came from the grid's pending line.
        QCOMPARE(s.messages.texts(u"confirm"_qs).size(), 1);
        QCOMPARE(e.lines_.recordCount(), 0);
    }

    // The focused control takes the configured entry colour and loses it on leaving. Closed
    // input-method mode disables the widget's input-method attribute, and Open mode enables it.
    // Enter moves to the next control; Down and Up move forward and back like Tab.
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

    // Needs no session. The data set takes holder as its parent. GetImeMode follows the grid's
    // current column, and a widget with no mode reports Indifferent.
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

    // Three editors share one session. The first cancels with nothing typed, the second cancels
    // after an edit, and the third closes by reject.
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
                // setText never emits textEdited, so the signal is emitted by hand to put the row
                // into edit as typing would.
                emit name->textEdited(u"x"_qs);
                s.messages.answers = {ui::Answer::No, ui::Answer::Yes};
                e.A_CANCEL->trigger();
                // QVERIFY returns from its enclosing function, which here must return an int, so
                // it is wrapped in a void lambda.
                [&] { QVERIFY(e.editing()); }();
                e.A_CANCEL->trigger();
                return e.result();
            };
            e.run();
            QCOMPARE(s.messages.texts(u"confirm"_qs).size(), 2);
            QVERIFY(e.row_.field(u"NAME").isNull());
            QCOMPARE(e.commits, 0);
        }
        // Cleared so that the third block's texts() holds only its own question.
        s.messages.clear();
        {
            // Closing otherwise always asks to save while editing; F11 saves without asking.
            SampleEditor e;
            s.scripts << [&](QDialog &) {
                s.messages.answers = {ui::Answer::Yes};
                // Even with nothing typed, reject() asks the save question. Answering Yes saves,
                // and the form name is then no longer registered as open.
                e.reject();
                return e.result();
            };
            e.run();
            QCOMPARE(s.messages.texts(), QStringList{u"内容を保存しますか？"_qs});
            QVERIFY(e.saved());
            QVERIFY(!ui::EditorDialog::isOpen(u"F_sample_sub"_qs));
        }
    }

    // A_LIST on the focused date control opens the calendar. The calendar is titled with the
    // field's label and starts on the field's date. Accepting writes the chosen date to the field,
    // and the control reformats it.
    void dateFieldOpensTheCalendarOnF4()
    {
        test::UiSession s;
        SampleEditor e;
        e.row_.field(u"START_DATE").setValue(Value(QDate(2013, 7, 1)));
        auto *date = get<QLineEdit>(&e, u"DBE_DATE"_qs);
        QDate shown;
        QString caption;
        s.scripts << [&](QDialog &d) {
            // The dialog run here is assumed to be the calendar, as the cast shows.
            auto &calendar = static_cast<ui::TF_calendar &>(d);
            shown = calendar.date();
            caption = calendar.windowTitle();
            calendar.setDate(QDate(2013, 7, 15));
            calendar.accept();
            return calendar.result();
        };
        // A_LIST acts on the control with focus, so the window is activated and the date control
        // focused first.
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

    // A first calendar opens at 120,120. After it is moved, rejected and destroyed at the end of
    // its scope, its Left setting reads 300 and a new calendar opens where the old one stood.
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

    // The row column indexes the dialog's rows: 0 code, 1 kana, 2 postal code, 3 list. Contains
    // becomes LIKE with the value wrapped in %, "is" becomes =, and "is not" becomes <>. An empty
    // text value tests for null or '' instead. An empty code tests null only. The postal row's
    // length limit of 6 cuts "123-4567" to "123-45". "Is not" on the list row also matches null.
    // Rows with an empty value bind no parameter.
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

    // With no row checked, clauses() returns an empty string. Checking a row enables its value
    // control, which is a combo box for the list row and a line edit for the others. The first
    // bound parameter's value is then compared with the expected one.
    void searchConditionClauses()
    {
        QFETCH(int, row);
        QFETCH(QString, value);
        QFETCH(QString, op);
        QFETCH(QString, clause);
        QFETCH(QString, param);
        test::UiSession s;
        const QStringList three{u"を含む"_qs, u"である"_qs, u"でない"_qs};
        // Rows are given in index order as caption, column, kind, offered operators, list items
        // and, for the postal row, a maximum length of 6.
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
        // A missing parameter compares as a null QString, matching the empty param column.
        QCOMPARE(params.empty() ? QString() : params.front().second.toText(), param);
    }
};

QTEST_MAIN(TestForms)
#include "tst_forms.moc"
