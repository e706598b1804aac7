#pragma once

#include <QDateTime>
#include <QString>

namespace tamarack::reports {

// What a cell holds. Dates and times are numbers (days since 1899-12-30, as
// spreadsheets count them) shown through a date format.
class CellValue {
public:
    enum class Kind { Empty, Text, Number, Boolean };

    CellValue() = default;
    static CellValue text(const QString &text) { CellValue v; v.m_kind = Kind::Text; v.m_text = text; return v; }
    static CellValue number(double n) { CellValue v; v.m_kind = Kind::Number; v.m_number = n; return v; }
    static CellValue boolean(bool b) { CellValue v; v.m_kind = Kind::Boolean; v.m_number = b ? 1 : 0; return v; }

    Kind kind() const { return m_kind; }
    bool isEmpty() const { return m_kind == Kind::Empty || (m_kind == Kind::Text && m_text.isEmpty()); }
    const QString &text() const { return m_text; }
    double number() const { return m_number; }

    bool operator==(const CellValue &) const = default;

private:
    Kind m_kind = Kind::Empty;
    QString m_text;
    double m_number = 0;
};

// Day numbers of the spreadsheet calendar (valid from 1900-03-01 on).
double toSerial(const QDateTime &dateTime);
double toSerial(QDate date);
QDateTime fromSerial(double serial);

} // namespace tamarack::reports
