/*
 * Overwrites the time of the last beat, so the table never grows.
 */
#include "service/storage/heartbeat.h"

#include "service/storage/sql_pool.h"

namespace service {

void Heartbeat::beat(std::int64_t now) {
    pool_.run("UPDATE heartbeat SET beat_at = $1", {sqlText(now)});
}

}  // namespace service
