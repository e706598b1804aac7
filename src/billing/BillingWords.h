#pragma once

#include "work_records/Words.h"

#include <QStringView>

// The stored words invoices compare against, beside those the work records share.
namespace tamarack::billing::words {

using namespace work_records::words;

inline constexpr QStringView Issued = u"発行";         // SUMI_FLG
inline constexpr QStringView NonTaxable = u"非課税";   // KAZEI_KUBUN of a material
inline constexpr QStringView PerMonth = u"円/月";      // S_TANI of a monthly contract
inline constexpr QStringView TaxIncluded = u"税込み";  // TAX_KUBUN: prices include tax
inline constexpr QStringView TotalWithTax = u"税込み合計";    // TAX_OUT
inline constexpr QStringView TotalBeforeTax = u"税抜き合計";  // TAX_OUT
inline constexpr QStringView ManualTax = u"手動";      // TAX_MANUAL_FLG
inline constexpr QStringView MonthEnd = u"末日";       // SHIMEBI
inline constexpr QStringView SummaryOnly = u"合計";            // S_PRINT_PAGE
inline constexpr QStringView SummaryAndDetail = u"合計・明細"; // S_PRINT_PAGE
inline constexpr QStringView DetailOnly = u"明細";             // S_PRINT_PAGE
inline constexpr QStringView PagePerSite = u"業務ごと";        // S_KAI_PAGE
inline constexpr QStringView Printed = u"あり";                // S_ADDRESS, S_TAX_RITSU
inline constexpr QStringView Chosen = u"●";                   // CHOICE of the batch print selection

} // namespace tamarack::billing::words
