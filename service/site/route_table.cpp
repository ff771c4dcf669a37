/*
 * Holds the one list of what the service answers and finds the route for a path. The list is built
 * on the first call of routes and never changes after, so the pointers routeOf gives out stay good
 * as long as the program runs. Lookups go from the top and stop at the first match, so the order
 * of the entries counts where two could take the same path.
 */
#include "service/site/route_table.h"

#include <algorithm>

#include "protocol/seed_ticket.h"
#include "service/site/built_in_files.h"
#include "service/site/web_pages.h"

namespace service {

// With the path "/repris/", Below takes "/repris/17" but not "/repris/" itself; with "/spela/",
// ItselfAndBelow takes both kinds. Both compare plain beginnings, so such a path must end in a
// slash, or "/spela" would take "/spelar" too.
bool Route::matches(std::string_view asked) const {
    switch (reach) {
        case Reach::Exactly:
            return asked == path;
        case Reach::Below:
            return asked.starts_with(path) && asked.size() > path.size();
        case Reach::ItselfAndBelow:
            return asked.starts_with(path);
    }
    // Reached only by a value outside the enumeration.
    return false;
}

namespace {

std::vector<Route> everyRoute() {
    using enum Answerer;
    using W = WebPages;
    // What an entry leaves out is GET, no page function and an exact match. An entry without a
    // page function is passed over by WebPages::pageOf. For the game's path without its slash, the
    // array "/spela/" has 8 characters with its zero, and 8 - 2 keeps the 6 of "/spela".
    std::vector<Route> all = {
        {ScoreFormPath, ScoreForm, "POST"},
        {SeedTicketPath, SeedTicket},
        {HealthPath, Health},
        {LivenessPath, Liveness},
        {MetricsPath, Metrics},
        // "/spela" without its slash is sent on to the game's page.
        {std::string(GamePath, std::size(GamePath) - 2), GameFiles},
        {GamePath, GameFiles, "GET", nullptr, Reach::ItselfAndBelow},
        {FrontPagePath, Page, "GET", &W::leaderboards},
        {MembershipPath, Page, "GET", &W::membershipForm},
        {MembershipPath, Page, "POST", &W::join},
        {ForgottenPasswordPath, Page, "GET", &W::forgottenPasswordForm},
        {ForgottenPasswordPath, Page, "POST", &W::sendPasswordReset},
        {NewPasswordPath, Page, "GET", &W::newPasswordForm},
        {NewPasswordPath, Page, "POST", &W::setNewPassword},
        {VersionPath, Page, "GET", &W::version},
        {ChallengePath, Page, "GET", &W::challengeForm},
        {ChallengePath, Page, "POST", &W::sendChallenge},
        {LibraryHelpPath, Page, "GET", &W::libraryHelp},
        {ConfirmationPath, Page, "GET", &W::confirmationForm},
        {ConfirmationPath, Page, "POST", &W::confirm},
        {RulesPath, Page, "GET", &W::rules},
        {PrivacyPath, Page, "GET", &W::privacy},
        {MemberPath, Page, "GET", &W::memberPage},
        {MemberPath, Page, "POST", &W::memberLogIn},
        {MemberPasswordPath, Page, "POST", &W::changePassword},
        {MemberEndPath, Page, "GET", &W::endMembershipForm},
        {MemberEndPath, Page, "POST", &W::endMembership},
        {MemberLogOutPath, Page, "POST", &W::memberLogOut},
        {ReplayPath, Page, "GET", &W::replayFile, Reach::Below},
        {FaviconPath, Page, "GET", &W::favicon},
    };
    // Each built-in file that is no template, the style sheet and the pictures, by its name
    // and by the name with its hash.
    for (const BuiltInFile& file : builtInFiles()) {
        // Both names lead to the same handler, which tells them apart to choose how long a browser
        // may keep the file.
        all.push_back({std::string(FilesPath) + std::string(file.file->name), Page, "GET", &W::builtInFile});
        all.push_back({std::string(FilesPath) + file.hashedName, Page, "GET", &W::builtInFile});
    }
    return all;
}

}  // namespace

// The language sees to it that the list is made once even when the first requests come on several
// threads.
const std::vector<Route>& routes() {
    // Asked for every request: made once.
    static const std::vector<Route> all = everyRoute();
    return all;
}

const Route* routeOf(std::string_view path) {
    const auto& all = routes();
    const auto found =
        std::find_if(all.begin(), all.end(), [&](const Route& route) { return route.matches(path); });
    return found == all.end() ? nullptr : &*found;
}

// Null also when the path exists for another method only; the overload without a method tells that
// case from an unknown path.
const Route* routeOf(std::string_view path, std::string_view method) {
    const auto& all = routes();
    const auto found = std::find_if(all.begin(), all.end(), [&](const Route& route) {
        return route.method == method && route.matches(path);
    });
    return found == all.end() ? nullptr : &*found;
}

}  // namespace service
