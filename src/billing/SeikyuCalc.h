#pragma once

#include "core/Decimal4.h"
#include "core/Rounding.h"

#include <QString>
#include <optional>

namespace tamarack::work_records { class CalcTrace; }

// The money rules of an invoice, free of datasets: line amounts, tax and the amount billed.
// Every whole-yen rounding uses the invoice's own mode (HASU_SYORI).
namespace tamarack::billing::calc {

// A man-day line: KIHON_KIN + ZANGYO_KIN rounded to a whole yen. Its working goes to
// `trace` when one is given (here and below).
Decimal4 ninkuTotal(Decimal4 kihonKin, Decimal4 zangyoKin, RoundingMode mode, work_records::CalcTrace *trace = nullptr);

// A material line's selling or cost amount: price x quantity rounded once (no quantity:
// no amount; a missing price counts as 0).
std::optional<Decimal4> materialAmount(const std::optional<Decimal4> &su, Decimal4 tanka, RoundingMode mode,
                                       work_records::CalcTrace *trace = nullptr);

// Consumption tax of a taxable base at `rate` percent, rounded once from the exact value:
// added on top (base x rate / 100) or contained in tax-inclusive prices (base x rate /
// (100 + rate)); a contained tax at rate -100 is 0.
Decimal4 consumptionTax(Decimal4 base, Decimal4 rate, bool pricesIncludeTax, RoundingMode mode);

struct InvoiceInput {
    Decimal4 headingsTotal;                 // sum of the headings' KIN_TOTAL
    std::optional<Decimal4> nonTaxable;     // sum of their BUZAI_KIN_HIKAZEI (none: null)
    Decimal4 beforeTaxDiscount;             // S_BE_NEBIKI
    Decimal4 afterTaxDiscount;              // S_AF_NEBIKI
    Decimal4 rate;                          // TAX_RITSU
    bool pricesIncludeTax = false;          // TAX_KUBUN "税込み"
    std::optional<Decimal4> manualTax;      // the typed S_TAX while TAX_MANUAL_FLG is set
    RoundingMode mode = RoundingMode::HalfAway;
};

struct InvoiceTotals {
    Decimal4 syokei;                        // S_SYOKEI
    std::optional<Decimal4> syokeiHikazei;  // S_SYOKEI_HIKAZEI
    Decimal4 tax;                           // S_TAX
    Decimal4 gokei;                         // S_GOKEI
};

InvoiceTotals invoiceTotals(const InvoiceInput &in);

// The amount billed from the subtotal, tax and after-tax discount: the tax is added only
// when it is not already inside the prices.
Decimal4 amountBilled(Decimal4 syokei, Decimal4 tax, Decimal4 afterTaxDiscount, bool pricesIncludeTax);

} // namespace tamarack::billing::calc
