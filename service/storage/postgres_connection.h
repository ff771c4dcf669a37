// A connection to a PostgreSQL server, given by a postgresql:// address.
#pragma once

#include <memory>
#include <string>

#include "service/storage/sql_connection.h"

namespace service {

std::unique_ptr<SqlConnection> openPostgresConnection(const std::string& address);

}  // namespace service
