/*
 * Finds a row's values by column name with a linear search of the shared column list; number()
 * parses what that lookup returns.
 */
#include "service/storage/sql_connection.h"

#include <algorithm>
#include <stdexcept>

namespace service {

const SqlValue& SqlRow::operator[](std::string_view column) const {
    const auto found = std::find(columns_->begin(), columns_->end(), column);
    if (found == columns_->end())
        throw std::runtime_error("the database gave no column " + std::string(column));
    // Names and values run in parallel; at() throws if the row is shorter.
    return values_.at(static_cast<std::size_t>(found - columns_->begin()));
}

std::int64_t SqlRow::number(std::string_view column) const {
    const SqlValue& value = (*this)[column];
    if (!value) throw std::runtime_error("the database gave no value where a number belongs");
    return std::stoll(*value);
}

}  // namespace service
