#pragma once

#include "archive/ArchiveSearch.h"
#include "data/dataset/DataSet.h"
#include "ui/BrowseWindow.h"

class QComboBox;
class QLineEdit;
class QMenu;

namespace tamarack::ui { class DateField; }

namespace tamarack::archive {

// 電子帳簿: the issued invoices and pay statements as they were sent. Search by 取引年月日 and
// amount ranges, customer or guard code, number and kind, combined; open a kept PDF; the
// list to CSV or a spreadsheet; the history of the documents found, with its own CSV; the list
// and the history printed. Nothing here changes a kept document.
class TF_denshi_chobo : public ui::BrowseWindow {
    Q_OBJECT
public:
    explicit TF_denshi_chobo(std::optional<data::DocKind> kind = std::nullopt, QWidget *parent = nullptr);

    QAction *A_SEARCH;
    QAction *A_OPEN_PDF;
    QAction *A_RIREKI;
    QAction *A_PRINT;    // a menu of the two below
    QAction *A_P_ICHIRAN; // 電子帳簿一覧表: the documents shown
    QAction *A_P_RIREKI;  // 電子帳簿履歴: the history of the documents the conditions find

    // The conditions as typed; nullopt (with the warning shown) when one is not valid.
    std::optional<ArchiveQuery> query();
    // The file the current row's PDF was written to for viewing (empty before any).
    QString lastOpenedFile() const { return m_lastOpened; }

protected:
    void loadList() override;
    void insertRow() override {}
    void editRow() override; // opens the kept PDF
    void deleteRow() override {}

private:
    QWidget *conditionPanel();
    void showHistory();
    // The history of the documents the conditions find; false (with the warning) when a condition is not valid.
    bool fillHistory(data::DataSet &history);
    void printList();
    void printHistory(data::DataSet &history);
    QMenu *m_printMenu;

    data::DataSet m_list{QStringLiteral("CDS_ARCHIVE"), shownFieldDefs()};
    static QVector<data::FieldDef> shownFieldDefs();
    QComboBox *CB_KIND;
    ui::DateField *E_FROM;
    ui::DateField *E_TO;
    QLineEdit *E_MIN;
    QLineEdit *E_MAX;
    QLineEdit *E_PARTY_CD;
    QLineEdit *E_DOC_NO;
    QString m_lastOpened;
};

// Opens the window inside the main window's area that `from` lives in (one window of the
// kind), or on its own where there is none.
TF_denshi_chobo *openArchiveWindow(QWidget *from, std::optional<data::DocKind> kind);

} // namespace tamarack::archive
