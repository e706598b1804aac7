#pragma once

#include "core/Decimal4.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <optional>

namespace tamarack::db { class Connection; }

namespace tamarack::data {

// Issued documents kept as sent (T_ARCHIVE: the exact PDF bytes, one row per version) and the
// history of every change to an issued document (T_ARCHIVE_RIREKI). Both tables only ever
// receive INSERTs; the database refuses any UPDATE or DELETE of them.
enum class DocKind { Invoice, PayStatement };

QString docKindText(DocKind kind); // DOC_KIND: "請求書", "給与明細"
inline constexpr QStringView IssuedFlag = u"発行"; // SUMI_FLG of an issued invoice or pay statement

// The documents of a billing or pay month (one customer's or guard's when `partyCode` is
// given), in number order.
QStringList documentsOfMonth(db::Connection &connection, DocKind kind, int year, int month, const QString &partyCode = {});

namespace history {
inline constexpr QStringView Issue = u"発行";
inline constexpr QStringView Reissue = u"再発行";
inline constexpr QStringView Change = u"変更";
inline constexpr QStringView Unissue = u"発行取消";
inline constexpr QStringView Delete = u"削除";
inline constexpr QStringView PeriodDelete = u"期間削除";
} // namespace history

// The index row stored with a version: what an inspector searches by.
struct ArchiveIndex {
    DocKind kind = DocKind::Invoice;
    QString docId;      // SEIKYU_ID, KYUYO_ID
    QString docNo;      // SEIKYU_NO, KYUYO_NO
    QString partyId;    // CUST_ID, SYAIN_ID
    QString partyCode;  // CUST_CD, SYAIN_CD
    QString partyName;
    QDate docDate;      // 取引年月日: the issue date
    int year = 0;
    int month = 0;
    Decimal4 amount;    // with tax
    Decimal4 taxRate;
    Decimal4 taxable;   // the part the tax is on
    Decimal4 tax;
    Decimal4 nonTaxable;
};

struct ArchivedVersion {
    int archiveId = 0;
    int version = 0;
    QString sha256;
    QDateTime issuedAt;
    QString issuedBy;
    QByteArray pdf;
};

QString sha256Hex(const QByteArray &bytes);

// Inside the caller's transaction: stores `pdf` as the document's next version and returns its
// number (1 for the first). The user and time are the database's own.
int storeArchivedVersion(db::Connection &connection, const ArchiveIndex &index, const QByteArray &pdf);
std::optional<ArchivedVersion> latestArchivedVersion(db::Connection &connection, DocKind kind, const QString &docId);
std::optional<ArchivedVersion> archivedVersion(db::Connection &connection, int archiveId);
// The number of the document's latest kept version, 0 when none (its bytes are not read).
int latestVersionNumber(db::Connection &connection, DocKind kind, const QString &docId);

struct HistoryEntry {
    DocKind kind = DocKind::Invoice;
    QString docId;
    QString docNo;
    QStringView action; // one of history::
    QString before;
    QString after;
    QString reason;
};
// Inside the caller's transaction (or a short one of its own).
void appendHistory(db::Connection &connection, const HistoryEntry &entry);

// The document's stored rows as text, header first and then its lines: the before and after
// of a history row. Empty when the document does not exist.
QString documentSnapshot(db::Connection &connection, DocKind kind, const QString &docId);

// A document is protected when it is issued or has an archived version: changing, un-issuing
// or deleting it needs a reason, which the history keeps.
bool isProtected(db::Connection &connection, DocKind kind, const QString &docId);

// A change to one document (a save, un-issuing, a deletion) with its history: refusal() before
// the transaction says whether it may go ahead, before() and after() run inside it around the
// writes. Only a protected document gets a history row, and only when its rows changed.
class DocumentChange {
public:
    DocumentChange(db::Connection &connection, DocKind kind, QString docId, QStringView action, QString reason);
    // The system's message when the document is protected and no reason was given.
    std::optional<QString> refusal();
    void before();
    void after(); // a change that clears the issued flag is recorded as un-issuing

private:
    db::Connection &m_db;
    DocKind m_kind;
    QString m_docId;
    QStringView m_action;
    QString m_reason;
    bool m_protected = false;
    QString m_before;
    QString m_docNo;
    bool m_wasIssued = false;
};

QString reasonRequiredMessage(DocKind kind);

// Deletes the document with its lines in one transaction; a protected one needs `reason` and
// leaves its history (its archived versions stay). False with the system's message in *error.
bool deleteDocument(db::Connection &connection, DocKind kind, const QString &docId, QString *error, const QString &reason);
// Sets or clears the issued flag alone in one transaction; clearing it on a protected
// document needs `reason` and leaves its history. Issuing with the PDF kept goes through the archive.
bool setIssuedFlag(db::Connection &connection, DocKind kind, const QString &docId, bool issued, QString *error,
                   const QString &reason);
// False with the refusal in *error when the change needs a reason it was not given.
bool mayChange(DocumentChange &change, QString *error);

// The last day a document of `docDate` must be kept: `years` after the end of the business
// year it falls in (the company's KIMATSU month and day; the calendar year without one).
QDate retentionEnd(db::Connection &connection, QDate docDate, int years);

} // namespace tamarack::data
