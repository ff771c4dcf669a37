// The member's own page: the member's scores, a new password, the end of the membership.
#include "service/basics/calendar.h"
#include "service/members/member_rules.h"
#include "service/operating/service_settings.h"
#include "service/site/route_table.h"
#include "service/site/web_pages.h"

namespace service {

namespace {

// The most scores scoresOf is asked for; a member with more than fifty sees only fifty rows.
constexpr std::size_t ScoresShown = 50;
// For the handlers that cannot go on without a session: the password change and both steps of
// ending a membership. memberPage shows the same login form without it.
constexpr char LoggedOut[] = "Logga in igen: inloggningen har gått ut.";

// Gives minutes and seconds, with parts of a second dropped and no hours: 125999 ms is 125 s and
// gives "2:05", while 3600000 ms gives "60:00".
std::string playingTime(std::int32_t milliseconds) {
    const std::int32_t seconds = milliseconds / 1000;
    const std::string rest = std::to_string(seconds % 60);
    return std::to_string(seconds / 60) + ":" + (rest.size() < 2 ? "0" : "") + rest;
}

}  // namespace

// One address shows two pages: the scores to a member logged in, the login form to anyone else.
// Neither gets a notice here, so both go out with status 200.
WebResponse WebPages::memberPage(const WebRequest& request, std::int64_t now) {
    if (const auto member = session_.member(request, storage_, now))
        return showMemberPage(request, *member, "", nullptr);
    return showMemberLogIn(request, "");
}

// Also the answer when a login fails, or when a form arrives after its session has ended; the
// notice then makes the status 400. formToken may set a cookie on page.response, so it has to run
// before render, which copies that response.
WebResponse WebPages::showMemberLogIn(const WebRequest& request, const std::string& notice) {
    Page page("Mitt medlemskap", "member_login.tpl");
    if (!notice.empty()) page.problem(notice, "LOGIN_WRONG");
    showDone(request, page);
    page.values().SetValue("FORM_TOKEN", guard_.formToken(request, page.response));
    page.values().SetValue("EMAIL", request.field("email"));
    return templates_.render(page);
}

WebResponse WebPages::showMemberPage(const WebRequest& request, const Member& member,
                                     const std::string& notice, const char* wrongField) {
    Page page("Mitt medlemskap", "member.tpl");
    auto& values = page.values();
    // wrongField may be null, and a string_view must not be made from a null pointer.
    if (!notice.empty()) page.problem(notice, wrongField ? wrongField : "");
    showDone(request, page);
    values.SetValue("FORM_TOKEN", guard_.formToken(request, page.response));
    values.SetValue("EMAIL", member.email);
    values.SetValue("PASSWORD_RULE", PasswordRule);
    if (!member.confirmed) values.ShowSection("UNCONFIRMED");
    const auto scores = storage_.scoresOf(member.id, ScoresShown);
    if (scores.empty()) values.ShowSection("NO_SCORES");
    // Without scores the table is null, but the loop below then has nothing to go through and
    // never follows the pointer.
    auto* table = scores.empty() ? nullptr : values.AddSectionDictionary("SCORES");
    for (const auto& score : scores) {
        auto& row = *table->AddSectionDictionary("SCORE");
        row.SetValue("DATE", dayText(score.recordedAt / SecondsPerDay));
        row.SetValue("POINTS", groupedNumber(score.report.score));
        // A level of zero or less leaves LEVEL unset, and the template then shows nothing there.
        if (score.level > 0) row.SetIntValue("LEVEL", score.level);
        row.SetValue("PLAYING_TIME", playingTime(score.report.elapsedMs));
        if (!score.verified) {
            row.ShowSection("UNVERIFIED");
            // Showing a section again adds nothing, so the note stands once however many rows are
            // unverified.
            table->ShowSection("UNVERIFIED_NOTE");
        }
    }
    // The page and its forms are the member's alone.
    page.response.headers.emplace_back("Cache-Control", "no-store");
    return templates_.render(page);
}

WebResponse WebPages::memberLogIn(const WebRequest& request, std::int64_t now) {
    const auto login = logIn(request.field("email"), request.field("password"), request, now);
    // A login held back has no member either, so this is asked first; otherwise the visitor would
    // read that the password was wrong.
    if (login.held) return showMemberLogIn(request, HeldBackLogin);
    if (!login.member)
        return showMemberLogIn(request, "E-postadressen och lösenordet hör inte ihop med någon medlem.");
    WebResponse in = seeResult(MemberPath, "");
    // The cookie goes out with the redirect, so memberPage finds the new session on the request
    // that follows.
    in.headers.emplace_back("Set-Cookie", session_.logIn(*login.member, storage_, now));
    return in;
}

WebResponse WebPages::changePassword(const WebRequest& request, std::int64_t now) {
    const auto member = session_.member(request, storage_, now);
    if (!member) return showMemberLogIn(request, LoggedOut);
    std::string passwordProblem;
    // passwordProblem is filled only when no password comes back. The result is the password in
    // the game's own bytes, the same form logIn checks, and that is what gets hashed below.
    const auto password = newPassword(request.field(NewPasswordField), passwordProblem);
    if (!password) return showMemberPage(request, *member, passwordProblem, "PASSWORD_WRONG");
    if (request.field(NewPasswordField) != request.field(NewPasswordAgainField))
        return showMemberPage(request, *member, "De två lösenorden är inte lika.", "PASSWORD2_WRONG");
    storage_.setPasswordHash(member->id, hasher_.hash(*password));
    // The new password ends every login of the member, everywhere; this one goes on with a new one.
    storage_.endSessions(member->id);
    WebResponse done = seeResult(MemberPath, "losenord");
    // This login must be made after endSessions, or it would be ended with the others.
    done.headers.emplace_back("Set-Cookie", session_.logIn(*member, storage_, now));
    return done;
}

WebResponse WebPages::endMembershipForm(const WebRequest& request, std::int64_t now) {
    const auto member = session_.member(request, storage_, now);
    if (!member) return showMemberLogIn(request, LoggedOut);
    return showEndMembership(request, *member, "");
}

// Any notice is tied to the password field, whether the password was wrong or the login was held
// back.
WebResponse WebPages::showEndMembership(const WebRequest& request, const Member& member,
                                        const std::string& notice) {
    Page page("Avsluta medlemskapet", "member_end.tpl");
    if (!notice.empty()) page.problem(notice, "PASSWORD_WRONG");
    page.values().SetValue("FORM_TOKEN", guard_.formToken(request, page.response));
    page.values().SetValue("EMAIL", member.email);
    page.response.headers.emplace_back("Cache-Control", "no-store");
    return templates_.render(page);
}

WebResponse WebPages::endMembership(const WebRequest& request, std::int64_t now) {
    const auto member = session_.member(request, storage_, now);
    if (!member) return showMemberLogIn(request, LoggedOut);
    // A session is not enough to end a membership: the password is asked for again. The address
    // comes from the session and not from the form, and logIn counts the attempt as it does any
    // other.
    const auto login = logIn(member->email, request.field("password"), request, now);
    if (login.held) return showEndMembership(request, *member, HeldBackLogin);
    if (!login.member)
        return showEndMembership(request, *member, "Lösenordet stämmer inte. Medlemskapet är inte avslutat.");
    storage_.endSessions(member->id);
    storage_.endMembership(member->id);
    WebResponse done = seeResult(MemberPath, "avslutat");
    // With the sessions ended and the cookie taken back, the redirect lands on the login form,
    // where showDone turns "avslutat" into the farewell.
    done.headers.emplace_back("Set-Cookie", session_.logoutCookie());
    return done;
}

// A visitor whose session is already gone gets the same redirect and the same cleared cookie, so
// logging out twice does no harm.
WebResponse WebPages::memberLogOut(const WebRequest& request, std::int64_t now) {
    // Out everywhere: a copy of the cookie, on any instance, is dead too.
    if (const auto member = session_.member(request, storage_, now)) storage_.endSessions(member->id);
    WebResponse done = seeResult(MemberPath, "utloggad");
    done.headers.emplace_back("Set-Cookie", session_.logoutCookie());
    return done;
}

}  // namespace service
