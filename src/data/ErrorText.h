#pragma once

#include <QString>

#include <exception>
#include <optional>

namespace tamarack::data {

// The message of an error the layers below raise: a database failure, a refused dataset
// operation, a figure beyond what a column or the calculation can hold. Nothing for any
// other error, which each caller words in its own way.
std::optional<QString> errorText(const std::exception &e);

} // namespace tamarack::data
