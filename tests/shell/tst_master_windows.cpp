// The main window's 契約先, 業務 and 隊員 open their lists inside it; start-up
// indexes the postal codes of the postal-code database.
#include "ShellFixture.h"

#include "db/Statement.h"
#include "masters/ui/Fcustmor.h"
#include "masters/ui/Fgenba.h"
#include "masters/ui/Fsyain.h"

#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>

using namespace tamarack;

// Starts with KIDO_ACTION set so that no other window opens at start, which leaves only the
// windows that the actions open.
class TestMasterWindows : public QObject {
    Q_OBJECT

private slots:
    void customerAndSiteListsOpenFromTheMainWindow()
    {
        test::ShellFixture f([](settings::Config &c) {
            c.kankyo.DataSelectFlg = false;
            c.kankyo.KIDO_ACTION = u"なし"_qs; // only the windows under test
        });
        auto main = f.start();
        main->firstActivation();
        main->show();
        // The count is 1 only if start-up has created the postal-code index, which the database's
        // index catalogue lists by name.
        const QString indexed = u"SELECT COUNT(*) FROM RDB$INDICES WHERE RDB$INDEX_NAME = 'T_ZIP_ZIPCODE'"_qs;
        QVERIFY(f.shell->dm.SQLC_ZIP.isOpen());
        QCOMPARE(db::scalar(f.shell->dm.SQLC_ZIP, indexed).toInt(), 1);

        main->action(u"A_M_CUSTMOR"_qs)->trigger();
        QVERIFY(qobject_cast<masters::TF_custmor *>(main->child(u"A_M_CUSTMOR"_qs)));
        main->action(u"A_M_GENBA"_qs)->trigger();
        QVERIFY(qobject_cast<masters::TF_genba *>(main->child(u"A_M_GENBA"_qs)));
        main->action(u"A_M_SYAIN"_qs)->trigger();
        QVERIFY(qobject_cast<masters::TF_syain *>(main->child(u"A_M_SYAIN"_qs)));
        // A second trigger brings back the open customer window, so three windows remain, one
        // title each.
        main->action(u"A_M_CUSTMOR"_qs)->trigger(); // one of each kind
        QStringList titles;
        for (QMdiSubWindow *w : main->mdiArea()->subWindowList())
            titles << w->windowTitle();
        titles.sort();
        QCOMPARE(titles, (QStringList{u"契約先"_qs, u"業務"_qs, u"隊員"_qs}));
    }
};

QTEST_MAIN(TestMasterWindows)
#include "tst_master_windows.moc"
