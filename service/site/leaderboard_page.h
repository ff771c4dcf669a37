// The front page: today's and this week's leaderboards and the bonus table.
#pragma once

#include <cstdint>
#include <string>

#include "service/scores/competition.h"
#include "service/site/page_templates.h"
#include "service/storage/storage.h"

namespace service {

constexpr std::size_t LeaderboardLength = 10;

std::string leaderboardPage(const PageTemplates& templates, Storage& storage, const Competition& competition,
                            bool withUnverified, std::int64_t now);

// An address as the leaderboards show it, so that they give no one's address away:
// the first letters of the name and its last one, then the domain ("spe…e@example.se").
std::string maskedEmail(const std::string& email);

}  // namespace service
