#pragma once

#include "FieldDef.h"
#include "core/Value.h"

#include <QString>
#include <optional>

namespace tamarack::data {

// Brings a value to the field's type so that comparisons are exact
// (an integer 5 written to a Decimal4 field equals Decimal4 5). Null stays null.
// Throws DataSetError when the value cannot be represented.
Value coerceToField(const FieldDef &field, const Value &value);

struct TextParse {
    std::optional<Value> value; // empty when refused
    QString error;
};

// Default conversion of typed text. Empty text (blank for non-text fields) is null.
TextParse parseFieldText(const FieldDef &field, const QString &text);

// Default display (with the field's display format) or edit text of a value.
QString fieldText(const FieldDef &field, const Value &value, bool forDisplay);

// Number formats: ",0" or "#,##0" (grouping, no decimals), "0.00" (two fixed decimals),
// "#,##0.##" (up to two). Rounds half away from zero to the decimals shown.
QString formatNumber(Decimal4 number, const QString &format);

} // namespace tamarack::data
