// The materials master end to end through its windows: browse window, editor and picker,
// with a real database, recorded messages and scripted dialogs.
#include "core/ShiftJis.h"
#include "data/DMdb_lookup.h"
#include "data/Keys.h"
#include "db/Statement.h"
#include "masters/ui/Fbuzai.h"
#include "masters/ui/Fcode_update.h"
#include "masters/MasterDef.h"
#include "masters/MasterOps.h"
#include "support/UiSession.h"
#include "ui/DataGrid.h"
#include "MasterWidgets.h"

#include <QAction>
#include <QApplication>
#include <QPointer>
#include <QHeaderView>
#include <QLabel>
#include <QSpinBox>
#include <QToolButton>

using namespace tamarack;
using namespace tamarack::masters;
using test::type;

namespace {

// Keys are drawn as the editor draws them: 1, 2, 3 … in a fresh database.
void addMaterial(db::Connection &c, const QString &code, const QString &name)
{
    // Draws the key the same way the editor does, so in a fresh database the rows get 0000000001,
    // 0000000002 … in call order; the picker test expects its third material as 0000000003.
    db::exec(c, QStringLiteral("INSERT INTO T_BUZAI (BUZAI_ID, BUZAI_CD, BUZAI_NAME) VALUES (:ID, :CD, :NAME)"),
             {{QStringLiteral("ID"), Value(drawKey(c, QStringLiteral("STR_GET_BUZAI_ID")))}, {QStringLiteral("CD"), Value(code)},
              {QStringLiteral("NAME"), Value(name)}});
}

// Collects one field of every record in row order, as text.
QStringList column(data::DataSet &ds, const char *field)
{
    QStringList out;
    for (int i = 0; i < ds.recordCount(); ++i)
        out << ds.rowAt(i).value(QLatin1StringView(field)).toText();
    return out;
}

QString countText(ui::BrowseWindow &w)
{
    return w.countLabel()->text();
}

} // namespace

class TestMaterials : public QObject {
    Q_OBJECT

private slots:
    // On an empty table only insert is offered; load and delete need a current row.
    void addNumberedDuplicateEditDelete()
    {
        test::UiSession s;
        TF_buzai browse;
        browse.show();
        QCOMPARE(countText(browse), u"0 件"_qs);
        QVERIFY(browse.A_INSERT->isEnabled());
        QVERIFY(!browse.A_LOAD->isEnabled());
        QVERIFY(!browse.A_DELETE->isEnabled());

        // New row: F4 numbers the code ("1" when the table is empty), the rest is typed.
        s.scripts << [&](QDialog &d) {
            // The numbering button asks for confirmation before it fills in the code; with an
            // empty table the code is "1".
            child<QToolButton>(&d, "BB_BUZAI_CD")->click();
            test::child<QComboBox>(&d, "CB_TANI")->setEditText(u"本"_qs);
            type(&d, "DBE_NAME", u"カラーコーン"_qs);
            type(&d, "DBE_TANKA", u"1500"_qs);
            // With this box checked, the row is stored with 非課税, as the query below shows.
            test::child<QCheckBox>(&d, "CB_KAZEI")->setChecked(true);
            static_cast<ui::EditorDialog &>(d).A_COMMIT->trigger();
            return d.result();
        };
        browse.A_INSERT->trigger();
        QCOMPARE(s.messages.texts(), QStringList{u"コードNoを採番します。よろしいですか？"_qs});
        QCOMPARE(countText(browse), u"1 件"_qs);
        QVERIFY(browse.A_LOAD->isEnabled());
        QCOMPARE(db::scalar(s.dm.SQLC_DB, u"SELECT BUZAI_CD || '|' || BUZAI_NAME || '|' || KAZEI_KUBUN || '|' || TANI FROM T_BUZAI"_qs).toText(),
                 u"1|カラーコーン|非課税|本"_qs);
        // Saving also refreshes the lookup copy of the table.
        QCOMPARE(s.lookup.CDS_T_BUZAI().recordCount(), 1);

        s.messages.clear();
        s.scripts << [&](QDialog &d) {
            child<QToolButton>(&d, "BB_BUZAI_CD")->click();
            // QCOMPARE returns from the enclosing function on failure. Wrapping it in a void
            // lambda keeps the script's int return type.
            [&] {
                QCOMPARE(test::textOf(&d, "DBE_CD"), u"2"_qs);
                // The unit list offers the units already in use.
                QCOMPARE(test::child<QComboBox>(&d, "CB_TANI")->findText(u"本"_qs), 0);
            }();
            type(&d, "DBE_NAME", u"バリケード"_qs);
            static_cast<ui::EditorDialog &>(d).A_COMMIT->trigger();
            return d.result();
        };
        browse.A_INSERT->trigger();
        QCOMPARE(countText(browse), u"2 件"_qs);

        // Refusals keep the editor open with the input; every attempt draws a key.
        s.messages.clear();
        // Five commits in turn meet an empty code, an empty name, the taken code 1, the taken
        // name, and finally success. Each attempt draws a key, so after keys 1 and 2 this row ends
        // up with 0000000007. The padded name is stored trimmed, as ロープ.
        s.scripts << [&](QDialog &d) {
            auto &editor = static_cast<ui::EditorDialog &>(d);
            editor.A_COMMIT->trigger();
            type(&d, "DBE_CD", u"1"_qs);
            editor.A_COMMIT->trigger();
            type(&d, "DBE_NAME", u"カラーコーン"_qs);
            editor.A_COMMIT->trigger();
            type(&d, "DBE_CD", u"3"_qs);
            editor.A_COMMIT->trigger();
            [&] { QVERIFY(!editor.saved()); }();
            type(&d, "DBE_NAME", u"  ロープ  "_qs);
            editor.A_COMMIT->trigger();
            return d.result();
        };
        browse.A_INSERT->trigger();
        // Only the four refusals are warnings, in the order of the attempts.
        QCOMPARE(s.messages.texts(u"warning"_qs),
                 (QStringList{u"コードNoを入力して下さい。"_qs, u"資機材名を入力してください。"_qs,
                              u"No： 1 はすでに登録されています。"_qs, u"カラーコーン はすでに登録されています。"_qs}));
        QCOMPARE(db::scalar(s.dm.SQLC_DB, u"SELECT BUZAI_ID || '|' || BUZAI_NAME FROM T_BUZAI WHERE BUZAI_CD = '3'"_qs).toText(),
                 u"0000000007|ロープ"_qs);
        QCOMPARE(browse.CDS_Q().field(u"BUZAI_CD").asText(), u"3"_qs); // the saved row is current

        // Editing keeps its own code; another row's code is refused; cancel asks first.
        s.messages.clear();
        // Editing works on the current row, so code 1 is made current first.
        QVERIFY(browse.CDS_Q().locate(u"BUZAI_CD", Value(u"1"_qs)));
        s.scripts << [&](QDialog &d) {
            auto &editor = static_cast<ui::EditorDialog &>(d);
            type(&d, "DBE_NAME", u"カラーコーン（赤）"_qs);
            editor.A_COMMIT->trigger();
            return d.result();
        };
        browse.A_LOAD->trigger();
        // The row's own code 1 is not taken as a duplicate, so no message appears.
        QVERIFY(s.messages.entries.isEmpty());
        QCOMPARE(browse.CDS_Q().field(u"BUZAI_NAME").asText(), u"カラーコーン（赤）"_qs);
        // Changing the code to 2, which another row holds, is refused. Cancelling then asks, and
        // Yes discards the edit.
        s.scripts << [&](QDialog &d) {
            auto &editor = static_cast<ui::EditorDialog &>(d);
            type(&d, "DBE_CD", u"2"_qs);
            editor.A_COMMIT->trigger();
            s.messages.answers = {ui::Answer::Yes};
            editor.A_CANCEL->trigger();
            return d.result();
        };
        browse.A_LOAD->trigger();
        QCOMPARE(s.messages.texts(), (QStringList{u"No： 2 はすでに登録されています。"_qs,
                                                  u"中止してよろしいですか？\r\n\r\n※現在編集中の内容は破棄されます。"_qs}));
        // The refused edit left exactly one row with code 1.
        QCOMPARE(db::scalar(s.dm.SQLC_DB, u"SELECT COUNT(*) FROM T_BUZAI WHERE BUZAI_CD = '1'"_qs).toInt(), 1);

        // Delete: No keeps the row, Yes removes it from the table, the list and the lookup copy.
        s.messages.clear();
        s.messages.answers = {ui::Answer::No};
        browse.A_DELETE->trigger();
        QCOMPARE(s.messages.texts(), QStringList{u"1 カラーコーン（赤） を削除してよろしいですか？"_qs});
        QCOMPARE(countText(browse), u"3 件"_qs);
        // With no answer queued this delete goes through; table, list and lookup copy all lose the
        // row.
        browse.A_DELETE->trigger();
        QCOMPARE(countText(browse), u"2 件"_qs);
        QCOMPARE(db::scalar(s.dm.SQLC_DB, u"SELECT COUNT(*) FROM T_BUZAI WHERE BUZAI_CD = '1'"_qs).toInt(), 0);
        QCOMPARE(s.lookup.CDS_T_BUZAI().recordCount(), 2);
    }

    void changesOfARowAnotherDeskChangedAreRefused()
    {
        test::UiSession s;
        addMaterial(s.dm.SQLC_DB, u"1"_qs, u"コーン"_qs);
        TF_buzai browse;
        browse.show();
        s.scripts << [&](QDialog &d) {
            // Another writer changes the row while the editor is open, so the editor's save is
            // refused and its typed name stays on screen.
            db::exec(s.dm.SQLC_DB, u"UPDATE T_BUZAI SET BIKOU = '他端末' WHERE BUZAI_ID = '0000000001'"_qs);
            type(&d, "DBE_NAME", u"コーン大"_qs);
            static_cast<ui::EditorDialog &>(d).A_COMMIT->trigger();
            [&] { QCOMPARE(test::textOf(&d, "DBE_NAME"), u"コーン大"_qs); }();
            return d.result();
        };
        browse.A_LOAD->trigger();
        QCOMPARE(s.messages.texts(), QStringList{u"登録エラーが発生しました。"_qs});
        QCOMPARE(db::scalar(s.dm.SQLC_DB, u"SELECT BUZAI_NAME FROM T_BUZAI"_qs).toText(), u"コーン"_qs);

        // After another outside change, the delete is refused too; the list keeps its row and
        // holds no pending changes.
        db::exec(s.dm.SQLC_DB, u"UPDATE T_BUZAI SET BUZAI_NAME = 'コーン改' WHERE BUZAI_ID = '0000000001'"_qs);
        browse.A_DELETE->trigger();
        QCOMPARE(s.messages.last(), u"error:削除エラーが発生しました。"_qs);
        QCOMPARE(countText(browse), u"1 件"_qs);
        QCOMPARE(browse.CDS_Q().changeCount(), 0);
    }

    // The editor is run directly rather than from a browse window.
    void textTheDatabaseCannotHoldKeepsTheEditorOpen()
    {
        test::UiSession s;
        TF_buzai_sub editor;
        editor.setInsertMode(true);
        s.scripts << [&](QDialog &d) {
            type(&d, "DBE_CD", u"1"_qs);
            // The emoji is refused before saving, with a message naming the field and the
            // character; the text stays for correction.
            type(&d, "DBE_NAME", u"①番コーン😀"_qs);
            editor.A_COMMIT->trigger();
            [&] {
                QVERIFY(!editor.saved());
                QCOMPARE(test::textOf(&d, "DBE_NAME"), u"①番コーン😀"_qs);
            }();
            // These characters are accepted and stored exactly as typed.
            type(&d, "DBE_NAME", u"①番コーン（髙﨑）"_qs);
            editor.A_COMMIT->trigger();
            return d.result();
        };
        editor.run();
        // Refused before any query runs, so the message names the field, not the engine's text.
        QCOMPARE(s.messages.texts(), QStringList{u"資機材名に登録できない文字「😀」が含まれています。"_qs});
        QVERIFY(editor.saved());
        QCOMPARE(db::scalar(s.dm.SQLC_DB, u"SELECT BUZAI_NAME FROM T_BUZAI WHERE BUZAI_CD = '1'"_qs).toText(),
                 u"①番コーン（髙﨑）"_qs);
    }

    void closingAnEditorAsksToSave()
    {
        test::UiSession s;
        TF_buzai browse;
        browse.show();
        // Cancel keeps it open, No discards (after the cancel question), Yes saves.
        s.scripts << [&](QDialog &d) {
            auto &editor = static_cast<ui::EditorDialog &>(d);
            type(&d, "DBE_CD", u"5"_qs);
            type(&d, "DBE_NAME", u"標識"_qs);
            s.messages.answers = {ui::Answer::Cancel};
            editor.reject();
            [&] { QVERIFY(editor.editing()); }();
            s.messages.answers = {ui::Answer::Yes};
            editor.reject();
            return d.result();
        };
        browse.A_INSERT->trigger();
        QCOMPARE(s.messages.texts(u"ask"_qs), (QStringList{u"内容を保存しますか？"_qs, u"内容を保存しますか？"_qs}));
        QCOMPARE(db::scalar(s.dm.SQLC_DB, u"SELECT BUZAI_NAME FROM T_BUZAI WHERE BUZAI_CD = '5'"_qs).toText(), u"標識"_qs);
    }

    void functionKeysAndEnterRunTheActions()
    {
        test::UiSession s;
        addMaterial(s.dm.SQLC_DB, u"1"_qs, u"コーン"_qs);
        // Allocated with new because F12 closes the window and frees it; the QPointer becomes null
        // once that happens.
        auto *browse = new TF_buzai;
        QPointer<TF_buzai> alive(browse);
        browse->show();
        // The window has to be active before the key clicks reach the grid.
        QApplication::setActiveWindow(browse);
        QVERIFY(QTest::qWaitForWindowActive(browse));
        browse->grid()->setFocus();
        // F1, Enter and F2 each open the editor, which the script-less session closes again.
        QTest::keyClick(browse->grid(), Qt::Key_F1);
        QTest::keyClick(browse->grid(), Qt::Key_Return);
        QTest::keyClick(browse->grid(), Qt::Key_F2);
        QCOMPARE(s.dialogs, (QStringList{u"F_buzai_sub"_qs, u"F_buzai_sub"_qs, u"F_buzai_sub"_qs}));
        QTest::keyClick(browse->grid(), Qt::Key_F12);
        QTRY_VERIFY(!alive); // closed and freed
    }

    void listOrderAndTitleSort()
    {
        test::UiSession s;
        addMaterial(s.dm.SQLC_DB, u"20"_qs, u"い"_qs);
        addMaterial(s.dm.SQLC_DB, u"3"_qs, u"あ"_qs);
        addMaterial(s.dm.SQLC_DB, u"100"_qs, u"あ"_qs);
        TF_buzai browse;
        browse.show();
        data::DataSet &list = browse.CDS_Q();
        // Without a sort setting, rows appear in insert order and the last one added is current.
        QCOMPARE(column(list, "BUZAI_CD"), (QStringList{u"20"_qs, u"3"_qs, u"100"_qs}));
        QCOMPARE(list.field(u"BUZAI_CD").asText(), u"100"_qs); // the newest row is current

        s.config.kankyo.SORT_ORDER = u"コードNo順"_qs;
        browse.A_ALL->trigger();
        // The code sort compares text: "100" < "20" < "3".
        QCOMPARE(column(list, "BUZAI_CD"), (QStringList{u"100"_qs, u"20"_qs, u"3"_qs}));

        // One direction word for every title: descending first, then it alternates.
        QHeaderView *header = browse.grid()->horizontalHeader();
        // The name column sorts descending first. Both あ rows tie, and the higher key (100, key 3)
        // comes before 3 (key 2).
        emit header->sectionClicked(1); // name, descending; ties by key
        QCOMPARE(column(list, "BUZAI_CD"), (QStringList{u"20"_qs, u"100"_qs, u"3"_qs}));
        QCOMPARE(list.recNo(), 1);
        emit header->sectionClicked(1); // ascending
        // Ascending reverses the key order of the tie as well: 3, 100, then 20 under い.
        QCOMPARE(column(list, "BUZAI_CD"), (QStringList{u"3"_qs, u"100"_qs, u"20"_qs}));
        emit header->sectionClicked(0); // code, descending
        // Descending by code as text: "3" > "20" > "100".
        QCOMPARE(column(list, "BUZAI_CD"), (QStringList{u"3"_qs, u"20"_qs, u"100"_qs}));
    }

    void pickerFiltersByCodeAndName()
    {
        test::UiSession s;
        addMaterial(s.dm.SQLC_DB, u"10"_qs, u"バリケード"_qs);
        addMaterial(s.dm.SQLC_DB, u"1"_qs, u"コーン"_qs);
        addMaterial(s.dm.SQLC_DB, u"21"_qs, u"バー"_qs);
        TF_buzai_list picker;
        // The initial filter "1" on the code column keeps 10 and 1; 21 stays out although it
        // contains a 1.
        picker.setInitialFilter(u"1"_qs);
        QString chosen;
        s.scripts << [&](QDialog &d) {
            auto &p = static_cast<TF_buzai_list &>(d);
            data::DataSet &list = *p.grid()->dataSet();
            [&] {
                QCOMPARE(p.CB_COL->currentIndex(), 0);
                QCOMPARE(column(list, "BUZAI_CD"), (QStringList{u"10"_qs, u"1"_qs}));
                QVERIFY(!p.E_ID->testAttribute(Qt::WA_InputMethodEnabled));
                // No name matches "1", so the list is empty until the filter text changes.
                p.CB_COL->setCurrentIndex(1); // 名称: the input method is on
                QVERIFY(p.E_ID->testAttribute(Qt::WA_InputMethodEnabled));
                QCOMPARE(list.recordCount(), 0);
                p.E_ID->setText(u"バ"_qs);
                QCOMPARE(column(list, "BUZAI_NAME"), (QStringList{u"バリケード"_qs, u"バー"_qs}));
                // Clearing the filter lists all three and updates the count label.
                p.A_CLEAR->trigger();
                QCOMPARE(list.recordCount(), 3);
                QCOMPARE(p.findChild<QLabel *>(u"L_COUNT"_qs)->text(), u"3 件"_qs);
                QVERIFY(list.locate(u"BUZAI_CD", Value(u"21"_qs)));
            }();
            // Activating the row of code 21 selects its key, 0000000003, the third one drawn.
            emit p.grid()->rowActivated();
            return d.result();
        };
        picker.run();
        QVERIFY(picker.selected());
        QCOMPARE(picker.selectedValue(), u"0000000003"_qs);
    }

    void pickerEditsWithinItsRights()
    {
        test::UiSession s;
        addMaterial(s.dm.SQLC_DB, u"1"_qs, u"コーン"_qs);
        bool enabled = false;
        // Only A_M_BUZAI is gated; it is enabled only once the flag is set.
        s.session.actionEnabled = [&](const QString &action) { return action == u"A_M_BUZAI" && enabled; };
        TF_buzai_list picker;
        picker.setInitialFilter(u"1"_qs);
        s.scripts << [&](QDialog &d) {
            auto &p = static_cast<TF_buzai_list &>(d);
            p.A_INSERT->trigger(); // refused: the master's action is disabled
            enabled = true;
            // This script is queued for the editor that the second insert opens from inside the
            // picker.
            s.scripts << [&](QDialog &e) {
                type(&e, "DBE_CD", u"2"_qs);
                type(&e, "DBE_NAME", u"ポール"_qs);
                static_cast<ui::EditorDialog &>(e).A_COMMIT->trigger();
                return e.result();
            };
            p.A_INSERT->trigger(); // the filter is cleared, the new row is current
            [&] {
                QCOMPARE(p.E_ID->text(), QString());
                QCOMPARE(p.grid()->dataSet()->recordCount(), 2);
                QCOMPARE(p.grid()->dataSet()->field(u"BUZAI_NAME").asText(), u"ポール"_qs);
            }();
            return d.result();
        };
        picker.run();
        // The first insert produced the one refusal message and opened no editor.
        QCOMPARE(s.messages.texts(), QStringList{u"実行する権限がありません。"_qs});
        QCOMPARE(s.dialogs, (QStringList{u"F_buzai_list"_qs, u"F_buzai_sub"_qs}));
        QCOMPARE(s.lookup.CDS_T_BUZAI().recordCount(), 2);

        // A second materials editor is refused while one is open.
        s.messages.clear();
        // A materials editor is already open when a picker inside it tries to open another, so the
        // picker's insert is refused with a message.
        TF_buzai_sub editor;
        editor.setInsertMode(true);
        s.scripts << [&](QDialog &) {
            TF_buzai_list inner;
            s.scripts << [&](QDialog &d) {
                static_cast<TF_buzai_list &>(d).A_INSERT->trigger();
                return int(QDialog::Rejected);
            };
            inner.run();
            return int(QDialog::Rejected);
        };
        editor.run();
        QCOMPARE(s.messages.texts(), QStringList{u"すでに登録画面が開かれています。"_qs});
    }

    void exportsWhatTheGridShows()
    {
        test::UiSession s;
        addMaterial(s.dm.SQLC_DB, u"1"_qs, u"コーン"_qs);
        TF_buzai browse;
        browse.show();
        const QString csv = s.tmp.dir() + u"/資機材.txt"_qs;
        QString suggested;
        // The save hook records the suggested title, filter and file name and writes to a temp
        // path instead of asking.
        s.session.saveFileName = [&](const QString &title, const QString &filter, const QString &name) {
            suggested = title + u'|' + filter + u'|' + name;
            return csv;
        };
        browse.A_CSV_OUT->trigger();
        QCOMPARE(suggested, u"ファイルの保存|テキストファイル (*.txt)|資機材.txt"_qs);
        QCOMPARE(s.messages.last(), u"information:書込みが完了しました。"_qs);
        QFile file(csv);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The export begins with the grid's column titles, quoted and encoded as CP932.
        QVERIFY(file.readAll().startsWith(*encodeCp932(u"\"コードNo\",\"資機材名\",\"税区分\""_qs)));

        QString opened;
        // The hook receives the workbook's path instead of opening it; the file is removed
        // afterwards.
        s.session.openDocument = [&](const QString &path) {
            opened = path;
            return true;
        };
        browse.A_EXCEL->trigger();
        QVERIFY(opened.endsWith(u".xlsx"_qs));
        QVERIFY(QFileInfo(opened).size() > 0);
        QFile::remove(opened);
    }

    void renumberingFromTheBrowseWindow()
    {
        test::UiSession s;
        addMaterial(s.dm.SQLC_DB, u"1"_qs, u"a"_qs);
        addMaterial(s.dm.SQLC_DB, u"25"_qs, u"b"_qs);
        addMaterial(s.dm.SQLC_DB, u"300"_qs, u"c"_qs);
        TF_buzai browse;
        browse.show();
        // Queues a renumbering script; n is captured by value because the script runs after digits
        // has returned.
        auto digits = [&](int n) {
            s.scripts << [&, n](QDialog &d) {
                auto &dialog = static_cast<TF_code_update &>(d);
                dialog.E_KETA->setValue(n);
                dialog.ok();
                return d.result();
            };
        };
        digits(3);
        browse.A_CD_FORMAT->trigger();
        // At 3 digits, 1 becomes 001, 25 becomes 025 and 300 is unchanged; the lookup copy
        // follows.
        QCOMPARE(column(browse.CDS_Q(), "BUZAI_CD"), (QStringList{u"001"_qs, u"025"_qs, u"300"_qs}));
        QCOMPARE(s.lookup.CDS_T_BUZAI().lookup(u"BUZAI_ID", Value(u"0000000001"_qs), u"BUZAI_CD").toText(), u"001"_qs);

        // Codes that would become equal: everything stays, the dialog stays open.
        addMaterial(s.dm.SQLC_DB, u"25"_qs, u"d"_qs);
        digits(3);
        browse.A_CD_FORMAT->trigger();
        QCOMPARE(s.messages.last(), u"error:登録エラーが発生しました。\r\n桁数変更後のコードNoが重複している可能性があります。"_qs);
        QCOMPARE(db::scalar(s.dm.SQLC_DB, u"SELECT COUNT(*) FROM T_BUZAI WHERE BUZAI_CD = '25'"_qs).toInt(), 1);

        // A code with a letter refuses the whole run.
        addMaterial(s.dm.SQLC_DB, u"A-1"_qs, u"e"_qs);
        digits(2);
        browse.A_CD_FORMAT->trigger();
        QCOMPARE(s.messages.last(), u"warning:コードNoが数字のみでないため、桁数変更することができません。"_qs);
        QCOMPARE(db::scalar(s.dm.SQLC_DB, u"SELECT COUNT(*) FROM T_BUZAI WHERE BUZAI_CD = '001'"_qs).toInt(), 1);
    }

    void numberingWithALetterCodeWarns()
    {
        test::UiSession s;
        // Automatic numbering refuses when an existing code is not all digits, and the code field
        // stays empty.
        addMaterial(s.dm.SQLC_DB, u"A1"_qs, u"コーン"_qs);
        TF_buzai_sub editor;
        editor.setInsertMode(true);
        s.scripts << [&](QDialog &d) {
            child<QToolButton>(&d, "BB_BUZAI_CD")->click();
            return int(QDialog::Rejected);
        };
        editor.run();
        QCOMPARE(s.messages.texts(), QStringList{u"コードNoが数字のみでないため、自動採番することができません。"_qs});
        QCOMPARE(editor.CDS().field(u"BUZAI_CD").asText(), QString());
    }

private:
    // Lets the slots call child<W> unqualified, forwarding to test::child.
    template<class W> static W *child(QWidget *w, const char *name) { return test::child<W>(w, name); }
};

QTEST_MAIN(TestMaterials)
#include "tst_materials.moc"
