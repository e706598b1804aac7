/*
 * Turns an exception into a user message by testing its type in turn: database failure, dataset
 * refusal, then std::overflow_error. Any other type gives nullopt.
 */
#include "data/ErrorText.h"

#include "data/dataset/DataSetTypes.h"
#include "data/dataset/NumberLimits.h"
#include "db/DbError.h"
#include "db/ErrorMessages.h"

#include <stdexcept>

namespace tamarack::data {

std::optional<QString> errorText(const std::exception &e)
{
    if (const auto *db = dynamic_cast<const db::DbError *>(&e))
        return db::failureMessage(*db, {});
    if (const auto *ds = dynamic_cast<const DataSetError *>(&e))
        return ds->message();
    if (dynamic_cast<const std::overflow_error *>(&e))
        return amountTooLargeMessage();
    return std::nullopt;
}

} // namespace tamarack::data
