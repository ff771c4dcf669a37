// The operator's commands beside serving: winners, kept forms, build fingerprints.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "service/operating/service_settings.h"
#include "service/scores/competition.h"
#include "service/storage/storage.h"

namespace service {

// The configured first day, or the one kept since the database was made.
std::int64_t competitionStartDay(const ServiceSettings& settings, Storage& storage);

// "winners day N", "winners week N", "winners bonus", "suspects"; prints to standard
// output and returns the exit status (2 for a command it does not know).
int runOperatorCommand(const std::vector<std::string>& arguments, Storage& storage,
                       const Competition& competition);

// The one line that names every command.
const char* operatorUsage();

// "fingerprint FILE...": one FINGERPRINT:BYTES line per file.
int printFingerprints(const std::vector<std::string>& arguments);

}  // namespace service
