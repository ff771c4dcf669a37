// A connection to an SQLite database file, created when it does not exist.
#pragma once

#include <memory>
#include <string>

#include "service/storage/sql_connection.h"

namespace service {

std::unique_ptr<SqlConnection> openSqliteConnection(const std::string& path);

}  // namespace service
