#pragma once

#include "ui/EditorForm.h"

namespace tamarack::masters {

// The invoice terms: the company keeps them as the defaults every new customer copies, and
// every customer as its own (with its addressee and person in charge instead of the tax
// rate, which only the company holds).
enum class InvoiceTermsOf { Company, Customer };

QVector<ui::EditorSection> invoiceTermsSections(InvoiceTermsOf owner);

} // namespace tamarack::masters
