// The member's own page: the member's scores, a new password, the end of the membership.
#include "service/basics/calendar.h"
#include "service/members/member_rules.h"
#include "service/operating/service_settings.h"
#include "service/site/web_pages.h"

namespace service {

namespace {

constexpr std::size_t ScoresShown = 50;

std::string playingTime(std::int32_t milliseconds) {
    const std::int32_t seconds = milliseconds / 1000;
    const std::string rest = std::to_string(seconds % 60);
    return std::to_string(seconds / 60) + ":" + (rest.size() < 2 ? "0" : "") + rest;
}

}  // namespace

WebResponse WebPages::memberPage(const WebRequest& request, std::int64_t now) {
    if (const auto member = session_.member(request, storage_, now))
        return showMemberPage(request, *member, "", "");
    return showMemberLogIn(request, "");
}

WebResponse WebPages::showMemberLogIn(const WebRequest& request, const std::string& notice) {
    Page page("Mitt medlemskap", "member_login.tpl");
    if (!notice.empty()) page.problem(notice);
    page.values().SetValue("FORM_TOKEN", guard_.formToken(request, page.response));
    page.values().SetValue("EMAIL", request.field("email"));
    return templates_.render(page);
}

WebResponse WebPages::showMemberPage(const WebRequest& request, const Member& member, const std::string& done,
                                     const std::string& notice, const std::string& cookie) {
    Page page("Mitt medlemskap", "member.tpl");
    auto& values = page.values();
    if (!notice.empty()) page.problem(notice);
    if (!done.empty()) values.SetValueAndShowSection("DONE_TEXT", done, "DONE");
    if (!cookie.empty()) page.response.headers.emplace_back("Set-Cookie", cookie);
    values.SetValue("FORM_TOKEN", guard_.formToken(request, page.response));
    values.SetValue("EMAIL", member.email);
    if (!member.confirmed) values.ShowSection("UNCONFIRMED");
    const auto scores = storage_.scoresOf(member.id, ScoresShown);
    if (scores.empty()) values.ShowSection("NO_SCORES");
    auto* table = scores.empty() ? nullptr : values.AddSectionDictionary("SCORES");
    for (const auto& score : scores) {
        auto& row = *table->AddSectionDictionary("SCORE");
        row.SetValue("DATE", dayText(score.recordedAt / SecondsPerDay));
        row.SetIntValue("POINTS", score.report.score);
        if (score.level > 0) row.SetIntValue("LEVEL", score.level);
        row.SetValue("PLAYING_TIME", playingTime(score.report.elapsedMs));
    }
    // The page and its forms are the member's alone.
    page.response.headers.emplace_back("Cache-Control", "no-store");
    return templates_.render(page);
}

WebResponse WebPages::memberLogIn(const WebRequest& request, std::int64_t now) {
    const auto login = logIn(request.field("email"), request.field("password"), request, now);
    if (login.held) return showMemberLogIn(request, HeldBackLogin);
    if (!login.member)
        return showMemberLogIn(request, "E-postadressen och lösenordet hör inte ihop med någon medlem.");
    return showMemberPage(request, *login.member, "", "", session_.loginCookie(*login.member, now));
}

WebResponse WebPages::changePassword(const WebRequest& request, std::int64_t now) {
    const auto member = session_.member(request, storage_, now);
    if (!member) return showMemberLogIn(request, "Logga in igen: inloggningen har gått ut.");
    std::string passwordProblem;
    const auto password = newPassword(request.field("password"), passwordProblem);
    if (!password) return showMemberPage(request, *member, "", passwordProblem);
    if (request.field("password") != request.field("password2"))
        return showMemberPage(request, *member, "", "De två lösenorden är inte lika.");
    Member changed = *member;
    changed.passwordHash = hasher_.hash(*password);
    storage_.setPasswordHash(member->id, changed.passwordHash);
    // The new password ends every earlier login; this one goes on with a new cookie.
    return showMemberPage(request, changed, "Ditt nya lösenord gäller från och med nu.", "",
                          session_.loginCookie(changed, now));
}

WebResponse WebPages::endMembership(const WebRequest& request, std::int64_t now) {
    const auto member = session_.member(request, storage_, now);
    if (!member) return showMemberLogIn(request, "Logga in igen: inloggningen har gått ut.");
    const auto login = logIn(member->email, request.field("password"), request, now);
    if (login.held) return showMemberPage(request, *member, "", HeldBackLogin);
    if (!login.member)
        return showMemberPage(request, *member, "",
                              "Lösenordet stämmer inte. Medlemskapet är inte avslutat.");
    storage_.endMembership(member->id);
    WebResponse response =
        message("Medlemskapet är avslutat",
                "Ditt medlemskap är avslutat. Din adress och ditt lösenord är borttagna, och "
                "dina poäng syns inte längre på topplistorna. Välkommen tillbaka!",
                true);
    response.headers.emplace_back("Set-Cookie", session_.logoutCookie());
    return response;
}

WebResponse WebPages::memberLogOut(const WebRequest&, std::int64_t) {
    WebResponse response = message("Mitt medlemskap", "Du är utloggad.", true);
    response.headers.emplace_back("Set-Cookie", session_.logoutCookie());
    return response;
}

}  // namespace service
