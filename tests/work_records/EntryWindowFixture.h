#pragma once

#include "WorkRecordFixture.h"
#include "data/DMdb_m.h"
#include "support/UiSession.h"
#include "work_records/ui/EntryGrid.h"
#include "work_records/ui/Fjisseki_genba_sub.h"

#include <QApplication>
#include <QLineEdit>

namespace tamarack::test {

// The work-record masters of WorkRecordFixture in a GUI session with the program's default
// settings and real message boxes, and keyboard helpers for the entry window's grids.
class EntryWindowSession : public UiSession {
public:
    EntryWindowSession()
    {
        messages.realBoxes = true; // the program's own boxes, answered by key
        for (const QString &statement : QString::fromUtf8(fixtureSql()).split(u";\n"_qs, Qt::SkipEmptyParts))
            if (!statement.trimmed().isEmpty())
                db::exec(dm.SQLC_DB, statement.trimmed());
        db::exec(dm.SQLC_DB, u"UPDATE T_GENBA SET END_FLG = '契約期間中'"_qs);
        lookup.openAll();
    }

    std::unique_ptr<work_records::TF_jisseki_genba_sub> open(QDate from = QDate(2013, 7, 1), QDate to = QDate(2013, 7, 31))
    {
        auto w = std::make_unique<work_records::TF_jisseki_genba_sub>(key(1), from, to);
        if (!w->openData())
            return nullptr;
        w->show();
        QApplication::setActiveWindow(w.get());
        QApplication::processEvents();
        return w;
    }
};

// Types `text` into the grid's current cell as a user does (the first key opens the cell
// editor) and presses Enter; an empty text presses Enter alone.
inline void typeCell(work_records::entry::EntryGrid *grid, const QString &text)
{
    grid->setFocus();
    if (!text.isEmpty()) {
        QTest::keyClick(grid, text.at(0).toLatin1());
        auto *edit = qobject_cast<QLineEdit *>(QApplication::focusWidget());
        QVERIFY2(edit, "no cell editor opened");
        QTest::keyClicks(edit, text.mid(1));
        QTest::keyClick(edit, Qt::Key_Return);
    } else {
        QTest::keyClick(grid, Qt::Key_Return);
    }
    QApplication::processEvents();
    QApplication::processEvents();
}

inline void press(QWidget *w, Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    QTest::keyClick(w, key, mods);
    QApplication::processEvents();
}

} // namespace tamarack::test
