/*
 * Stores named values: lastingValue keeps whatever was stored first, while setLastingValue
 * replaces it.
 */
#include "service/storage/lasting_values.h"

#include <stdexcept>

#include "service/storage/sql_pool.h"

namespace service {

std::string LastingValues::lastingValue(std::string_view name, std::string_view initial) {
    // Insert before reading: when two processes come with different initials, the second insert
    // does nothing and both read back the one stored value. Reading first would let each go on
    // with its own.
    pool_.run("INSERT INTO lasting_values (name, value) VALUES ($1, $2) ON CONFLICT (name) DO NOTHING",
              {std::string(name), std::string(initial)});
    const auto rows = pool_.run("SELECT value FROM lasting_values WHERE name = $1", {std::string(name)});
    if (rows.empty()) throw std::runtime_error("a lasting value of the service is missing");
    return rows[0].text("value");
}

void LastingValues::setLastingValue(std::string_view name, std::string_view value) {
    pool_.run(
        "INSERT INTO lasting_values (name, value) VALUES ($1, $2) ON CONFLICT (name) DO UPDATE SET value = "
        "excluded.value",
        {std::string(name), std::string(value)});
}

}  // namespace service
