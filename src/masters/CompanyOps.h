#pragma once

#include <QString>
#include <optional>

namespace tamarack { class Value; }
namespace tamarack::db { class Connection; }
namespace tamarack::data { class DataSet; }

namespace tamarack::masters {

// While unit prices include tax, the total is always stated with tax: choosing "税込み"
// sets "税込み合計", and any other total typed or chosen then is replaced by it. For the
// company's invoice defaults and every customer's billing terms.
void attachTaxOutRule(data::DataSet &row);

// SYOTEI_JIKAN_UPDATE: the prescribed hours per day and per month of every employee who
// has not left, in one transaction (refused while another is open). False on any failure,
// nothing written.
bool applyPrescribedHours(db::Connection &connection, const Value &perDay, const Value &perMonth);

// SEIKYU_BIKOU_UPDATE: the invoice remark of every customer, the same way.
bool applyInvoiceRemark(db::Connection &connection, const QString &remark);

// The qualified-invoice registration number (S_JIGYOSYA_NO) as stored: "T" and the 13 digits
// of the corporate number, typed in full or half width, spaces and hyphens dropped.
QString normalizedRegistrationNumber(const QString &typed);
// Why a registration number is refused (not "T" + 13 digits, or a wrong check digit: the
// corporate number's first digit is 9 − (the other twelve weighted 1, 2, 1, 2 … from the
// right, summed, mod 9)); nullopt for a valid or empty one.
std::optional<QString> registrationNumberProblem(const QString &number);

} // namespace tamarack::masters
