#pragma once

#include <QDate>
#include <QString>

namespace tamarack {

// An employee's age and years of service on a given day. The editor, the browse list and the
// printed lists all count through these, each with its own "today".

// Age in whole years on `today`; 0 without a birth date.
int ageOn(QDate birth, QDate today);

// Years and months from the hire date to the leaving date (today while still employed);
// 0 and 0 when that end is not after the hire date. The day of the month counts only when
// the months are equal.
struct ServiceLength {
    int years = 0;
    int months = 0;
};
ServiceLength serviceLength(QDate hired, QDate left, QDate today);

// "3年5ヶ月"; empty without a hire date.
QString lengthOfService(QDate hired, QDate left, QDate today);

} // namespace tamarack
