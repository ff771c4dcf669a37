// Every path the service answers, each written once (the game's own in
// protocol/score_protocol.h and protocol/seed_ticket.h), and who answers it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "protocol/score_protocol.h"
#include "service/http/web_exchange.h"

namespace service {

// What a load balancer asks to know that this instance can take a score: its database
// takes a write. The liveness answer says only that the service answers, whatever its
// database does, for a watchdog or an operator.
constexpr char HealthPath[] = "/health";
constexpr char LivenessPath[] = "/health/live";
// The counts for Prometheus, on the metrics' own address only.
constexpr char MetricsPath[] = "/metrics";
// The game in the browser.
constexpr char GamePath[] = "/spela/";
// The style sheet and the pictures, by their names under this path.
constexpr char FilesPath[] = "/filer/";
// Where every browser looks for a site's icon, on these pages and on the game's.
constexpr char FaviconPath[] = "/favicon.ico";
// A recorded score's replay: the score's number follows.
constexpr char ReplayPath[] = "/repris/";
constexpr char NewPasswordPath[] = "/nyttlosenord/";
constexpr char ConfirmationPath[] = "/bekrafta/";
constexpr char RulesPath[] = "/regler/";
constexpr char PrivacyPath[] = "/integritet/";
// The member's own page, and what it posts to.
constexpr char MemberPath[] = "/medlem/";
constexpr char MemberPasswordPath[] = "/medlem/losenord/";
constexpr char MemberEndPath[] = "/medlem/avsluta/";
constexpr char MemberLogOutPath[] = "/medlem/logga-ut/";

class WebPages;

// Who answers a route.
enum class Answerer {
    ScoreForm,   // the score desk, for the game
    SeedTicket,  // the score desk's dealer, for a game starting
    Health,
    Liveness,
    Metrics,
    GameFiles,  // the browser game's files
    Page,       // one of WebPages' pages
};

// How much of the paths a route takes.
enum class Reach {
    Exactly,
    Below,  // every path below it (not itself): the rest names what is asked for
    ItselfAndBelow,
};

struct Route {
    std::string path;
    Answerer by;
    const char* method = "GET";  // the method of a page; the others answer as their answerer tells
    WebResponse (WebPages::*page)(const WebRequest&, std::int64_t) = nullptr;
    Reach reach = Reach::Exactly;

    bool matches(std::string_view asked) const;
};

// Every route, made once.
const std::vector<Route>& routes();
// The first route of the path whatever the method; null when the service has none.
const Route* routeOf(std::string_view path);
// The route of the path and method; null when there is none.
const Route* routeOf(std::string_view path, std::string_view method);

}  // namespace service
