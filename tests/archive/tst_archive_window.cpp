#include "archive/IssueInvoice.h"
#include "archive/ui/Fdenshi_chobo.h"
#include "billing/BillingFixture.h"
#include "billing/DMdb_seikyu.h"
#include "billing/InvoiceBatch.h"
#include "support/UiSession.h"
#include "ui/DataGrid.h"
#include "ui/DateField.h"

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QtTest>

using namespace tamarack;
using archive::TF_denshi_chobo;

namespace {

// The fixture's July invoices (001 and 004), dated 2024/05/20 and issued.
void issueJuly(test::UiSession &s)
{
    for (const QString &statement : QString::fromUtf8(test::billingFixtureSql()).split(u";\n"_qs, Qt::SkipEmptyParts))
        if (!statement.trimmed().isEmpty())
            db::exec(s.dm.SQLC_DB, statement.trimmed());
    s.lookup.openAll();
    billing::DM_db_seikyu dm(s.dm.SQLC_DB, s.lookup, s.messages);
    billing::runInvoiceBatch(s.dm.SQLC_DB, dm, test::BillingFixture::july());
    db::exec(s.dm.SQLC_DB, u"UPDATE T_SEIKYU SET SEIKYU_DATE = '2024-05-20'"_qs);
    db::Statement ids(s.dm.SQLC_DB, u"SELECT SEIKYU_ID FROM T_SEIKYU ORDER BY SEIKYU_NO"_qs);
    ids.open();
    QStringList keys;
    while (ids.fetch())
        keys << ids.value(0).toText();
    ids.closeCursor();
    for (const QString &key : keys)
        archive::issueInvoice(dm, s.lookup, key, archive::IssueMode::Issue);
}

void setConditions(TF_denshi_chobo &w, const QString &from, const QString &to, const QString &min = {},
                   const QString &code = {})
{
    w.findChild<ui::DateField *>(u"E_FROM"_qs)->setText(from);
    w.findChild<ui::DateField *>(u"E_TO"_qs)->setText(to);
    w.findChild<QLineEdit *>(u"E_MIN"_qs)->setText(min);
    w.findChild<QLineEdit *>(u"E_PARTY_CD"_qs)->setText(code);
}

} // namespace

class TestArchiveWindow : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::Japanese, QLocale::Japan)); }

    // Conditions combine; the kept PDF opens byte for byte; a bad amount is named, not searched.
    void searchAndOpen()
    {
        test::UiSession s;
        issueJuly(s);
        QStringList opened;
        s.session.openDocument = [&](const QString &path) {
            opened << path;
            return true;
        };
        TF_denshi_chobo w(data::DocKind::Invoice);
        w.show();
        setConditions(w, u"2024/05/01"_qs, u"2024/05/31"_qs);
        w.A_SEARCH->trigger();
        QCOMPARE(w.countLabel()->text(), u"2 件"_qs);
        setConditions(w, u"2024/05/01"_qs, u"2024/05/31"_qs, u"100,000"_qs);
        w.A_SEARCH->trigger();
        QCOMPARE(w.countLabel()->text(), u"1 件"_qs);
        setConditions(w, u"2024/05/21"_qs, u"2024/05/31"_qs);
        w.A_SEARCH->trigger();
        QCOMPARE(w.countLabel()->text(), u"0 件"_qs);
        setConditions(w, u"2024/05/01"_qs, u"2024/05/31"_qs, QString(), u"004"_qs);
        w.A_SEARCH->trigger();
        QCOMPARE(w.countLabel()->text(), u"1 件"_qs);

        w.A_OPEN_PDF->trigger();
        QCOMPARE(opened.size(), 1);
        QFile file(opened[0]);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray shown = file.readAll();
        QCOMPARE(shown, db::scalar(s.dm.SQLC_DB, u"SELECT PDF FROM T_ARCHIVE WHERE PARTY_CD = '004'"_qs).toBytes());
        QCOMPARE(file.permissions() & (QFile::ReadGroup | QFile::ReadOther), QFile::Permissions());

        s.messages.clear();
        setConditions(w, u"2024/05/01"_qs, u"2024/05/31"_qs, u"十万"_qs);
        w.A_SEARCH->trigger();
        QCOMPARE(s.messages.texts(), QStringList{u"金額として認識できません。"_qs});
        QCOMPARE(w.countLabel()->text(), u"1 件"_qs); // the earlier result stays

        // The history of what is shown: the two issues.
        int historyRows = -1;
        s.scripts << [&](QDialog &d) {
            historyRows = d.findChild<ui::DataGrid *>(u"G_RIREKI"_qs)->model()->rowCount();
            return int(QDialog::Accepted);
        };
        setConditions(w, u"2024/05/01"_qs, u"2024/05/31"_qs);
        w.A_RIREKI->trigger();
        QCOMPARE(historyRows, 2);
    }
};

QTEST_MAIN(TestArchiveWindow)
#include "tst_archive_window.moc"
