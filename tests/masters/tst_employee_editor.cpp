// The employee editor: a new employee with its lists and photograph in one save, names the
// old character sets cannot spell plainly, the checks of the wage terms and dates, the
// derived age and service, both wage calculators and how they chain, and a save that loses
// to another desk keeping every edit.
#include "core/ServiceYears.h"
#include "data/DMdb_m.h"
#include "db/Statement.h"
#include "masters/WageRates.h"
#include "masters/ui/Fsyain_sub.h"
#include "masters/ui/Fwage_calc.h"
#include "support/UiSession.h"
#include "ui/DataGrid.h"
#include "ui/FieldBinder.h"
#include "ui/PickerDialog.h"
#include "ui/PictureField.h"
#include "MasterWidgets.h"

#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QFile>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QTemporaryDir>

using namespace tamarack;
using namespace tamarack::masters;
using namespace Qt::StringLiterals;
using test::child;
using test::type;

namespace {

// Seeds the masters the editor reads: two allowances (one '月別', one '日別'), two deductions, a
// qualification with code '02', and employee '0001', paid '日給' with 10000 a day and 1250 an hour,
// holding one allowance, one deduction and one qualification line. Several tests count on this
// being the only employee row.
void fill(test::UiSession &s)
{
    db::Connection &c = s.dm.SQLC_DB;
    for (const QString &sql : {
             // The codes here are what the tests type. An allowance line typed with code '02' is
             // stored under ID '0000000002', as the save checks in
             // newEmployeeWithListsAndPhotoInOneSave show.
             u"INSERT INTO T_TEATE (TEATE_ID, TEATE_CD, TEATE_NAME, KIKAN_KUBUN) VALUES ('0000000001', '01', '資格手当', '月別')"_s,
             u"INSERT INTO T_TEATE (TEATE_ID, TEATE_CD, TEATE_NAME, KIKAN_KUBUN) VALUES ('0000000002', '02', '夜勤手当', '日別')"_s,
             u"INSERT INTO T_KOJO (KOJO_ID, KOJO_CD, KOJO_NAME) VALUES ('0000000001', '01', '寮費')"_s,
             u"INSERT INTO T_KOJO (KOJO_ID, KOJO_CD, KOJO_NAME) VALUES ('0000000002', '02', '制服代')"_s,
             u"INSERT INTO T_SHIKAKU (SHIKAKU_ID, SHIKAKU_CD, SHIKAKU_NAME, KENTEI_SYU, KENTEI_KYU) VALUES ('0000000002', '02', '雑踏警備業務検定1級', '雑踏', '1級')"_s,
             u"INSERT INTO T_SYAIN (SYAIN_ID, SYAIN_CD, SYAIN_NAME, SYAIN_NAME_KANA, KOYO_KUBUN, KIHON_HOU, SHIKYU_KUBUN, "
             "NIKKYU, JIKYU, SYOTEI_JIKAN_HI, SYOTEI_JIKAN_TSUKI, NYUSYA, BIRTH) VALUES ('0000000001', '0001', '佐藤一郎', "
             "'さとういちろう', '正社員', '日給', '月払い', 10000, 1250, 8, 173, '2010-02-15', '1980-07-02')"_s,
             u"INSERT INTO T_SYAIN_TEATE (S_TEATE_ID, SYAIN_ID, TEATE_ID, KIN) VALUES ('0000000001', '0000000001', '0000000001', 5000)"_s,
             u"INSERT INTO T_SYAIN_KOJO (S_KOJO_ID, SYAIN_ID, KOJO_ID, KIN) VALUES ('0000000001', '0000000001', '0000000001', 20000)"_s,
             u"INSERT INTO T_SYAIN_SHIKAKU (S_SHIKAKU_ID, SYAIN_ID, SHIKAKU_ID) VALUES ('0000000001', '0000000001', '0000000001')"_s,
         })
        db::exec(c, sql);
    // Restarts the key numbering at 100. The lookup lists are opened only after the inserts, so
    // they hold the rows above. QVERIFY returns only from fill, so a failed open is recorded but
    // the calling test carries on.
    test::restartKeys(c, 100);
    QVERIFY(s.lookup.openAll());
}

// Returns a query's single value as text. The callers join several columns with || so one
// comparison checks them all.
QString one(test::UiSession &s, const QString &sql)
{
    return db::scalar(s.dm.SQLC_DB, sql).toText();
}

// Picks the entry by its shown text and emits activated by hand, because setCurrentIndex does not
// emit activated. Whatever listens for a user's choice then runs as if the entry were picked. An
// empty text that matches no entry gives index -1, which leaves the box with nothing chosen; the
// "CB_...=" refusal rows rely on this.
void choose(QWidget *w, const char *name, const QString &text)
{
    auto *box = child<QComboBox>(w, name);
    const int i = box->findText(text);
    box->setCurrentIndex(i);
    emit box->activated(i);
}

// Puts the dataset into edit state before setting the field. setText reports a refusal through
// why, which becomes the failure text. As in fill, a failure returns only from this helper.
void setText(data::DataSet &ds, const char16_t *field, const QString &text)
{
    ds.edit();
    QString why;
    QVERIFY2(ds.field(QStringView(field)).setText(text, &why), qPrintable(why));
}

// Everything a new employee needs to be saved, paid by the day.
void typeNewEmployee(QWidget *d, const QString &code, const QString &name, const QString &kana)
{
    // Code, name, reading, employment type, pay cycle and both wages. The basic pay method is left
    // at its default '日給', which is why the daily wage is filled.
    type(d, "DBE_CD", code);
    type(d, "DBE_NAME", name);
    type(d, "DBE_SYAIN_NAME_KANA", kana);
    choose(d, "CB_KOYO_KUBUN", u"アルバイト"_s);
    choose(d, "CB_SHIKYU_KUBUN", u"日払い"_s);
    type(d, "DBE_NIKKYU", u"9000"_s);
    type(d, "DBE_JIKYU", u"1125"_s);
}

// Writes the bytes into the temporary directory and returns the path. f is closed when it goes out
// of scope, so the bytes are on disk before the path reaches the editor's replaced file dialog.
QString writeFile(const QTemporaryDir &dir, const QString &name, const QByteArray &bytes)
{
    const QString path = dir.filePath(name);
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(bytes);
    return path;
}

// Encodes a solid dark blue image of the given size as PNG in memory. Stored pictures are compared
// with a fresh call of the same size, so the checks rely on equal sizes encoding to equal bytes.
QByteArray png(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::darkBlue);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

} // namespace

// Each test builds its own test::UiSession. Dialogs the editor opens take the scripts queued on
// s.scripts in turn, and a dialog with no script queued is cancelled. Questions are answered from
// s.messages.answers, and every message shown can be read back from s.messages.
class TestEmployeeEditor : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Fixes the default locale to C, so numbers and dates formatted by the widgets read the
        // same wherever the tests run.
        QLocale::setDefault(QLocale::c());
    }

    void newEmployeeWithListsAndPhotoInOneSave_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("kana");
        // Each name carries one of the variant kanji 髙, 﨑 or 德, paired with a full-width or
        // half-width reading. Each pair must come back unchanged from the database and when the
        // row is reopened.
        QTest::newRow("髙橋") << u"髙橋　誠"_s << u"たかはし　まこと"_s;
        QTest::newRow("山﨑") << u"山﨑　太郎"_s << u"ﾔﾏｻﾞｷ ﾀﾛｳ"_s;
        QTest::newRow("德永") << u"德永　花子"_s << u"ﾄｸﾅｶﾞ ﾊﾅｺ"_s;
    }
    void newEmployeeWithListsAndPhotoInOneSave()
    {
        QFETCH(QString, name);
        QFETCH(QString, kana);
        test::UiSession s;
        fill(s);
        data::DM_db_m &m = s.dm;
        QTemporaryDir dir;
        const QString photo = writeFile(dir, u"face.png"_s, png(90, 120));
        // Replaces the file dialog so that B_LOAD_PICTURE1 loads the 90×120 PNG written above.
        s.session.openFileName = [&](const QString &, const QString &, const QString &) { return photo; };
        TF_syain_sub w;
        // In insert mode the editor opens with defaults. The script records them before typing
        // over them.
        w.setInsertMode(true);
        QString method, hired, hours, retired, grade;
        // Runs once the editor is shown. It reads the defaults, types a new employee, adds one
        // line to each of the three lists directly through the datasets, and commits. The dialog's
        // result becomes the run's outcome.
        s.scripts << [&](QDialog &d) {
            test::showActive(d);
            method = child<QComboBox>(&d, "CB_KIHON_HOU")->currentText();
            hired = test::textOf(&d, "DBE_NYUSYA");
            hours = test::textOf(&d, "DBE_SYOTEI_JIKAN_HI") + u'/' + test::textOf(&d, "DBE_SYOTEI_JIKAN_TSUKI");
            retired = w.retiredMark()->isVisible() ? u"shown"_s : u"hidden"_s;
            typeNewEmployee(&d, u"0002"_s, name, kana);
            child<QPushButton>(&d, "B_LOAD_PICTURE1")->click();
            data::DataSet &allowances = m.CDS_SYAIN_TEATE;
            allowances.append();
            // The allowance is set by its code '02'; the saved row shows it stored under ID
            // '0000000002'.
            setText(allowances, u"TEATE_ID", u"02"_s);
            setText(allowances, u"KIN", u"1500"_s);
            allowances.post();
            data::DataSet &deductions = m.CDS_SYAIN_KOJO;
            deductions.append();
            setText(deductions, u"KOJO_ID", u"02"_s);
            setText(deductions, u"KIN", u"3000"_s);
            deductions.post();
            data::DataSet &qualifications = m.CDS_SYAIN_SHIKAKU;
            qualifications.append();
            setText(qualifications, u"SHIKAKU_ID", u"02"_s);
            setText(qualifications, u"KOFU_NO", u"第1234号"_s);
            setText(qualifications, u"KOFU_DATE", u"2012/10/01"_s);
            qualifications.post();
            grade = qualifications.field(u"KENTEI_KYU").asText(); // looked up from the master, shown in the grid
            // One commit saves the employee, all three lists and the photograph; each is read back
            // from the database below.
            w.A_COMMIT->trigger();
            return d.result();
        };
        w.run();
        // On failure the last message shown is printed as the reason.
        QVERIFY2(w.saved(), qPrintable(s.messages.last()));
        QCOMPARE(grade, u"1級"_s);
        QCOMPARE(method, u"日給"_s);
        // A new employee's hiring date defaults to the session's today.
        QCOMPARE(hired, s.session.today().toString(u"yyyy/MM/dd"_s));
        QCOMPARE(hours, u"8/173.3333"_s); // the company's values, as typed there
        QCOMPARE(retired, u"hidden"_s);

        // The editor issues the new key, so it is found by code; every later query reads by this
        // key.
        const QString key = one(s, u"SELECT SYAIN_ID FROM T_SYAIN WHERE SYAIN_CD = '0002'"_s);
        // The script never touched MON or SUN, yet the saved row holds '○' in both.
        QCOMPARE(one(s, u"SELECT SYAIN_NAME || '/' || SYAIN_NAME_KANA || '/' || KIHON_HOU || '/' || MON || SUN FROM T_SYAIN WHERE SYAIN_ID = '"_s + key + u"'"_s),
                 name + u'/' + kana + u"/日給/○○"_s);
        QCOMPARE(one(s, u"SELECT TEATE_ID || ':' || CAST(KIN AS INTEGER) FROM T_SYAIN_TEATE WHERE SYAIN_ID = '"_s + key + u"'"_s),
                 u"0000000002:1500"_s);
        QCOMPARE(one(s, u"SELECT KOJO_ID || ':' || CAST(KIN AS INTEGER) FROM T_SYAIN_KOJO WHERE SYAIN_ID = '"_s + key + u"'"_s),
                 u"0000000002:3000"_s);
        // The cast to DATE shows that the typed '2012/10/01' is stored as a date.
        QCOMPARE(one(s, u"SELECT SHIKAKU_ID || ':' || KOFU_NO || ':' || CAST(KOFU_DATE AS DATE) FROM T_SYAIN_SHIKAKU WHERE SYAIN_ID = '"_s + key + u"'"_s),
                 u"0000000002:第1234号:2012-10-01"_s);
        // Reads the picture through a bound statement and compares it byte for byte with a fresh
        // 90×120 PNG.
        db::Statement q(m.SQLC_DB, u"SELECT PICTURE1 FROM T_SYAIN WHERE SYAIN_ID = :ID"_s);
        q.bind(u"ID"_s, Value(key));
        q.open();
        QVERIFY(q.fetch());
        QCOMPARE(q.value(0).toBytes(), png(90, 120));

        // Read back through the editor: the same name and reading in its fields.
        TF_syain_sub again;
        // Reopens the saved row by key and code; this script only reads the fields and rejects.
        again.setKey(key);
        again.setOpeningCode(u"0002"_s);
        QString shownName, shownKana;
        bool pictureShown = false;
        s.scripts << [&](QDialog &d) {
            shownName = test::textOf(&d, "DBE_NAME");
            shownKana = test::textOf(&d, "DBE_SYAIN_NAME_KANA");
            pictureShown = child<ui::PictureField>(&d, "DBE_PICTURE1")->hasPicture();
            return int(QDialog::Rejected);
        };
        again.run();
        QCOMPARE(shownName, name);
        QCOMPARE(shownKana, kana);
        QVERIFY(pictureShown);
    }

    void refusals_data()
    {
        // Each entry is "control=text". Entries for CB_ boxes choose the entry with that text, and
        // the others are typed. They are applied after typeNewEmployee has filled a valid
        // employee, so each row breaks a single rule. The monthly rows first set up that rule by
        // choosing '月給'. message is the first message shown, and focus is the control focused
        // afterwards.
        QTest::addColumn<QStringList>("typed"); // control=text, "CB_..." choose an entry
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("focus");
        const auto row = [](const char *tag, QStringList typed, const QString &message, const QString &focus) {
            QTest::newRow(tag) << typed << message << focus;
        };
        row("no code", {u"DBE_CD= "_s}, u"コードNoを入力して下さい。"_s, u"DBE_CD"_s);
        row("no name", {u"DBE_NAME="_s}, u"氏名を入力してください。"_s, u"DBE_NAME"_s);
        // '0001' and '佐藤一郎' belong to the employee seeded by fill.
        row("code taken", {u"DBE_CD=0001"_s}, u"No： 0001 はすでに登録されています。"_s, u"DBE_CD"_s);
        row("name taken", {u"DBE_NAME=佐藤一郎"_s}, u"佐藤一郎 はすでに登録されています。"_s, u"DBE_NAME"_s);
        row("no reading", {u"DBE_SYAIN_NAME_KANA="_s}, u"ふりがなを入力して下さい。"_s, u"DBE_SYAIN_NAME_KANA"_s);
        row("no employment type", {u"CB_KOYO_KUBUN="_s}, u"雇用区分を選択して下さい。"_s, u"CB_KOYO_KUBUN"_s);
        row("no pay cycle", {u"CB_SHIKYU_KUBUN="_s}, u"給与支給区分を選択して下さい。"_s, u"CB_SHIKYU_KUBUN"_s);
        // Choosing '月給' makes the monthly salary required, even though the daily wage typed by
        // typeNewEmployee is still filled.
        row("monthly without salary", {u"CB_KIHON_HOU=月給"_s}, u"月給を入力して下さい。"_s, u"DBE_GEKKYU"_s);
        // Once a monthly salary is in, '週払い' is refused as the pay cycle.
        row("monthly paid weekly", {u"CB_KIHON_HOU=月給"_s, u"DBE_GEKKYU=250000"_s, u"CB_SHIKYU_KUBUN=週払い"_s},
            u"給与支給区分が正しくありません。"_s, u"CB_SHIKYU_KUBUN"_s);
        row("daily without daily wage", {u"DBE_NIKKYU="_s}, u"日給を入力して下さい。"_s, u"DBE_NIKKYU"_s);
        row("hourly without hourly wage", {u"CB_KIHON_HOU=時給"_s, u"DBE_JIKYU="_s}, u"時給を入力して下さい。"_s, u"DBE_JIKYU"_s);
        // Under '時給' an empty daily wage passes. The refusal comes instead from the monthly hours,
        // where zero counts as missing.
        row("hourly needs no daily wage, but hours", {u"CB_KIHON_HOU=時給"_s, u"DBE_NIKKYU="_s, u"DBE_SYOTEI_JIKAN_TSUKI=0"_s},
            u"１ヶ月の所定労働時間を入力して下さい。"_s, u"DBE_SYOTEI_JIKAN_TSUKI"_s);
        row("no daily hours", {u"DBE_SYOTEI_JIKAN_HI="_s}, u"１日の所定労働時間を入力して下さい。"_s, u"DBE_SYOTEI_JIKAN_HI"_s);
        row("leaving before hiring", {u"DBE_NYUSYA=2013/04/01"_s, u"DBE_TAISYA=2013/03/31"_s},
            u"退職日が入社日より前になっています。"_s, u"DBE_TAISYA"_s);
        // sampleMode is not set here, so today is the real date; 2099 lies in the future either
        // way.
        row("born in the future", {u"DBE_BIRTH=2099/01/01"_s}, u"生年月日が未来の日付になっています。"_s, u"DBE_BIRTH"_s);
    }
    void refusals()
    {
        QFETCH(QStringList, typed);
        QFETCH(QString, message);
        QFETCH(QString, focus);
        test::UiSession s;
        fill(s);
        TF_syain_sub w;
        w.setInsertMode(true);
        QString focused, kept;
        s.scripts << [&](QDialog &d) {
            test::showActive(d);
            typeNewEmployee(&d, u"0002"_s, u"鈴木次郎"_s, u"すずきじろう"_s);
            for (const QString &entry : typed) {
                // Splits at the first '=' only. section(…, 1) keeps the rest, so the text may
                // itself hold '='.
                const QString name = entry.section(u'=', 0, 0);
                const QString text = entry.section(u'=', 1);
                if (name.startsWith(u"CB_"))
                    choose(&d, qPrintable(name), text);
                else
                    type(&d, qPrintable(name), text);
            }
            // After a refusal the editor stays open, so the focus and the name field are read
            // before cancelling.
            w.A_COMMIT->trigger();
            QApplication::processEvents(); // a wage typed opens its calculator: none scripted, cancelled
            focused = QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString();
            kept = test::textOf(&d, "DBE_NAME");
            // Cancelling an edited editor asks a question; Yes lets it close without saving.
            s.messages.answers = {ui::Answer::Yes};
            w.A_CANCEL->trigger();
            return d.result();
        };
        w.run();
        QVERIFY(!w.saved());
        QCOMPARE(s.messages.texts().first(), message);
        QCOMPARE(focused, focus);
        // Rows that clear the name change what should be kept, so the check is skipped for them.
        if (!typed.first().startsWith(u"DBE_NAME"))
            QCOMPARE(kept, u"鈴木次郎"_s); // what was typed stays
        // Only the seeded employee is in the table, so no refused save wrote a row.
        QCOMPARE(one(s, u"SELECT COUNT(*) FROM T_SYAIN"_s), u"1"_s);
    }

    void ageAndServiceFollowTheDates()
    {
        test::UiSession s;
        s.session.sampleMode = true; // today is 2013/07/01
        fill(s);
        TF_syain_sub w;
        w.setKey(u"0000000001"_s);
        w.setOpeningCode(u"0001"_s);
        QStringList seen;
        bool retired = false;
        s.scripts << [&](QDialog &d) {
            // Worked through on 2013/07/01. Birth 1980-07-02 falls a day short of the birthday,
            // giving 32, and hiring on 2010-02-15 gives 3年5ヶ月. A leaving date of 2013/02/14 ends
            // the service there at 2年11ヶ月, and birth 1980/07/01 reaches its birthday, giving 33.
            // Clearing the birth date empties the age, and leaving before hiring gives 0年0ヶ月.
            seen << test::textOf(&d, "DBE_AGE") + u'/' + test::textOf(&d, "DBE_KINZOKU");
            type(&d, "DBE_TAISYA", u"2013/02/14"_s);
            type(&d, "DBE_BIRTH", u"1980/07/01"_s);
            // storeAll moves the typed text into the dataset; the derived age and service are read
            // only after it.
            w.binder()->storeAll();
            seen << test::textOf(&d, "DBE_AGE") + u'/' + test::textOf(&d, "DBE_KINZOKU");
            type(&d, "DBE_BIRTH", QString());
            type(&d, "DBE_TAISYA", u"2009/01/01"_s);
            w.binder()->storeAll();
            seen << test::textOf(&d, "DBE_AGE") + u'/' + test::textOf(&d, "DBE_KINZOKU");
            retired = w.retiredMark()->isVisibleTo(&d); // shown only for a row that had left on opening
            return int(QDialog::Rejected);
        };
        // The changed dates make the rejection ask a question; Yes discards them.
        s.messages.answers = {ui::Answer::Yes};
        w.run();
        QCOMPARE(seen, (QStringList{u"32/3年5ヶ月"_s, u"33/2年11ヶ月"_s, u"/0年0ヶ月"_s}));
        QVERIFY(!retired);
    }

    void serviceEdgeCases_data()
    {
        QTest::addColumn<QDate>("from");
        QTest::addColumn<QDate>("left");
        QTest::addColumn<QDate>("today");
        QTest::addColumn<int>("age");
        QTest::addColumn<QString>("service");
        // The rows come in pairs on either side of an anniversary: the day before gives one year
        // less and 11 months. The last row leaves before hiring, so service is 0年0ヶ月, while the
        // age is still counted to today.
        QTest::newRow("day before the birthday") << QDate(2000, 3, 15) << QDate() << QDate(2025, 3, 14) << 24 << u"24年11ヶ月"_s;
        QTest::newRow("birthday") << QDate(2000, 3, 15) << QDate() << QDate(2025, 3, 15) << 25 << u"25年0ヶ月"_s;
        QTest::newRow("hired, a day short") << QDate(2020, 4, 10) << QDate() << QDate(2025, 4, 9) << 4 << u"4年11ヶ月"_s;
        QTest::newRow("hired, next month") << QDate(2020, 4, 10) << QDate() << QDate(2025, 5, 1) << 5 << u"5年1ヶ月"_s;
        QTest::newRow("left before hired") << QDate(2020, 4, 10) << QDate(2019, 1, 1) << QDate(2025, 5, 1) << 5 << u"0年0ヶ月"_s;
    }
    void serviceEdgeCases()
    {
        QFETCH(QDate, from);
        QFETCH(QDate, left);
        QFETCH(QDate, today);
        QFETCH(int, age);
        QFETCH(QString, service);
        // ageOn is given the hiring date, so the same rows check the year count of both functions.
        QCOMPARE(ageOn(from, today), age);
        QCOMPARE(lengthOfService(from, left, today), service);
    }

    void dailyCalculator_data()
    {
        QTest::addColumn<QString>("salary");
        QTest::addColumn<QString>("days");
        QTest::addColumn<QString>("daysOff");
        QTest::addColumn<int>("rounding");
        QTest::addColumn<QString>("shown");
        // The rounding index is 0, 1 or 2 for '四捨五入', '切上げ' or '端数処理しない', as the row tags name
        // them. 250,000 × 12 ÷ (365 − 105) = 11,538.46…, shown as 11,538, 11,539 or 11,538.46.
        // With every day off the divisor is zero and 0 is shown. A days value that is no number
        // leaves the result empty.
        QTest::newRow("四捨五入") << u"250000"_s << u"365"_s << u"105"_s << 0 << u"11,538"_s;
        QTest::newRow("切上げ") << u"250000"_s << u"365"_s << u"105"_s << 1 << u"11,539"_s;
        QTest::newRow("端数処理しない") << u"250000"_s << u"365"_s << u"105"_s << 2 << u"11,538.46"_s;
        QTest::newRow("every day off") << u"250000"_s << u"365"_s << u"365"_s << 0 << u"0"_s;
        QTest::newRow("no number") << u"250000"_s << u"-"_s << u"105"_s << 0 << QString();
    }
    void dailyCalculator()
    {
        QFETCH(QString, salary);
        QFETCH(QString, days);
        QFETCH(QString, daysOff);
        QFETCH(int, rounding);
        QFETCH(QString, shown);
        test::UiSession s;
        // The second argument appears as the days off in E_KYUJITSU; the days in the year start at
        // 365.
        TF_nikkyu_tanka_calc calc(*Decimal4::parse(salary), 105, nullptr);
        QCOMPARE(calc.E_NISSU->text(), u"365"_s);
        QCOMPARE(calc.E_KYUJITSU->text(), u"105"_s);
        QCOMPARE(calc.CB_HASU->currentIndex(), 2); // nothing kept yet: "端数処理しない"
        calc.CB_HASU->setCurrentIndex(rounding);
        calc.E_NISSU->setText(days);
        calc.E_KYUJITSU->setText(daysOff);
        QCOMPARE(calc.resultLabel()->text(), shown);
        // OK is accepted only when a result is shown. Otherwise it shows the error, and the dialog
        // is not accepted.
        calc.okButton()->click();
        QCOMPARE(calc.result() == QDialog::Accepted, !shown.isEmpty());
        if (shown.isEmpty())
            QCOMPARE(s.messages.last(), u"error:計算式を入力して下さい。"_s);
        // The rounding chosen is what the next calculator starts with.
        calc.reject();
        // Even after reject() the chosen rounding is kept in the session's config, and a new
        // hourly calculator opens on it.
        QCOMPARE(s.config.kankyo.JikyuHasu, rounding);
        TF_jikyu_tanka_calc next(u"日給"_s, Decimal4::fromInt(10000), 105, std::nullopt);
        QCOMPARE(next.CB_HASU->currentIndex(), rounding);
    }

    void hourlyCalculator_data()
    {
        QTest::addColumn<QString>("method");
        QTest::addColumn<QString>("wage");
        QTest::addColumn<QString>("hours");
        QTest::addColumn<int>("rounding");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("rate");
        // For '日給' the rate is the daily wage over the hours: 10,000 ÷ 7.5 = 1,333.33…. Zero or
        // empty hours give no rate. rate() keeps four decimals while the label shows two, as in
        // 1333.3333 against 1,333.33.
        QTest::newRow("日給 四捨五入") << u"日給"_s << u"10000"_s << u"7.5"_s << 0 << u"1,333"_s << u"1333"_s;
        QTest::newRow("日給 切上げ") << u"日給"_s << u"10000"_s << u"7.5"_s << 1 << u"1,334"_s << u"1334"_s;
        QTest::newRow("日給 端数処理しない") << u"日給"_s << u"10000"_s << u"7.5"_s << 2 << u"1,333.33"_s << u"1333.3333"_s;
        QTest::newRow("日給 no hours") << u"日給"_s << u"10000"_s << u"0"_s << 0 << QString() << QString();
        // 250,000 ÷ (8 × 260 ÷ 12) = 1,442.307…
        QTest::newRow("月給 四捨五入") << u"月給"_s << u"250000"_s << u"8"_s << 0 << u"1,442"_s << u"1442"_s;
        // The 260 days match 365 less the 105 passed to the constructor.
        QTest::newRow("月給 切上げ") << u"月給"_s << u"250000"_s << u"8"_s << 1 << u"1,443"_s << u"1443"_s;
        QTest::newRow("月給 端数処理しない") << u"月給"_s << u"250000"_s << u"8"_s << 2 << u"1,442.31"_s << u"1442.3077"_s;
        QTest::newRow("月給 no hours") << u"月給"_s << u"250000"_s << QString() << 0 << QString() << QString();
    }
    void hourlyCalculator()
    {
        QFETCH(QString, method);
        QFETCH(QString, wage);
        QFETCH(QString, hours);
        QFETCH(int, rounding);
        QFETCH(QString, shown);
        QFETCH(QString, rate);
        test::UiSession s;
        // A '月給' calculator opens on page TS_GEKKYU with the hours in E_JIKAN1, and any other
        // method opens on TS_NIKKYU with E_JIKAN2. Both pages start with the 8 hours given as the
        // last argument.
        TF_jikyu_tanka_calc calc(method, *Decimal4::parse(wage), 105, Decimal4::fromInt(8));
        QCOMPARE(calc.pages()->currentWidget()->objectName(), method == u"月給" ? u"TS_GEKKYU"_s : u"TS_NIKKYU"_s);
        QCOMPARE((method == u"月給" ? calc.E_JIKAN1 : calc.E_JIKAN2)->text(), u"8"_s);
        calc.CB_HASU->setCurrentIndex(rounding);
        (method == u"月給" ? calc.E_JIKAN1 : calc.E_JIKAN2)->setText(hours);
        QCOMPARE(calc.resultLabel()->text(), shown);
        // rate() is empty when no rate can be formed, which is exactly when the label is empty.
        QCOMPARE(calc.rate() ? calc.rate()->toString() : QString(), rate);
        calc.okButton()->click();
        // A refused OK keeps the label empty. An accepted one keeps the label and returns the
        // typed hours through hoursPerDay.
        if (rate.isEmpty()) {
            QCOMPARE(s.messages.last(), u"error:計算式を入力して下さい。"_s);
            QCOMPARE(calc.resultLabel()->text(), QString());
        } else {
            QCOMPARE(calc.resultLabel()->text(), shown);
            QCOMPARE(calc.hoursPerDay()->toString(), hours);
        }
    }

    void wageChangesOpenTheCalculators()
    {
        test::UiSession s;
        fill(s);
        data::DM_db_m &m = s.dm;
        TF_syain_sub w;
        w.setKey(u"0000000001"_s);
        w.setOpeningCode(u"0001"_s);
        QStringList opened;
        QString dailyShown, hourlyAfterCancel, hoursAfterOk, hourlyAfterOk;
        s.scripts << [&](QDialog &d) {
            test::showActive(d);
            // The employee opens paid '日給' with NIKKYU 10000 and JIKYU 1250. Once '月給' is chosen,
            // a typed monthly salary opens the daily calculator. Accepted with rounding 0, it
            // shows 11,538 and writes that as the daily wage, and the new daily wage opens the
            // hourly calculator.
            choose(&d, "CB_KIHON_HOU", u"月給"_s);
            // A monthly salary: the daily calculator, accepted; its daily wage opens the hourly one, cancelled.
            s.scripts << [&](QDialog &calc) {
                opened << calc.objectName();
                auto &daily = static_cast<TF_nikkyu_tanka_calc &>(calc);
                daily.CB_HASU->setCurrentIndex(0);
                dailyShown = daily.resultLabel()->text();
                daily.okButton()->click();
                return calc.result();
            };
            s.scripts << [&](QDialog &calc) {
                opened << calc.objectName();
                return int(QDialog::Rejected);
            };
            type(&d, "DBE_GEKKYU", u"250000"_s);
            // storeAll stores the monthly salary, which is what opens the calculators.
            w.binder()->storeAll();
            // Two short waits let the daily calculator open and then the hourly one it leads to,
            // before the fields are read.
            QTest::qWait(20);
            QTest::qWait(20);
            hourlyAfterCancel = m.CDS_SYAIN.field(u"NIKKYU").asText() + u'/' + m.CDS_SYAIN.field(u"JIKYU").asText();
            // The hourly calculator by its button, accepted with 7.5 hours.
            s.scripts << [&](QDialog &calc) {
                auto &hourly = static_cast<TF_jikyu_tanka_calc &>(calc);
                hourly.E_JIKAN1->setText(u"7.5"_s);
                hourly.okButton()->click();
                return calc.result();
            };
            // The button opens the hourly calculator on its monthly page, since the method is now
            // '月給'. Accepting it writes both the 7.5 hours and the rate back to the editor.
            w.A_JIKYU_TANKA_CALC->trigger();
            hoursAfterOk = test::textOf(&d, "DBE_SYOTEI_JIKAN_HI");
            hourlyAfterOk = test::textOf(&d, "DBE_JIKYU");
            return int(QDialog::Rejected);
        };
        s.messages.answers = {ui::Answer::Yes};
        w.run();
        QCOMPARE(opened, (QStringList{u"F_nikkyu_tanka_calc"_s, u"F_jikyu_tanka_calc"_s}));
        QCOMPARE(dailyShown, u"11,538"_s);
        QCOMPARE(hourlyAfterCancel, u"11538/1250"_s); // the hourly wage left as it was
        QCOMPARE(hoursAfterOk, u"7.5"_s);
        QCOMPARE(hourlyAfterOk, u"1538"_s); // 250,000 × 12 ÷ (7.5 × 260), half away from zero
    }

    void photographRefusedSayingWhy_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("why");
        // The refused files are one that is no image, one a byte over MaxBytes, and one a pixel
        // wider than MaxSide. Each message need only begin with why.
        QTest::newRow("not an image") << QByteArray("%PDF-1.4 not a picture") << u"画像ファイルではないため読み込めません。"_s;
        QTest::newRow("too many bytes") << QByteArray(ui::PictureField::MaxBytes + 1, 'x') << u"写真のファイルが大きすぎます"_s;
        QTest::newRow("too many pixels") << png(ui::PictureField::MaxSide + 1, 10) << u"写真の大きさが大きすぎます"_s;
    }
    void photographRefusedSayingWhy()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, why);
        test::UiSession s;
        fill(s);
        QTemporaryDir dir;
        // The good file is loaded first, so the refusal has a picture it must leave alone.
        const QString good = writeFile(dir, u"good.png"_s, png(30, 40));
        const QString bad = writeFile(dir, u"bad.png"_s, bytes);
        QString path = good;
        s.session.openFileName = [&](const QString &, const QString &, const QString &) { return path; };
        TF_syain_sub w;
        w.setKey(u"0000000001"_s);
        w.setOpeningCode(u"0001"_s);
        QByteArray afterRefusal;
        bool clearedShown = true;
        s.scripts << [&](QDialog &d) {
            auto *picture = child<ui::PictureField>(&d, "DBE_PICTURE1");
            picture->loadButton()->click();
            path = bad;
            picture->loadButton()->click();
            afterRefusal = s.dm.CDS_SYAIN.field(u"PICTURE1").asBytes();
            // Clearing empties the field, so the save then writes NULL to PICTURE1.
            picture->clearButton()->click();
            clearedShown = picture->hasPicture();
            w.A_COMMIT->trigger();
            return d.result();
        };
        w.run();
        QVERIFY2(w.saved(), qPrintable(s.messages.last()));
        // The only message is the refusal: loading the good file, clearing it and saving show
        // none.
        QCOMPARE(s.messages.texts().size(), 1);
        QVERIFY2(s.messages.texts().first().startsWith(why), qPrintable(s.messages.texts().first()));
        QCOMPARE(afterRefusal, png(30, 40)); // the refused file left the picture as it was
        QVERIFY(!clearedShown);
        QCOMPARE(one(s, u"SELECT COUNT(*) FROM T_SYAIN WHERE PICTURE1 IS NULL"_s), u"1"_s);
    }

    void postalCodeFillsTheAddress()
    {
        test::UiSession s;
        // The postal codes live in their own database, which is created before the row is added.
        s.createZip();
        db::exec(s.dm.SQLC_ZIP, u"INSERT INTO T_ZIP (ZIPCODE, TODOUHUKEN, SIKUTYOUSON, TYOUIKI) VALUES ('150-0002', '東京都', '渋谷区', '渋谷')"_s);
        fill(s);
        TF_syain_sub w;
        w.setKey(u"0000000001"_s);
        QString address;
        s.scripts << [&](QDialog &d) {
            // The street number is typed first. The postal code then fills the first three address
            // fields and leaves ADDRESS4 as typed.
            type(&d, "DBE_ADDRESS4", u"2-21-1"_s);
            type(&d, "DBE_YUBIN", u"150-0002"_s);
            w.binder()->storeAll();
            for (const char *f : {"DBE_ADDRESS1", "DBE_ADDRESS2", "DBE_ADDRESS3", "DBE_ADDRESS4"})
                address += test::textOf(&d, f) + u'/';
            return int(QDialog::Rejected);
        };
        s.messages.answers = {ui::Answer::Yes};
        w.run();
        QCOMPARE(address, u"東京都/渋谷区/渋谷/2-21-1/"_s);
    }

    void mailAndMapAddresses()
    {
        test::UiSession s;
        fill(s);
        TF_syain_sub w;
        w.setKey(u"0000000001"_s);
        QString mail, map, query;
        s.scripts << [&](QDialog &d) {
            // The typed '?' and its cc part must stay inside the address instead of becoming query
            // items.
            type(&d, "DBE_EMAIL", u"sato@example.jp?cc=other@example.jp"_s);
            type(&d, "DBE_ADDRESS1", u"東京都"_s);
            type(&d, "DBE_ADDRESS2", u"渋谷区"_s);
            type(&d, "DBE_ADDRESS4", u"1-2-3"_s);
            type(&d, "DBE_ADDRESS5", u"ビル"_s);
            w.binder()->storeAll();
            mail = w.mailUrl().toString(QUrl::FullyDecoded);
            map = w.mapUrl().toString(QUrl::FullyDecoded);
            query = w.mailUrl().query(QUrl::FullyDecoded);
            return int(QDialog::Rejected);
        };
        s.messages.answers = {ui::Answer::Yes};
        w.run();
        // The '?' is escaped as %3F inside the address, and the editor adds its own subject '無題'
        // and an empty body. The map place joins the address fields without spaces, and ADDRESS5
        // is left out of it.
        QCOMPARE(mail, u"mailto:sato@example.jp%3Fcc=other@example.jp?subject=無題&body="_s);
        QCOMPARE(map, u"https://www.google.com/maps/place/東京都渋谷区1-2-3"_s);
        QCOMPARE(query, u"subject=無題&body="_s); // the typed "?" stays in the address
    }

    // The qualifications grid takes the line actions too: F3 asks about the qualification and
    // removes the line; the save removes its row.
    void qualificationLineDeleted()
    {
        test::UiSession s;
        fill(s);
        TF_syain_sub w;
        w.setKey(u"0000000001"_s);
        w.setOpeningCode(u"0001"_s);
        int left = -1;
        s.scripts << [&](QDialog &d) {
            test::showActive(d);
            // The line actions work on the focused grid, so focus moves there and pending events
            // run before the action.
            w.grid(u"DBG_SHIKAKU"_s)->setFocus();
            QApplication::processEvents();
            s.messages.answers = {ui::Answer::Yes};
            w.A_DELETE->trigger();
            // The line leaves the dataset at once; the database row goes only with the commit.
            left = s.dm.CDS_SYAIN_SHIKAKU.recordCount();
            w.A_COMMIT->trigger();
            return d.result();
        };
        w.run();
        QVERIFY2(w.saved(), qPrintable(s.messages.last()));
        QCOMPARE(s.messages.texts().value(0), u"選択している資格を削除してよろしいですか？"_s);
        QCOMPARE(left, 0);
        QCOMPARE(one(s, u"SELECT COUNT(*) FROM T_SYAIN_SHIKAKU"_s), u"0"_s);
    }

    // F1 in the qualifications grid opens the qualification list; the picked one fills the new
    // line with its name and grade and the cursor goes on to the certificate's number.
    void qualificationLineAppendedFromTheList()
    {
        test::UiSession s;
        fill(s);
        TF_syain_sub w;
        w.setKey(u"0000000001"_s);
        w.setOpeningCode(u"0001"_s);
        QString line, column;
        s.scripts << [&](QDialog &d) {
            test::showActive(d);
            w.grid(u"DBG_SHIKAKU"_s)->setFocus();
            QApplication::processEvents();
            // With the qualifications grid focused, append opens the list dialog, which takes the
            // next queued script.
            w.A_APPEND->trigger();
            data::DataSet &q = s.dm.CDS_SYAIN_SHIKAKU;
            line = q.field(u"SHIKAKU_NAME").asText() + u'/' + q.field(u"KENTEI_KYU").asText();
            ui::DataGrid *g = w.grid(u"DBG_SHIKAKU"_s);
            column = g->fieldOfColumn(g->currentIndex().column());
            return int(QDialog::Rejected);
        };
        s.scripts << [&](QDialog &picker) { // the qualification list, opened inside the editor's script
            test::showActive(picker);
            auto *p = static_cast<ui::PickerDialog *>(&picker);
            // Locating code '02' moves the picker's current row, and Return picks that row.
            p->grid()->dataSet()->locate(u"SHIKAKU_CD", Value(u"02"_s));
            p->grid()->setFocus();
            QTest::keyClick(p->grid(), Qt::Key_Return);
            return picker.result();
        };
        w.run();
        QCOMPARE(line, u"雑踏警備業務検定1級/1級"_s);
        QCOMPARE(column, u"KOFU_NO"_s);
    }

    void allowanceGridRulesAndButtons()
    {
        test::UiSession s;
        fill(s);
        data::DM_db_m &m = s.dm;
        TF_syain_sub w;
        w.setKey(u"0000000001"_s);
        w.setOpeningCode(u"0001"_s);
        QString refusal, monthlyColour;
        bool appendOutside = true, appendInGrid = false;
        int deductionsLeft = -1;
        s.scripts << [&](QDialog &d) {
            test::showActive(d);
            // Append is disabled while focus is outside the grids and enabled once a grid has it.
            appendOutside = w.A_APPEND->isEnabled();
            ui::DataGrid *allowances = w.grid(u"DBG_TEATE"_s);
            allowances->setFocus();
            QApplication::processEvents();
            appendInGrid = w.A_APPEND->isEnabled();
            // Row 0 is the seeded allowance, whose master is '月別'; the grid's row colour function
            // gives red for it.
            monthlyColour = allowances->rowColor()(0).name();
            m.CDS_SYAIN_TEATE.append();
            QString why;
            // An appended empty line is refused by tryPost, which hands back the reason rather
            // than showing it; cancel then drops the line.
            m.CDS_SYAIN_TEATE.tryPost(&why);
            refusal = why;
            m.CDS_SYAIN_TEATE.cancel();
            w.grid(u"DBG_KOJO"_s)->setFocus();
            QApplication::processEvents();
            s.messages.answers = {ui::Answer::Yes};
            w.A_DELETE->trigger();
            deductionsLeft = m.CDS_SYAIN_KOJO.recordCount();
            return int(QDialog::Rejected);
        };
        // No answers at first; the Yes for the deletion question is queued just before the
        // deletion.
        s.messages.answers = {};
        w.run();
        QVERIFY(!appendOutside);
        QVERIFY(appendInGrid);
        QCOMPARE(monthlyColour, u"#ff0000"_s);
        QCOMPARE(refusal, u"手当を入力してください。"_s);
        QCOMPARE(deductionsLeft, 0);
        QVERIFY(s.messages.texts().contains(u"選択している控除を削除してよろしいですか？"_s));
    }

    // Each grid's layout is kept in its own file, written on closing and read on the next opening.
    void gridLayoutsKeptPerGrid()
    {
        test::UiSession s;
        fill(s);
        int allowanceAmount = 0, deductionAmount = 0;
        // Each call opens the seeded employee, runs look on the editor and cancels. Closing writes
        // the grid layouts, and the next opening reads them.
        const auto edit = [&](const std::function<void(TF_syain_sub &)> &look) {
            TF_syain_sub w;
            w.setKey(u"0000000001"_s);
            w.setOpeningCode(u"0001"_s);
            s.scripts << [&](QDialog &d) {
                test::showActive(d);
                look(w);
                w.A_CANCEL->trigger();
                return d.result();
            };
            w.run();
        };
        edit([](TF_syain_sub &w) {
            // Column 3 of the allowances and column 2 of the deductions get widths that differ, so
            // a value read from the wrong file would show on reopening.
            w.grid(u"DBG_TEATE"_s)->horizontalHeader()->resizeSection(3, 91);
            w.grid(u"DBG_KOJO"_s)->horizontalHeader()->resizeSection(2, 92);
        });
        // Each grid's layout file carries the form's name plus a number of its own.
        const QString folder = s.config.path.GRID_PATH + u"/"_s;
        QVERIFY(QFile::exists(folder + u"F_syain_sub3.grd"_s));
        QVERIFY(QFile::exists(folder + u"F_syain_sub6.grd"_s));
        edit([&](TF_syain_sub &w) {
            allowanceAmount = w.grid(u"DBG_TEATE"_s)->horizontalHeader()->sectionSize(3);
            deductionAmount = w.grid(u"DBG_KOJO"_s)->horizontalHeader()->sectionSize(2);
        });
        QCOMPARE(allowanceAmount, 91);
        QCOMPARE(deductionAmount, 92);
    }

    void conflictKeepsEveryPendingEdit()
    {
        test::UiSession s;
        fill(s);
        data::DM_db_m &m = s.dm;
        // A second connection to the same database acts as the other desk.
        db::Connection other;
        other.open(s.tmp.params());
        TF_syain_sub w;
        w.setKey(u"0000000001"_s);
        w.setOpeningCode(u"0001"_s);
        QString nameShown;
        QVector<int> pending;
        s.scripts << [&](QDialog &d) {
            type(&d, "DBE_NAME", u"佐藤一郎（山﨑）"_s);
            w.binder()->storeAll();
            m.CDS_SYAIN_TEATE.append();
            setText(m.CDS_SYAIN_TEATE, u"TEATE_ID", u"02"_s);
            m.CDS_SYAIN_TEATE.post();
            m.CDS_SYAIN_KOJO.edit();
            setText(m.CDS_SYAIN_KOJO, u"KIN", u"25000"_s);
            m.CDS_SYAIN_KOJO.post();
            m.CDS_SYAIN_SHIKAKU.remove();
            // The other desk changes the row after the editor loaded it, so the commit finds the
            // row changed.
            db::exec(other, u"UPDATE T_SYAIN SET BIKOU = '他の端末' WHERE SYAIN_ID = '0000000001'"_s);
            // The commit fails with a conflict message, and the editor stays open with everything
            // typed.
            w.A_COMMIT->trigger();
            nameShown = test::textOf(&d, "DBE_NAME");
            // Each of the four datasets still holds its one change: the name, the new allowance,
            // the changed deduction and the removed qualification.
            for (data::DataSet *ds : {&m.CDS_SYAIN, &m.CDS_SYAIN_TEATE, &m.CDS_SYAIN_KOJO, &m.CDS_SYAIN_SHIKAKU})
                pending << ds->changeCount();
            s.messages.answers = {ui::Answer::Yes};
            w.A_CANCEL->trigger();
            return d.result();
        };
        w.run();
        QVERIFY(!w.saved());
        QVERIFY(s.messages.texts().first().startsWith(u"登録が競合しました。"_s));
        QCOMPARE(nameShown, u"佐藤一郎（山﨑）"_s);
        QCOMPARE(pending, (QVector<int>{1, 1, 1, 1}));
        // Nothing from this editor reached the database. The name, the allowance count, the
        // deduction amount and the qualification count are as seeded, and only the other desk's
        // note is new.
        QCOMPARE(one(s, u"SELECT SYAIN_NAME || '/' || BIKOU FROM T_SYAIN"_s), u"佐藤一郎/他の端末"_s);
        QCOMPARE(one(s, u"SELECT COUNT(*) FROM T_SYAIN_TEATE"_s), u"1"_s);
        QCOMPARE(one(s, u"SELECT CAST(KIN AS INTEGER) FROM T_SYAIN_KOJO"_s), u"20000"_s);
        QCOMPARE(one(s, u"SELECT COUNT(*) FROM T_SYAIN_SHIKAKU"_s), u"1"_s);
    }
};

// QTEST_MAIN creates the application object the widgets need and runs each private slot as a test,
// with its _data rows where they exist.
QTEST_MAIN(TestEmployeeEditor)
#include "tst_employee_editor.moc"
