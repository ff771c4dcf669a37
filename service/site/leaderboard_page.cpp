/*
 * Fills a tree of template dictionaries for the leaderboards and renders it. leaderboardPage finds
 * the competition for `now`, asks the storage for each list of standings and passes it to `board`,
 * which fills one included board.tpl. The day's and week's boards need a running competition day;
 * the all-time and recruiter boards are filled regardless. Addresses go through maskedEmail on
 * their way into a row.
 */
#include "service/site/leaderboard_page.h"

#include <algorithm>
#include <vector>

#include "service/basics/calendar.h"
#include "service/operating/service_settings.h"

namespace service {

namespace {

// Fills the board included as `name` with the standings, or the text for none.
// `dated`: each line says the day of its score.
void board(ctemplate::TemplateDictionary& page, const char* name, const std::vector<Standing>& standings,
           const char* valueHeading, const char* empty, bool dated) {
    auto& values = *page.AddIncludeDictionary(name);
    values.SetFilename("board.tpl");
    if (standings.empty()) {
        values.SetValueAndShowSection("EMPTY_TEXT", empty, "EMPTY");
        return;
    }
    auto& table = *values.AddSectionDictionary("TABLE");
    // Whether an optional column exists is settled over all standings before the first row, so
    // that heading and rows agree: a single replay among ten standings gives all ten rows the
    // column.
    const bool replays =
        std::any_of(standings.begin(), standings.end(), [](const Standing& s) { return s.replayId != 0; });
    if (replays) table.ShowSection("REPLAYS");
    if (std::any_of(standings.begin(), standings.end(), [](const Standing& s) { return !s.verified; }))
        table.ShowSection("UNVERIFIED_NOTE");
    if (std::any_of(standings.begin(), standings.end(), [](const Standing& s) { return s.ownSeed; }))
        table.ShowSection("OWN_SEED_NOTE");
    // The level is known of the games whose replay the service played; the others leave it empty.
    const bool levels =
        std::any_of(standings.begin(), standings.end(), [](const Standing& s) { return s.level > 0; });
    table.SetValue("VALUE_HEADING", valueHeading);
    if (levels) table.ShowSection("LEVELS");
    if (dated) table.ShowSection("DATED");
    for (std::size_t i = 0; i < standings.size(); ++i) {
        auto& row = *table.AddSectionDictionary("ROW");
        // The place is the position in the list, so the standings must arrive sorted, and equal
        // values still get different places.
        row.SetIntValue("PLACE", static_cast<long>(i + 1));
        row.SetValue("MEMBER", maskedEmail(standings[i].email));
        row.SetValue("VALUE", groupedNumber(standings[i].value));
        if (levels) {
            row.ShowSection("LEVELS");
            if (standings[i].level > 0) row.SetIntValue("LEVEL", standings[i].level);
        }
        // Whole division turns seconds since 1970 into a day number: 90000 / 86400 is 1, the
        // second of January.
        if (dated) row.SetValueAndShowSection("DATE", dayText(standings[i].at / SecondsPerDay), "DATED");
        if (!standings[i].verified) row.ShowSection("UNVERIFIED");
        if (standings[i].ownSeed) row.ShowSection("OWN_SEED");
        // Every row has the cell, so that the lines of the table run its whole width.
        if (replays && standings[i].replayId != 0)
            row.AddSectionDictionary("REPLAYS")->SetValueAndShowSection(
                "REPLAY_ID", std::to_string(standings[i].replayId), "REPLAY");
        else if (replays)
            row.ShowSection("REPLAYS");
    }
}

}  // namespace

std::string maskedEmail(const std::string& email) {
    const std::size_t at = email.find('@');
    // Without an '@' there is no telling name from domain, so nothing of the text is shown.
    if (at == std::string::npos) return "…";
    // Long names keep their last letter too, so that "spelare1" and "spelare2" tell apart.
    if (at > 4) return email.substr(0, 3) + "…" + email.substr(at - 1);
    return email.substr(0, 1) + "…" + email.substr(at);
}

std::string leaderboardPage(const PageTemplates& templates, Storage& storage, const Competition& competitions,
                            bool withUnverified, std::int64_t now) {
    const Competition competition = competitions.periodAt(now);
    Page page("Frosto – topplistor", "leaderboards.tpl");
    auto& values = page.values();
    values.SetValue("FIRST_DAY", dayText(competition.startDay()));
    // The last day counts as part of the competition, hence the minus one: a start on day 100 and
    // a length of 7 would end on day 106.
    values.SetValue("LAST_DAY", dayText(competition.startDay() + CompetitionDays - 1));
    const auto dayNumber = competition.dayNumber(now);
    if (!dayNumber) {
        values.ShowSection("NOT_RUNNING");
    } else {
        auto& running = *values.AddSectionDictionary("RUNNING");
        // A numbered day may still have no span of its own; a notice then takes the place of
        // today's board, while the week's board is shown as usual.
        if (const auto today = competition.day(*dayNumber)) {
            board(running, "TODAY",
                  storage.bestScores(today->from, today->to, LeaderboardLength, withUnverified), "Poäng",
                  "Inga poäng registrerade i dag ännu.", true);
        } else {
            running.ShowSection("DAY_OVER");
        }
        // Days and weeks both count from 1, so the day is shifted before the division and the week
        // after it: day 7 gives 6 / 7 + 1 = 1, and day 8 gives 7 / 7 + 1 = 2.
        const auto week = competition.week((*dayNumber - 1) / 7 + 1);
        board(running, "WEEK", storage.bestScores(week->from, week->to, LeaderboardLength, withUnverified),
              "Poäng", "Inga poäng registrerade den här veckan ännu.", true);
    }
    // Filled in the page's own dictionary, not in RUNNING, so it also appears between
    // competitions.
    board(values, "ALL_TIME", storage.allTimeBests(LeaderboardLength, withUnverified), "Poäng",
          "Inga poäng registrerade ännu.", true);
    // Recruiters are counted over the whole competition period, not by day or week, and their rows
    // carry no date.
    const TimeSpan period = competition.period();
    board(values, "BONUS", storage.topRecruiters(period.from, period.to, LeaderboardLength),
          "Värvade medlemmar", "Ingen har värvat någon medlem ännu.", false);
    return templates.render(page).body;
}

}  // namespace service
