// The service's lasting values by name (the keys of its forms and logins), the same
// for every process on the database.
#pragma once

#include <string>
#include <string_view>

namespace service {

class SqlPool;

class LastingValues {
public:
    explicit LastingValues(SqlPool& pool) : pool_(pool) {}

    // The value named `name`; the first caller's `initial` is kept for all.
    std::string lastingValue(std::string_view name, std::string_view initial);
    void setLastingValue(std::string_view name, std::string_view value);

private:
    SqlPool& pool_;
};

}  // namespace service
