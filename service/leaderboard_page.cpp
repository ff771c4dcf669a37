/*
 * Builds the leaderboard page from the competition's calendar and the storage's rankings. The
 * day's and the week's lists appear only while the competition runs, but the recruiters' list is
 * shown at any time and covers the whole period. Every list goes through the same table function,
 * which masks each address before escaping it, so no full address is written to the page from a
 * list.
 */
#include "service/leaderboard_page.h"

#include <vector>

#include "service/html.h"
#include "service/service_settings.h"

namespace {

// The place is the row's position in standings, so the caller must pass them best first, and equal
// values still get different places. The heading and the empty text go in unescaped: pass only
// fixed text.
std::string table(const std::vector<Standing>& standings, const char* valueHeading, const char* empty) {
    if (standings.empty()) return std::string("<p>") + empty + "</p>\n";
    std::string html =
        std::string("<table>\n<tr><th>Plats</th><th>Medlem</th><th>") + valueHeading + "</th></tr>\n";
    for (std::size_t i = 0; i < standings.size(); ++i) {
        html += "<tr><td>" + std::to_string(i + 1) + "</td><td>" +
                escapeHtml(maskedEmail(standings[i].email)) + "</td><td>" +
                std::to_string(standings[i].value) + "</td></tr>\n";
    }
    return html + "</table>\n";
}

}  // namespace

std::string maskedEmail(const std::string& email) {
    const std::size_t at = email.find('@');
    if (at == std::string::npos) return "…";
    // Long names keep their last letter too, so that "spelare1" and "spelare2" tell apart.
    if (at > 4) return email.substr(0, 3) + "…" + email.substr(at - 1);
    return email.substr(0, 1) + "…" + email.substr(at);
}

std::string leaderboardPage(Storage& storage, const Competition& competition, std::int64_t now) {
    std::string body;
    const auto dayNumber = competition.dayNumber(now);
    const TimeSpan period = competition.period();
    // The start day is itself day one, hence the - 1 for the last day.
    body += "<p>Tävlingsperioden är " + dayText(competition.startDay()) + " till " +
            dayText(competition.startDay() + CompetitionDays - 1) +
            ". Varje dag de första två veckorna vinner dagens bästa poäng, och varje vecka i fyra veckor "
            "veckans bästa. Bonustävlingen vinns av dem som värvat flest nya medlemmar.</p>\n";
    if (!dayNumber) {
        body += "<p>Tävlingen pågår inte just nu.</p>\n";
    } else {
        const auto today = competition.day(*dayNumber);
        body += "<h2>Dagens topplista</h2>\n";
        body += today ? table(storage.bestScores(today->from, today->to, LeaderboardLength), "Poäng",
                              "Inga poäng registrerade i dag ännu.")
                      : "<p>Dagstävlingen är avslutad.</p>\n";
        // Day numbers start at 1: day 7 gives (7 - 1) / 7 + 1 = 1, and day 8 gives week 2.
        const auto week = competition.week((*dayNumber - 1) / 7 + 1);
        body += "<h2>Veckans topplista</h2>\n";
        body += table(storage.bestScores(week->from, week->to, LeaderboardLength), "Poäng",
                      "Inga poäng registrerade den här veckan ännu.");
    }
    body += "<h2>Bonustävlingen</h2>\n";
    body += table(storage.topRecruiters(period.from, period.to, LeaderboardLength), "Värvade medlemmar",
                  "Ingen har värvat någon medlem ännu.");
    return htmlPage("Frosto – topplistor", body);
}
