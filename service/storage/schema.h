// The database's tables, made or brought up to date when the service starts.
#pragma once

#include "service/storage/sql_connection.h"

namespace service {

// Creates the schema, or upgrades it to this version's; several processes may start at
// once on one database: one upgrades, the others wait. Throws when the database was made
// by a newer version of the service, or a step fails (and then leaves it as it was).
void upgradeSchema(SqlConnection& connection);

}  // namespace service
