// How qualifications, allowances, deductions and remark templates differ from materials.
#include "db/Statement.h"
#include "masters/ui/CodeEntry.h"
#include "masters/ui/Fj_bikou.h"
#include "masters/ui/Fkojo.h"
#include "masters/ui/Fshikaku.h"
#include "masters/ui/Fteate.h"
#include "support/UiSession.h"
#include "ui/DataGrid.h"
#include "MasterWidgets.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>

using namespace tamarack;
using namespace tamarack::masters;
using test::type;

// Registering SimpleMaster with Qt's meta-type system lets QTest::addColumn<SimpleMaster> and
// QFETCH carry it through the data rows built in table().
Q_DECLARE_METATYPE(tamarack::masters::SimpleMaster)

namespace {

// Returns the insert/edit dialog for each of the four simple masters. Buzai, or any value the
// switch does not list, gives nullptr, so add() and editorAndBrowseWindow must only be passed the
// masters in table().
std::unique_ptr<SimpleMasterEditor> editorOf(SimpleMaster m)
{
    switch (m) {
    case SimpleMaster::Shikaku: return std::make_unique<TF_shikaku_sub>();
    case SimpleMaster::Teate: return std::make_unique<TF_teate_sub>();
    case SimpleMaster::Kojo: return std::make_unique<TF_kojo_sub>();
    case SimpleMaster::JBikou: return std::make_unique<TF_j_bikou_sub>();
    case SimpleMaster::Buzai: break;
    }
    return nullptr;
}

// Only qualifications, allowances and deductions have a browse window. Remark templates get
// nullptr here, and editorAndBrowseWindow checks that against an empty browseTitles column.
std::unique_ptr<SimpleMasterBrowse> browseOf(SimpleMaster m)
{
    switch (m) {
    case SimpleMaster::Shikaku: return std::make_unique<TF_shikaku>();
    case SimpleMaster::Teate: return std::make_unique<TF_teate>();
    case SimpleMaster::Kojo: return std::make_unique<TF_kojo>();
    default: return nullptr;
    }
}

// Saves a new row through the editor; returns the messages it showed.
QStringList add(test::UiSession &s, SimpleMaster m, const QString &code, const QString &name)
{
    // Clearing first means the returned list holds only the messages shown while this one save
    // ran.
    s.messages.clear();
    auto editor = editorOf(m);
    // In insert mode the commit creates a row, so a repeated code or name is refused as a
    // duplicate rather than edited.
    editor->setInsertMode(true);
    // The script runs when the editor's dialog opens. Its reference captures stay valid because
    // editor->run() finishes before add returns. Remark templates have no code field, so their
    // text goes into DBE_J_BIKOU instead of DBE_NAME.
    s.scripts << [&](QDialog &d) {
        if (masterDef(m).hasCode())
            type(&d, "DBE_CD", code);
        type(&d, masterDef(m).hasCode() ? "DBE_NAME" : "DBE_J_BIKOU", name);
        // Commits through the dialog's own action, as a click would. d.result() tells the session
        // how the dialog ended: accepted on a save, unchanged if the editor refused it.
        static_cast<ui::EditorDialog &>(d).A_COMMIT->trigger();
        return d.result();
    };
    editor->run();
    return s.messages.texts();
}

// The picker has to be visible and active before its grid can take focus. If the wait fails,
// QVERIFY returns from this helper only, not from the calling test.
void focusGrid(ui::PickerDialog &picker)
{
    picker.show();
    QApplication::setActiveWindow(&picker);
    QVERIFY(QTest::qWaitForWindowActive(&picker));
    picker.grid()->setFocus();
}

} // namespace

// table() supplies the same four rows to editorAndBrowseWindow and pickerRights. Each row
// describes one master by its captions, its missing-name message, its browse columns and its
// rights rule.
class TestSimpleMasters : public QObject {
    Q_OBJECT

    void table()
    {
        QTest::addColumn<SimpleMaster>("master");
        QTest::addColumn<QString>("editorCaption");
        QTest::addColumn<QString>("pickerCaption");
        QTest::addColumn<QString>("nameMissing");
        QTest::addColumn<QStringList>("browseTitles"); // empty: no browse window
        // Whether the picker's edit action (A_LOAD) asks for rights before opening the editor.
        // Allowances do; the other three masters do not.
        QTest::addColumn<bool>("editChecksRights");
        QTest::newRow("qualifications") << SimpleMaster::Shikaku << u"資格登録"_qs << u"資格リスト"_qs
                                        << u"資格名を入力してください。"_qs
                                        << QStringList{u"コードNo"_qs, u"資格名"_qs, u"検定種別"_qs, u"級"_qs, u"備考"_qs} << false;
        QTest::newRow("allowances") << SimpleMaster::Teate << u"手当登録"_qs << u"手当リスト"_qs << u"手当名を入力してください。"_qs
                                    << QStringList{u"コードNo"_qs, u"手当名"_qs, u"課税区分"_qs, u"計上区分"_qs, u"賃金区分"_qs, u"備考"_qs}
                                    << true;
        QTest::newRow("deductions") << SimpleMaster::Kojo << u"控除登録"_qs << u"控除リスト"_qs << u"控除名を入力してください。"_qs
                                    << QStringList{u"コードNo"_qs, u"控除名"_qs, u"備考"_qs} << false;
        QTest::newRow("remark templates") << SimpleMaster::JBikou << u"備考登録"_qs << u"備考リスト"_qs
                                          << u"備考を入力してください。"_qs << QStringList{} << false;
    }

private slots:
    void editorAndBrowseWindow_data() { table(); }
    void editorAndBrowseWindow()
    {
        QFETCH(SimpleMaster, master);
        QFETCH(QString, editorCaption);
        QFETCH(QString, nameMissing);
        QFETCH(QStringList, browseTitles);
        test::UiSession s;
        const MasterDef &def = masterDef(master);
        QCOMPARE(editorOf(master)->windowTitle(), editorCaption);

        // A name left empty is refused with the master's own message, and nothing is stored.
        QCOMPARE(add(s, master, u"1"_qs, QString()), QStringList{nameMissing});
        // A name with spaces around it is accepted; the SELECT below shows it was stored trimmed.
        QCOMPARE(add(s, master, u"1"_qs, u" 普通免許 "_qs), QStringList());
        // A different code with the same trimmed name is refused, so uniqueness is checked on the
        // trimmed text.
        QCOMPARE(add(s, master, u"2"_qs, u"普通免許"_qs), QStringList{u"普通免許 はすでに登録されています。"_qs});
        // Exactly one row exists at this point, so scalar reads that row's name.
        QCOMPARE(db::scalar(s.dm.SQLC_DB, QStringLiteral("SELECT %1 FROM %2").arg(def.nameField, def.table)).toText(),
                 u"普通免許"_qs);
        // Reusing code "1" with a new name is refused only for masters that have a code.
        if (def.hasCode())
            QCOMPARE(add(s, master, u"1"_qs, u"大型免許"_qs), QStringList{u"No： 1 はすでに登録されています。"_qs});

        auto browse = browseOf(master);
        QCOMPARE(bool(browse), !browseTitles.isEmpty());
        if (!browse)
            return;
        browse->show();
        QStringList titles;
        for (const ui::GridColumn &c : browse->grid()->columns())
            titles << c.title;
        QCOMPARE(titles, browseTitles);
        // Only the first save added a row; the two refused saves added nothing.
        QCOMPARE(browse->CDS_Q().recordCount(), 1);
        s.messages.clear();
        // Deletion asks to confirm with "code name". The count dropping to 0 shows the
        // confirmation was accepted.
        browse->A_DELETE->trigger();
        QCOMPARE(s.messages.texts(), QStringList{u"1 普通免許 を削除してよろしいですか？"_qs});
        QCOMPARE(browse->CDS_Q().recordCount(), 0);
    }

    void pickerRights_data() { table(); }
    void pickerRights()
    {
        QFETCH(SimpleMaster, master);
        QFETCH(QString, pickerCaption);
        QFETCH(bool, editChecksRights);
        test::UiSession s;
        // Seeds the one row that the picker lists and that A_LOAD and A_DELETE act on.
        add(s, master, u"1"_qs, u"普通免許"_qs);
        s.messages.clear();
        s.dialogs.clear();
        // From here on, every rights check in the session answers "not allowed".
        s.session.actionEnabled = [](const QString &) { return false; };
        // Only masters with a code check rights. Remark templates act without rights even after
        // they are denied.
        const bool rights = masterDef(master).hasCode();
        auto picker = createSimplePicker(master);
        QCOMPARE(picker->windowTitle(), pickerCaption);
        s.scripts << [&](QDialog &) {
            focusGrid(*picker);
            picker->A_INSERT->trigger();
            picker->A_LOAD->trigger();
            // Answering No means the remark template's delete stops at its confirmation, and the
            // row is kept.
            s.messages.answers = {ui::Answer::No};
            picker->A_DELETE->trigger();
            return int(QDialog::Rejected);
        };
        picker->run();
        const QString refused = u"実行する権限がありません。"_qs;
        // Worked through: allowances give three refusals (insert, edit, delete) and no editor.
        // Qualifications and deductions give two refusals plus one editor opened by A_LOAD. Remark
        // templates give only the delete confirmation, plus two editors from insert and load.
        QStringList expected;
        if (rights)
            expected << refused;
        if (editChecksRights && rights)
            expected << refused;
        expected << (rights ? refused : u"普通免許 を削除してよろしいですか？"_qs);
        QCOMPARE(s.messages.texts(), expected);
        // Without rights only the editor of an unguarded edit (or the remark picker's add) opened.
        const int editors = int(s.dialogs.count(masterDef(master).hasCode() ? QStringLiteral("F_%1_sub").arg(masterDef(master).table.mid(2).toLower())
                                                                        : u"F_j_bikou_sub"_qs));
        QCOMPARE(editors, (rights ? 0 : 1) + (editChecksRights ? 0 : 1));
    }

    // An examination qualification is saved with both its kind and grade, or refused naming the one missing.
    void examinationKindAndGrade_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("grade");
        QTest::addColumn<QString>("message");
        // Leaving both fields empty is a plain qualification and is saved with neither value.
        QTest::newRow("neither: not an examination") << QString() << QString() << QString();
        QTest::newRow("both") << u"雑踏"_qs << u"1級"_qs << QString();
        QTest::newRow("kind without grade") << u"雑踏"_qs << QString() << u"検定の級を選択してください。"_qs;
        QTest::newRow("grade without kind") << QString() << u"2級"_qs << u"検定種別を選択してください。"_qs;
    }
    void examinationKindAndGrade()
    {
        QFETCH(QString, kind);
        QFETCH(QString, grade);
        QFETCH(QString, message);
        test::UiSession s;
        TF_shikaku_sub editor;
        editor.setInsertMode(true);
        s.scripts << [&](QDialog &d) {
            type(&d, "DBE_CD", u"01"_qs);
            type(&d, "DBE_NAME", u"雑踏警備業務検定"_qs);
            // A word missing from the list makes findText give -1, and setCurrentIndex(-1) then
            // leaves no item selected. activated is emitted by hand because setCurrentIndex does
            // not emit it, and the editor reacts to that signal.
            for (const auto &[name, word] : {std::pair{"DBE_KENTEI_SYU", kind}, std::pair{"DBE_KENTEI_KYU", grade}}) {
                auto *box = test::child<QComboBox>(&d, name);
                const int at = box->findText(word);
                box->setCurrentIndex(at);
                emit box->activated(at);
            }
            editor.A_COMMIT->trigger();
            // When the save is refused the dialog stays open, so cancelling is what lets run()
            // return.
            if (!editor.saved())
                editor.A_CANCEL->trigger();
            return d.result();
        };
        editor.run();
        // value(0) gives an empty string when no message was shown, which matches the empty
        // message in the saving rows.
        QCOMPARE(s.messages.texts().value(0), message);
        // COALESCE turns NULL into "-". "both" reads "雑踏/1級" and "neither" reads "-/-". When no
        // row was saved, the text is empty, matching the empty QString expected for the refused
        // rows.
        const QString stored = db::scalar(s.dm.SQLC_DB, u"SELECT COALESCE(KENTEI_SYU, '-') || '/' || COALESCE(KENTEI_KYU, '-') FROM T_SHIKAKU"_qs).toText();
        QCOMPARE(stored, message.isEmpty() ? (kind.isEmpty() ? u"-"_qs : kind) + u'/' + (grade.isEmpty() ? u"-"_qs : grade) : QString());
    }

    void allowanceListsAndRedWords()
    {
        test::UiSession s;
        TF_teate_sub editor;
        editor.setInsertMode(true);
        s.scripts << [&](QDialog &d) {
            for (const char *name : {"CB_KAZEI_KUBUN", "CB_KIKAN_KUBUN", "CB_CHINGIN_KUBUN"})
                [&] { QCOMPARE(test::child<QComboBox>(&d, name)->currentText(), QString()); }();
            type(&d, "DBE_CD", u"01"_qs);
            type(&d, "DBE_NAME", u"通勤手当"_qs);
            test::child<QComboBox>(&d, "CB_KAZEI_KUBUN")->setCurrentText(u"非課税"_qs);
            test::child<QComboBox>(&d, "CB_KIKAN_KUBUN")->setCurrentText(u"月別"_qs);
            test::child<QComboBox>(&d, "CB_CHINGIN_KUBUN")->setCurrentText(u"対象外"_qs);
            editor.A_COMMIT->trigger();
            return d.result();
        };
        editor.run();
        QVERIFY(editor.saved());
        QCOMPARE(db::scalar(s.dm.SQLC_DB, u"SELECT KAZEI_KUBUN || KIKAN_KUBUN || CHINGIN_KUBUN FROM T_TEATE"_qs).toText(),
                 u"非課税月別対象外"_qs);

        TF_teate browse;
        // textColor maps a field and a cell's text to a colour. An invalid QColor means the cell
        // keeps its normal colour, as taxable "課税" does.
        const auto &red = browse.grid()->textColor();
        QCOMPARE(red(u"KAZEI_KUBUN"_qs, u"非課税"_qs), QColor(Qt::red));
        QCOMPARE(red(u"CHINGIN_KUBUN"_qs, u"対象外"_qs), QColor(Qt::red));
        QVERIFY(!red(u"KAZEI_KUBUN"_qs, u"課税"_qs).isValid());
    }

    void remarkPickerFindsTextAnywhereAndReturnsIt()
    {
        test::UiSession s;
        // Remark templates have no code field, so the code is left empty.
        add(s, SimpleMaster::JBikou, {}, u"雨天のため中止"_qs);
        add(s, SimpleMaster::JBikou, {}, u"交通誘導"_qs);
        TF_j_bikou_list picker;
        // The remark picker has no column chooser; its filter searches the text itself.
        QVERIFY(!picker.CB_COL);
        s.scripts << [&](QDialog &) {
            // "中止" sits at the end of "雨天のため中止", so only one of the two rows still matches; the
            // search is not a prefix match.
            picker.E_ID->setText(u"中止"_qs);
            [&] { QCOMPARE(picker.grid()->dataSet()->recordCount(), 1); }();
            // Activating the row closes the picker. selectedValue returns the remark's text rather
            // than an id.
            emit picker.grid()->rowActivated();
            return picker.result();
        };
        picker.run();
        QCOMPARE(picker.selectedValue(), u"雨天のため中止"_qs);
    }
};

QTEST_MAIN(TestSimpleMasters)
#include "tst_simple_masters.moc"
