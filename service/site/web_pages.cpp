/*
 * Answers the requests for the site's pages. answer is the way in: pageOf checks a post's form
 * token and calls the route's handler, and answer then adds the member's head or settles whether
 * the browser's copy still holds. A form's GET handler shows it; its POST handler checks the
 * fields, shows the form again with a notice at the first mistake, and otherwise redirects through
 * seeResult with a code that showDone turns into text. Mailed links carry a token that storage
 * knows only by its hash, and that moves into a cookie before its page is shown.
 */
#include "service/site/web_pages.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "protocol/form_text.h"
#include "protocol/score_protocol.h"
#include "service/basics/calendar.h"
#include "service/basics/hex.h"
#include "service/basics/whole_number.h"
#include "service/http/http_server.h"
#include "service/members/member_rules.h"
#include "service/site/boards_cache.h"
#include "service/site/built_in_files.h"
#include "service/site/leaderboard_page.h"
#include "service/site/page_files.h"
#include "service/site/route_table.h"

namespace service {

namespace {

// Told wherever mailer_ is null and the form needs a mail: joining, a forgotten password and a
// challenge.
constexpr char NoMail[] = "Tjänsten kan inte skicka brev just nu.";

// The field of a page's address that names what went well in the form before it.
constexpr char DoneField[] = "klart";
// The codes are those the handlers give seeResult; a code without an entry here shows nothing on
// the page it leads to.
constexpr struct {
    const char* code;
    const char* text;
} DoneTexts[] = {
    {"brev",
     "Tack! Vi har skickat ett brev till adressen du skrev. Öppna länken i brevet för att bekräfta "
     "adressen: först då är du med i tävlingarna. Du kan registrera poäng från spelet redan nu med din "
     "e-postadress och ditt lösenord; de syns på topplistorna när adressen är bekräftad."},
    {"lank",
     "Om adressen hör till en medlem har vi skickat ett brev dit med en länk där du väljer ett nytt "
     "lösenord. Länken gäller i en timme."},
    {"nytt-losenord", "Ditt nya lösenord gäller från och med nu. Logga in med det här."},
    {"losenord", "Ditt nya lösenord gäller från och med nu."},
    {"bekraftad",
     "Tack! Din adress är bekräftad. Nu är du med i tävlingarna, och dina poäng syns på topplistorna."},
    {"utloggad", "Du är utloggad."},
    {"avslutat",
     "Ditt medlemskap är avslutat. Din adress och ditt lösenord är borttagna, och dina poäng syns inte "
     "längre på topplistorna. Välkommen tillbaka!"},
    {"utmanad", "Utmaningen är skickad. Lycka till!"},
};
// How long the log rotation keeps the access log (service/deploy/frosto-service.logrotate, rotate 14
// daily), as the privacy page tells it.
constexpr int AccessLogDays = 14;
// Where the head of a page names the member logged in.
constexpr char MemberMark[] = "<!--medlem-->";
// The cookie a mailed link's token moves into, on the link's own page only.
constexpr char LinkCookie[] = "frosto_lank";
// A name of its own: the login forms call their address field "email".
constexpr char JoinEmailField[] = "joinemail";

// The answers that are no page of their own, each with its page.
constexpr struct {
    // Also the key the page is kept under in statusPages_. The entries for 400, 429, 500 and 503
    // must stay, since the constructor and statusPage fetch them with at(), which throws when one
    // is missing.
    int status;
    const char* title;
    const char* text;
} StatusTexts[] = {
    {400, "Förfrågan kunde inte läsas",
     "Webbläsaren skickade något som tjänsten inte kunde läsa. Ladda om sidan och försök igen."},
    {404, "Sidan finns inte",
     "Det finns ingen sida på den här adressen. Kanske är länken felstavad, eller så har sidan flyttat."},
    {405, "Sidan kan inte visas",
     "Den här adressen tar bara emot ett ifyllt formulär. Börja från sidan där formuläret finns."},
    {413, "Formuläret är för stort",
     "Det du skickade var för stort för att tas emot. Försök igen med mindre."},
    {429, "För många försök",
     "Det har kommit många förfrågningar från din adress på kort tid. Vänta en minut och försök igen."},
    {500, "Något gick fel",
     "Något gick fel hos oss, och sidan kunde inte visas. Försök igen om en stund; händer det igen får du "
     "gärna skriva till oss."},
    {503, "Tjänsten är upptagen", "Tjänsten har mycket att göra just nu. Försök igen om en stund."},
};

ctemplate::TemplateString value(std::string_view text) {
    return ctemplate::TemplateString(text.data(), text.size());
}

// A field of the query with a '+' kept as a '+': the game puts the address there as it
// was typed, and "a+b@example.se" is an address, not "a b@example.se".
std::string queryFieldKeepingPlus(const WebRequest& request, std::string_view name) {
    // Reads the raw query, since a field already decoded no longer tells a '+' from a space.
    std::string found;
    int times = 0;
    std::string_view query = request.query;
    while (!query.empty()) {
        const std::size_t amp = query.find('&');
        const std::string_view pair = query.substr(0, amp);
        // After the last pair the query becomes empty, which ends the loop.
        query = amp == std::string_view::npos ? std::string_view() : query.substr(amp + 1);
        const std::size_t equals = pair.find('=');
        // The name is decoded in the usual way, with '+' as a space; only the value below keeps
        // its plus signs. A pair without '=' is passed over.
        if (equals == std::string_view::npos || percentDecoded(pair.substr(0, equals), true) != name)
            continue;
        found = percentDecoded(pair.substr(equals + 1), false);
        ++times;
    }
    // A field given twice counts as not given, rather than one of the two being picked.
    return times == 1 ? found : "";
}

// A page with an ETag (the boards, to a visitor logged out) is asked after again each time
// and goes as 304 to a browser that has it still; a logged-in member's cookie gets it whole.
WebResponse keptOrWhole(const WebRequest& request, WebResponse response) {
    const auto tag = std::find_if(response.headers.begin(), response.headers.end(),
                                  [](const auto& header) { return header.first == "ETag"; });
    // Only a response with a tag goes on; the others leave untouched.
    if (tag == response.headers.end()) return response;
    // A form's token belongs to one visitor, so a page holding one must neither carry a tag nor be
    // answered with 304.
    if (response.body.find("name=\"formtoken\"") != std::string::npos) {
        response.headers.erase(tag);
        return response;
    }
    const bool kept = namesEtag(request.ifNoneMatch, tag->second);
    // no-cache lets the browser keep the page but has it ask each time. Vary on the cookie keeps
    // the page of a visitor logged out from being used for one logged in.
    response.headers.emplace_back("Cache-Control", "no-cache");
    response.headers.emplace_back("Vary", "Cookie");
    // The tag and the other headers stay on the 304; only the body goes.
    if (kept) {
        response.status = 304;
        response.body.clear();
    }
    return response;
}

}  // namespace

// Turns the UTF-8 of a web form into the single bytes the game sends, so that one hash serves
// both. Nothing comes back for an empty or too long password, for broken UTF-8, or for a character
// outside the two ranges.
std::optional<std::string> gamePassword(const std::string& utf8) {
    // Latin-1 and Windows-1252 agree on every character from U+0020 to U+007E and
    // U+00A0 to U+00FF, which holds the Swedish letters; the rest the game may not type alike.
    std::string bytes;
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        const auto c = static_cast<unsigned char>(utf8[i]);
        if (c >= 0x20 && c < 0x7f) {
            bytes.push_back(static_cast<char>(c));
        } else if ((c == 0xc2 || c == 0xc3) && i + 1 < utf8.size()) {
            const auto next = static_cast<unsigned char>(utf8[++i]);
            // Joins the five low bits of the first byte with the six of the second: "å" is c3 a5,
            // so 3 * 64 + 37 = 229, which is e5 in Latin-1.
            const unsigned value = ((c & 0x1fu) << 6) | (next & 0x3fu);
            // The second byte must begin with the bits 10. Values from 80 to 9f are where the two
            // character sets part, so they are refused.
            if ((next & 0xc0) != 0x80 || value < 0xa0) return std::nullopt;
            bytes.push_back(static_cast<char>(value));
        } else {
            return std::nullopt;
        }
    }
    // The length is counted after the conversion, so "å" is one and not two.
    if (bytes.empty() || bytes.size() > MaxPasswordLength) return std::nullopt;
    return bytes;
}

// The stricter rule, for a password being chosen; logIn uses gamePassword alone, so a password set
// under other rules can still be typed. problem is written only when nothing is returned.
std::optional<std::string> newPassword(const std::string& utf8, std::string& problem) {
    auto bytes = gamePassword(utf8);
    if (!bytes || bytes->size() < MinNewPasswordLength) {
        problem = PasswordRule;
        return std::nullopt;
    }
    // Compares the converted bytes, the same ones that will be hashed.
    if (isCommonPassword(*bytes)) {
        problem = CommonPasswordRule;
        return std::nullopt;
    }
    return bytes;
}

// nobodysHash_ is made here once, so that logIn has a real hash to check against when the address
// is no member's.
WebPages::WebPages(Storage& storage, const PasswordHasher& hasher, const ServiceSettings& settings,
                   const Competition& competition, Mailer* mailer)
    : storage_(storage),
      hasher_(hasher),
      settings_(settings),
      competition_(competition),
      mailer_(mailer),
      guard_(storage.lastingValue("form_key", FormGuard::newKey()), settings.behindTls),
      session_(settings.behindTls),
      templates_(settings.organiser, settings.contact()),
      publicUrl_(settings.publicUrl),
      nobodysHash_(hasher.hash("nobody's password")),
      logins_(storage, mailer) {
    // The error pages are rendered once, at the start, and handed out ready-made afterwards.
    // message renders through templates_, so that member must be ready by now. The copies for 431
    // and 505 below need the page for 400 to exist.
    for (const auto& status : StatusTexts)
        statusPages_.emplace(status.status, message(status.title, status.text, false, status.status));
    // A request whose head was too long, or of an HTTP version the service does not speak, could not be read either.
    for (const int unreadable : {431, 505})
        statusPages_.emplace(unreadable, statusPages_.at(400)).first->second.status = unreadable;
    // The same minute that the page's text asks the visitor to wait.
    statusPages_.at(429).headers.emplace_back("Retry-After", "60");
    statusPages_.at(503).headers.emplace_back("Retry-After", "10");
}

// A status without a page of its own gets the page for 500, and its status 500 too. The reference
// is to the kept page, so a caller that adds headers takes a copy first, as pageOf does for 405.
const WebResponse& WebPages::statusPage(int status) const {
    const auto found = statusPages_.find(status);
    return found != statusPages_.end() ? found->second : statusPages_.at(500);
}

// The one password check behind the member's login, the end of a membership and a challenge. It
// makes no session: a caller that wants one asks session_ for it. held is true only when the
// attempt was held back, and member is then empty.
WebPages::LoggedIn WebPages::logIn(const std::string& email, const std::string& password,
                                   const WebRequest& request, std::int64_t now) {
    const std::string key = emailKey(email);
    const bool plain = isPlainEmail(email);
    auto member = plain ? storage_.findMember(key) : std::nullopt;
    const auto typed = gamePassword(password);
    // A password is checked as long whether or not the address is a member's, and
    // guessing holds back anyone's address alike, so the answer does not tell. (What is
    // no address is no one's, and is not counted.)
    const auto check = [&] {
        // Run before the other conditions are looked at: written straight into the && below, the
        // slow check would be skipped for an unknown address, and the time taken would tell.
        const bool fits = hasher_.verify(typed.value_or(""), member ? member->passwordHash : nobodysHash_);
        return member && typed && fits;
    };
    if (!plain) {
        // The result is not used; the call is there for the time it takes.
        check();
        return {};
    }
    // Given as a function, so that logins_ settles whether the password is checked at all.
    const LoginOutcome outcome = logins_.attempt(key, member, request.client, now, check);
    if (outcome != LoginOutcome::Fits) return {std::nullopt, outcome == LoginOutcome::Held};
    return {member, false};
}

// The port may be known only once the server listens. With no public address in the settings, the
// links in mails have nothing in front of their path until this has run, so it must come before
// the first mail.
void WebPages::listeningOn(const std::string& host, int port) {
    if (settings_.publicUrl.empty()) publicUrl_ = "http://" + host + ":" + std::to_string(port);
}

WebResponse WebPages::answer(const WebRequest& request, std::int64_t now) {
    WebResponse response = pageOf(request, now);
    // Files, redirects with plain text and answers to posts go out as the handler made them.
    if (request.method != "GET" || !response.contentType.starts_with("text/html")) return response;
    // Every page's head tells a member logged in who that is, with a way out; the boards
    // as kept are the same for all, so the head is put in as each page goes out.
    const std::size_t mark = response.body.find(MemberMark);
    // A page without the mark has no head to fill, so storage is not asked for a session.
    const auto member = mark == std::string::npos ? std::nullopt : session_.member(request, storage_, now);
    if (!member) return keptOrWhole(request, std::move(response));
    // With the head the page is the member's own and carries a form's token: never kept by a tag.
    std::erase_if(response.headers, [](const auto& header) { return header.first == "ETag"; });
    Page head("", "logged_in.tpl");
    head.values().SetValue("EMAIL", member->email);
    // The token's cookie must go on the response that is sent, not on head.response: renderPart
    // gives back only text, and what is set on head's own response is lost.
    head.values().SetValue("FORM_TOKEN", guard_.formToken(request, response));
    // The size of the array counts its closing zero, so one is taken off to replace just the
    // mark's characters.
    response.body.replace(mark, std::size(MemberMark) - 1, templates_.renderPart(head));
    response.headers.emplace_back("Cache-Control", "no-store");
    return response;
}

// Finds who answers, in this order: a refused form, a route with the right method, a path that has
// other methods, a path that lacks its last slash, and last the page for 404.
WebResponse WebPages::pageOf(const WebRequest& request, std::int64_t now) {
    // Done here for all posts, before any handler runs, so a handler may count on the form being
    // the visitor's own. A post to an unknown path meets the same check.
    if (request.method == "POST" && !guard_.accepts(request)) {
        return message("Formuläret kan inte tas emot",
                       "Formuläret har gått ut eller skickades från en annan webbplats. Ladda om sidan och "
                       "försök igen.",
                       false, 403);
    }
    std::string allowed;
    for (const Route& route : routes()) {
        // Routes without a page function, such as the game's files and the metrics, are not
        // answered here.
        if (!route.page || !route.matches(request.path)) continue;
        if (request.method == route.method) return (this->*route.page)(request, now);
        // Reached when the path fits but the method does not. The loop goes on, since the same
        // path may stand again with another method; a path with both gathers "GET, POST".
        allowed += std::string(allowed.empty() ? "" : ", ") + route.method;
    }
    if (!allowed.empty()) {
        WebResponse refused = statusPage(405);
        refused.headers.emplace_back("Allow", allowed == "GET" ? "GET, HEAD" : allowed);
        return refused;
    }
    if (auto moved = withTrailingSlash(request)) return *moved;
    return statusPage(404);
}

// Sends "/regler?x=1" on to "/regler/?x=1", and gives nothing when there is no such page. Only for
// GET: a browser may turn a post into a GET when it follows a 301, and the form would be lost.
std::optional<WebResponse> WebPages::withTrailingSlash(const WebRequest& request) const {
    if (request.method != "GET" || request.path.empty() || request.path.back() == '/') return std::nullopt;
    // Only to a page's own address: a path the visitor made up is never sent on.
    const std::string path = request.path + "/";
    const Route* route = routeOf(path);
    // Routes that take whole subtrees are left out, as are those answered outside the pages.
    if (!route || route->reach != Reach::Exactly || !route->page) return std::nullopt;
    WebResponse moved;
    moved.status = 301;
    moved.contentType = "text/plain; charset=utf-8";
    moved.headers.emplace_back("Location", request.query.empty() ? path : path + "?" + request.query);
    return moved;
}

// Serves one embedded file by either of its names; builtInFileNamed sets hashed to tell which one
// was asked for.
WebResponse WebPages::file(std::string_view name, std::string_view ifNoneMatch) const {
    bool hashed = false;
    const BuiltInFile* found = builtInFileNamed(name, hashed);
    if (!found) return statusPage(404);
    WebResponse response;
    // The type is read from the plain name's ending, whichever name was asked for. What is neither
    // a style sheet nor an icon goes as PNG, so a new kind of file needs its own ending here.
    const std::string_view plainName = found->file->name;
    response.contentType = plainName.ends_with(".css")   ? "text/css; charset=utf-8"
                           : plainName.ends_with(".ico") ? "image/vnd.microsoft.icon"
                                                         : "image/png";
    // Under its hashed name a file never changes; under its plain one it is asked after again.
    response.headers.emplace_back("Cache-Control",
                                  hashed ? "public, max-age=31536000, immutable" : "public, max-age=86400");
    response.headers.emplace_back("ETag", found->etag);
    // The header may list several tags, so this one is looked for anywhere in it. The 304 keeps
    // the headers above and leaves the body empty.
    if (ifNoneMatch.find(found->etag) != std::string_view::npos) {
        response.status = 304;
        return response;
    }
    response.body = found->file->bytes;
    return response;
}

// A page of plain text with one link onwards. It uses alert and not problem when something went
// wrong, so the status stays the one the caller gave and the title gets no prefix.
WebResponse WebPages::message(std::string_view title, std::string_view text, bool done, int status,
                              NextStep next) const {
    Page page(title, "message.tpl", status);
    if (done) {
        page.done(text);
    } else {
        page.alert(text);
    }
    auto& step = *page.values().AddSectionDictionary("NEXT");
    step.SetValue("NEXT_PATH", value(next.path));
    step.SetValue("NEXT_TEXT", value(next.text));
    return templates_.render(page);
}

// Takes nothing from the request, since the same page is kept and handed to all visitors; answer
// puts in the member's head afterwards.
WebResponse WebPages::leaderboards(const WebRequest&, std::int64_t now) {
    // Read before the page is made: should a score arrive meanwhile, the page is kept under the
    // older version, and the next request asks for a new one.
    const std::int64_t version = storage_.boardsVersion();
    // The boards change at midnight even when no score has come in, so the day is part of what the
    // page is kept by.
    const std::int64_t day = now / SecondsPerDay;
    return boards_.page(version, day, [&] {
        WebResponse response;
        // Runs only when boards_ asks for a page to be made.
        response.body = leaderboardPage(templates_, storage_, competition_, settings_.unverifiedScores, now);
        response.headers.emplace_back("ETag", boardsEtag(version, day, response.body));
        return response;
    });
}

WebResponse WebPages::favicon(const WebRequest& request, std::int64_t) {
    return file("favicon.ico", request.ifNoneMatch);
}

WebResponse WebPages::builtInFile(const WebRequest& request, std::int64_t) {
    // The array's size less its zero is the length of "/filer/", 7, so "/filer/a.png" gives
    // "a.png". The routes let no shorter path through to here.
    return file(std::string_view(request.path).substr(std::size(FilesPath) - 1), request.ifNoneMatch);
}

// A recorded score's replay, as the file the game plays with --replay.
WebResponse WebPages::replayFile(const WebRequest& request, std::int64_t) {
    const std::string_view id = std::string_view(request.path).substr(std::strlen(ReplayPath));
    const auto number = wholeNumber<std::int64_t>(id);
    // Storage is asked only for a whole number above zero; "/repris/abc" and "/repris/0" give no
    // replay.
    const auto replay = number && *number > 0 ? storage_.scoreReplay(*number) : std::nullopt;
    std::vector<std::uint8_t> file;
    // A bad number, a score without a replay and stored text that does not decode all get the same
    // 404. Past this point number holds a value, so the file name below may use it.
    if (!replay || !decodeFormBytes(*replay, MaxReplayFieldLength, file))
        return message("Reprisen finns inte", "Det finns ingen repris med det numret.", false, 404);
    WebResponse response;
    response.contentType = "application/octet-stream";
    response.body.assign(file.begin(), file.end());
    // The name is built from the parsed number and not from the path, so nothing the visitor typed
    // goes into the header.
    response.headers.emplace_back("Content-Disposition",
                                  "attachment; filename=\"frosto-" + std::to_string(*number) + ".frrp\"");
    return response;
}

// Ends a post that went well. After a 303 the browser fetches the address with GET, so loading the
// page again does not send the form a second time. With the code "losenord" the member's page gets
// "?klart=losenord"; an empty code adds no query.
WebResponse WebPages::seeResult(std::string_view path, std::string_view done) {
    WebResponse moved;
    moved.status = 303;
    moved.contentType = "text/plain; charset=utf-8";
    moved.headers.emplace_back(
        "Location",
        done.empty() ? std::string(path) : std::string(path) + "?" + DoneField + "=" + std::string(done));
    return moved;
}

// Only the texts in the table can be shown: a code made up in the address matches none of them and
// puts nothing on the page.
void WebPages::showDone(const WebRequest& request, Page& page) {
    const std::string code = request.field(DoneField);
    for (const auto& done : DoneTexts) {
        if (code == done.code) page.done(done.text);
    }
}

WebResponse WebPages::membershipForm(const WebRequest& request, std::int64_t) {
    return showMembershipForm(request, "", nullptr);
}

// Shows the form new as well as after a mistake. The two addresses come back filled in, while the
// passwords must be typed again. A notice without a field, such as NoMail, passes null for
// wrongField.
WebResponse WebPages::showMembershipForm(const WebRequest& request, const std::string& notice,
                                         const char* wrongField) {
    Page page("Bli medlem", "membership.tpl");
    if (!notice.empty()) page.problem(notice, wrongField ? wrongField : "");
    showDone(request, page);
    page.values().SetValue("FORM_TOKEN", guard_.formToken(request, page.response));
    page.values().SetValue("EMAIL", request.field(JoinEmailField));
    page.values().SetValue("RECRUITER", request.field("tipsare"));
    page.values().SetValue("PASSWORD_RULE", PasswordRule);
    return templates_.render(page);
}

// Checks the fields in the order address, password, repeated password and recruiter, and tells
// only the first mistake. Nothing is stored or mailed until all of them have passed.
WebResponse WebPages::join(const WebRequest& request, std::int64_t now) {
    const std::string email = request.field(JoinEmailField);
    const std::string recruiter = request.field("tipsare");
    std::string passwordProblem;
    const auto password = newPassword(request.field(NewPasswordField), passwordProblem);
    if (!isPlainEmail(email))
        return showMembershipForm(request, "Skriv en e-postadress som namn@exempel.se, högst 64 tecken.",
                                  "EMAIL_WRONG");
    if (!password) return showMembershipForm(request, passwordProblem, "PASSWORD_WRONG");
    // Compares what was typed, before the conversion to the game's bytes.
    if (request.field(NewPasswordField) != request.field(NewPasswordAgainField))
        return showMembershipForm(request, "De två lösenorden är inte lika.", "PASSWORD2_WRONG");
    if (!recruiter.empty() && !isPlainEmail(recruiter))
        return showMembershipForm(
            request, "Skriv tipsarens e-postadress som namn@exempel.se, eller lämna fältet tomt.",
            "RECRUITER_WRONG");
    // Compares mailboxKey and not emailKey, the key that members are looked up by.
    if (!recruiter.empty() && mailboxKey(recruiter) == mailboxKey(email))
        return showMembershipForm(request, "Du kan inte vara din egen tipsare.", "RECRUITER_WRONG");
    if (!mailer_) return showMembershipForm(request, NoMail, nullptr);
    // The answer is the same whoever is a member: a recruiter who is none is left out, and
    // a member's address gets a mail of its own. Either way one hash is made and one mail sent.
    const auto recruiterMember = recruiter.empty() ? std::nullopt : storage_.findMember(emailKey(recruiter));
    const std::string passwordHash = hasher_.hash(*password);
    // A membership never confirmed is not kept for ever; swept as others join.
    storage_.endUnconfirmedMembers(now - std::int64_t{settings_.unconfirmedDays} * SecondsPerDay);
    // Gives no id when the address is already a member's; the branches below then find out which
    // kind of member it is. The sweep comes before this, so an address whose time to confirm has
    // run out can join as new.
    auto id =
        storage_.addMember(email, emailKey(email), passwordHash,
                           recruiterMember ? std::optional(recruiterMember->id) : std::nullopt, now, false);
    if (id) {
        // A new member's password is already stored by addMember, so the confirmation carries
        // none.
        sendConfirmation(*id, email, "", request.client, now);
    } else if (const auto existing = storage_.findMember(emailKey(email)); existing && !existing->confirmed) {
        // Whoever joined with the address and never confirmed it may have lost the mail, or
        // the password: a new link goes, and the password typed now holds once it is followed.
        sendConfirmation(existing->id, email, passwordHash, request.client, now);
    } else if (existing) {
        mailJoinedAgain(*existing, request.client);
    }
    // Reached from all the branches above with the same code, which is what keeps the answer
    // alike.
    return seeResult(MembershipPath, "brev");
}

// The caller has made sure that mailer_ is not null. An empty passwordHash means that confirming
// leaves the password as it is.
void WebPages::sendConfirmation(std::int64_t memberId, const std::string& email,
                                const std::string& passwordHash, const std::string& client,
                                std::int64_t now) {
    const std::string token = randomHex(32);
    // Stored before the mail goes, so the link works as soon as it arrives. Only the hash is kept:
    // the token itself is in the mail alone and cannot be read back from the database.
    storage_.addConfirmation(memberId, tokenHash(token), now + ConfirmationSeconds, passwordHash);
    mailer_->send(email, "Bekräfta din e-postadress till Frosto",
                  "Hej!\r\n\r\nVälkommen som medlem i Frosto. Bekräfta att adressen är din på den här sidan "
                  "inom en vecka:\r\n\r\n" +
                      publicUrl_ + ConfirmationPath + "?token=" + token +
                      "\r\n\r\nHar du inte blivit medlem kan du strunta i det här brevet: utan bekräftelse "
                      "räknas adressen inte.\r\n",
                  client);
}

// Carries no token and changes nothing: it only points to the login and to the page for a
// forgotten password.
void WebPages::mailJoinedAgain(const Member& member, const std::string& client) {
    mailer_->send(member.email, "Du är redan medlem i Frosto",
                  "Hej!\r\n\r\nNågon, kanske du, försökte just bli medlem i Frosto med den här adressen. "
                  "Du är redan medlem, så ingenting har ändrats.\r\n\r\nVar det du? Logga in på " +
                      publicUrl_ + MemberPath +
                      " med ditt lösenord. Har du glömt det väljer du ett nytt på " + publicUrl_ +
                      ForgottenPasswordPath + ".\r\n\r\nVar det inte du kan du strunta i det här brevet.\r\n",
                  client);
}

// Path keeps the cookie to one page, so a confirmation and a password link can be open at once
// under the same name. An empty token takes the cookie back with Max-Age=0, which works only with
// the path it was set with. Lax, unlike Strict, lets the cookie follow when the visitor comes by a
// link in a web mail. How long the link itself holds is settled by storage, not by the cookie's
// age.
std::string WebPages::linkCookie(const char* path, std::string_view token) const {
    return std::string(LinkCookie) + "=" + std::string(token) + "; Path=" + path +
           (token.empty() ? "; Max-Age=0" : "; Max-Age=" + std::to_string(ConfirmationSeconds)) +
           "; HttpOnly; SameSite=Lax" + (settings_.behindTls ? "; Secure" : "");
}

// Redirects to the same page without the query, so the token does not stay in the address bar or
// go on to other sites as the referring page.
WebResponse WebPages::tokenIntoCookie(const WebRequest& request, const char* path) const {
    WebResponse moved;
    moved.status = 303;
    moved.contentType = "text/plain; charset=utf-8";
    // Only a token's own characters reach the cookie; anything else is kept as a token no link has.
    std::string token = request.field("token");
    if (token.empty() || token.size() > 64 ||
        token.find_first_not_of("0123456789abcdef") != std::string::npos)
        token = "0";
    moved.headers.emplace_back("Set-Cookie", linkCookie(path, token));
    moved.headers.emplace_back("Location", path);
    moved.headers.emplace_back("Cache-Control", "no-store");
    return moved;
}

// Empty when the browser sent no such cookie, which the pages read as a visit without a link.
std::string WebPages::linkToken(const WebRequest& request) const {
    const auto found = request.cookies.find(LinkCookie);
    return found == request.cookies.end() ? "" : found->second;
}

// Wraps deadLinkPage so that the header goes on whichever page is chosen there.
WebResponse WebPages::deadLink(std::string_view title, LinkState state, bool resetLink) const {
    WebResponse page = deadLinkPage(title, state, resetLink);
    // What a link's page says holds for that link alone: the next link's page is asked for afresh.
    page.headers.emplace_back("Cache-Control", "no-store");
    return page;
}

// A link that once held answers 410, one that was never known 404. resetLink chooses between the
// words for a new password and those for a confirmation, and where the visitor can ask again.
WebResponse WebPages::deadLinkPage(std::string_view title, LinkState state, bool resetLink) const {
    const NextStep askAgain = resetLink ? NextStep{ForgottenPasswordPath, "Be om en ny länk"}
                                        : NextStep{MembershipPath, "Bli medlem igen för en ny länk"};
    switch (state) {
        case LinkState::Used:
            return resetLink
                       ? message(title,
                                 "Den här länken är redan använd: lösenordet är redan bytt med den. Logga "
                                 "in med ditt nya lösenord, eller be om en ny länk om du har glömt det.",
                                 false, 410, {MemberPath, "Logga in"})
                       : message(title, "Den här länken är redan använd.", false, 410, askAgain);
        case LinkState::Expired:
            return message(title,
                           resetLink
                               ? "Länken har gått ut: den gäller i en timme. Be om en ny, så skickar vi "
                                 "den till samma adress."
                               : "Länken har gått ut: den gäller i en vecka. Bli medlem igen med samma "
                                 "adress, så skickar vi en ny länk.",
                           false, 410, askAgain);
        case LinkState::Superseded:
            return message(
                title,
                "Det finns en nyare länk än den här, och bara den senaste gäller. Använd länken i det "
                "senaste brevet vi skickade.",
                false, 410, askAgain);
        // Takes Unknown, and also a Good confirmation whose member is no longer found, which
        // confirmationForm sends here.
        default:
            return message(
                title,
                "Länken är ofullständig eller känns inte igen. Kopiera hela länken från brevet, eller "
                "be om en ny.",
                false, 404, askAgain);
    }
}

// Opening the link confirms nothing, it only shows a button: a mail program that fetches links
// ahead of the reader does not use the link up. The first visit brings the token in the address,
// the second in the cookie.
WebResponse WebPages::confirmationForm(const WebRequest& request, std::int64_t now) {
    if (request.fields.count("token")) return tokenIntoCookie(request, ConfirmationPath);
    constexpr char Title[] = "Bekräfta din e-postadress";
    const std::string token = linkToken(request);
    if (token.empty()) {
        return message(
            Title, "Här bekräftar du din e-postadress med länken i brevet vi skickade när du blev medlem.",
            true, 200, {MembershipPath, "Bli medlem"});
    }
    const MailedLink link = storage_.confirmationLink(tokenHash(token), now);
    // memberId means something only when the link was recognised.
    const auto member = link.state == LinkState::Unknown ? std::nullopt : storage_.memberById(link.memberId);
    // Asked before the link's state, so whoever follows a used link after confirming is welcomed
    // and not told that the link is dead.
    if (member && member->confirmed) {
        return message(Title, "Din adress är redan bekräftad, så du är redan med i tävlingarna. Välkommen!",
                       true, 200, {MemberPath, "Till Mitt medlemskap"});
    }
    if (link.state != LinkState::Good || !member) return deadLink(Title, link.state, false);
    Page page(Title, "confirmation.tpl");
    page.values().SetValue("FORM_TOKEN", guard_.formToken(request, page.response));
    page.values().SetValue("EMAIL", member->email);
    page.response.headers.emplace_back("Cache-Control", "no-store");
    return templates_.render(page);
}

// Storage checks the link and uses it in one call. When that fails, confirmationForm looks the
// link up again to tell why.
WebResponse WebPages::confirm(const WebRequest& request, std::int64_t now) {
    const std::string hash = tokenHash(linkToken(request));
    if (!storage_.useConfirmation(hash, now)) return confirmationForm(request, now);
    WebResponse done = seeResult(MemberPath, "bekraftad");
    // Cleared with the same path it was set with. No session is made, so the redirect leads to the
    // login form unless the visitor was logged in already.
    done.headers.emplace_back("Set-Cookie", linkCookie(ConfirmationPath, ""));
    return done;
}

WebResponse WebPages::forgottenPasswordForm(const WebRequest& request, std::int64_t) {
    Page page("Glömt lösenordet", "forgotten_password.tpl");
    showDone(request, page);
    page.values().SetValue("FORM_TOKEN", guard_.formToken(request, page.response));
    // Read from the raw query, so that an address with a '+' that the game sends along is shown as
    // it was typed.
    page.values().SetValue("EMAIL", queryFieldKeepingPlus(request, ForgottenPasswordField));
    return templates_.render(page);
}

// The search for the member and the mail are left to the queue resets_, so neither the answer nor
// the time it takes depends on the address. Text that is no address skips the queue and gets the
// same answer.
WebResponse WebPages::sendPasswordReset(const WebRequest& request, std::int64_t now) {
    if (!mailer_) return message("Glömt lösenordet", NoMail, false, 503);
    const std::string email = request.field(ForgottenPasswordField);
    // Whether the queue has room says nothing of the address: it holds members' and others' alike.
    // Full, a member's reset would be lost if the page said it was sent, so it says to come back.
    if (isPlainEmail(email) && !resets_.trySubmit([this, email, client = request.client, now] {
            // Runs after the request is gone, so the address and the client are copies. It uses
            // this, so the queue must have finished before the pages are destroyed.
            mailPasswordReset(email, client, now);
        })) {
        WebResponse busy =
            message("Glömt lösenordet", "Tjänsten har många förfrågningar just nu. Försök igen om en stund.",
                    false, 503);
        busy.headers.emplace_back("Retry-After", "10");
        return busy;
    }
    // The same answer either way: the page tells no one who is a member.
    return seeResult(ForgottenPasswordPath, "lank");
}

void WebPages::mailPasswordReset(const std::string& email, const std::string& client, std::int64_t now) {
    // This runs on the queue, with no request left to answer, so a failure is caught here and
    // written to the log.
    try {
        const auto member = storage_.findMember(emailKey(email));
        if (!member) return;
        const std::string token = randomHex(32);
        // As for a confirmation, only the hash is stored, and before the mail goes. The mail goes
        // to the address in storage, not to the one typed.
        storage_.addPasswordReset(member->id, tokenHash(token), now + PasswordResetSeconds);
        // Past the caps no mail goes; the page was the same, so that it told no one who is a member.
        mailer_->send(
            member->email, "Nytt lösenord till Frosto",
            "Hej!\r\n\r\nNågon, förhoppningsvis du, har bett om ett nytt lösenord till Frosto. Välj "
            "ett nytt lösenord på den här sidan inom en timme:\r\n\r\n" +
                publicUrl_ + NewPasswordPath + "?token=" + token +
                "\r\n\r\nHar du inte bett om det kan du strunta i det här brevet.\r\n",
            client);
    } catch (const std::exception& problem) {
        std::fprintf(stderr, "frosto_service: a new password's link could not be made: %s\n", problem.what());
    }
}

// Works as confirmationForm does: the token moves into the cookie, and showing the form does not
// use the link up.
WebResponse WebPages::newPasswordForm(const WebRequest& request, std::int64_t now) {
    if (request.fields.count("token")) return tokenIntoCookie(request, NewPasswordPath);
    const std::string token = linkToken(request);
    if (token.empty()) {
        return message(
            "Nytt lösenord",
            "Här väljer du ett nytt lösenord med länken i brevet vi skickar när du har glömt ditt. "
            "Har du inget brev? Be om en länk, så kommer den inom en minut.",
            true, 200, {ForgottenPasswordPath, "Be om en länk"});
    }
    const MailedLink link = storage_.passwordResetLink(tokenHash(token), now);
    if (link.state != LinkState::Good) return deadLink("Nytt lösenord", link.state, true);
    return showNewPasswordForm(request, "", nullptr);
}

WebResponse WebPages::showNewPasswordForm(const WebRequest& request, const std::string& notice,
                                          const char* wrongField) {
    Page page("Nytt lösenord", "new_password.tpl");
    if (!notice.empty()) page.problem(notice, wrongField ? wrongField : "");
    page.values().SetValue("FORM_TOKEN", guard_.formToken(request, page.response));
    page.values().SetValue("PASSWORD_RULE", PasswordRule);
    page.response.headers.emplace_back("Cache-Control", "no-store");
    return templates_.render(page);
}

// The passwords are checked before the link is used, so a typing mistake does not cost the visitor
// the link, which works only once.
WebResponse WebPages::setNewPassword(const WebRequest& request, std::int64_t now) {
    std::string passwordProblem;
    const auto password = newPassword(request.field(NewPasswordField), passwordProblem);
    if (!password) return showNewPasswordForm(request, passwordProblem, "PASSWORD_WRONG");
    if (request.field(NewPasswordField) != request.field(NewPasswordAgainField))
        return showNewPasswordForm(request, "De två lösenorden är inte lika.", "PASSWORD2_WRONG");
    // Gives the member's id when the link held. Otherwise newPasswordForm looks the link up again
    // and tells whether it is used, expired or unknown.
    const auto member = storage_.usePasswordReset(tokenHash(linkToken(request)), now);
    if (!member) return newPasswordForm(request, now);
    storage_.setPasswordHash(*member, hasher_.hash(*password));
    // Whoever was logged in with the old password is no longer.
    storage_.endSessions(*member);
    WebResponse done = seeResult(MemberPath, "nytt-losenord");
    // Makes no session: the visitor logs in with the new password on the page this leads to.
    done.headers.emplace_back("Set-Cookie", linkCookie(NewPasswordPath, ""));
    return done;
}

WebResponse WebPages::version(const WebRequest& request, std::int64_t) {
    // The field must hold this game's own number; a missing field is answered as an unknown game.
    if (request.field(VersionField) != std::to_string(GameId))
        return message("Okänt spel", "Vi känner inte till det spelet.", false, 404);
    Page page("Ny version av Frosto", "version.tpl");
    if (settings_.downloadUrl.empty()) {
        page.values().ShowSection("NO_DOWNLOAD");
    } else {
        page.values().SetValueAndShowSection("URL", settings_.downloadUrl, "DOWNLOAD");
    }
    return templates_.render(page);
}

WebResponse WebPages::challengeForm(const WebRequest& request, std::int64_t now) {
    return showChallengeForm(request, session_.member(request, storage_, now), "", nullptr);
}

// member is set only for a visitor with a session, who sees the address; anyone else gets fields
// to log in with. A null wrongField marks nothing.
WebResponse WebPages::showChallengeForm(const WebRequest& request, const std::optional<Member>& member,
                                        const std::string& notice, const char* wrongField) {
    // Must hold as many texts as MaxChallengedFriends: with a higher number the rest would be null
    // pointers, with a lower one this would not compile.
    static constexpr const char* Labels[MaxChallengedFriends] = {"Första vännens e-postadress",
                                                                 "Andra vännens e-postadress (frivilligt)",
                                                                 "Tredje vännens e-postadress (frivilligt)"};
    Page page("Utmana dina vänner", "challenge.tpl");
    // No section is named here, since the marks for wrong fields lie inside LOG_IN and FRIEND and
    // are shown further down.
    if (!notice.empty()) page.problem(notice);
    showDone(request, page);
    auto& values = page.values();
    values.SetValue("FORM_TOKEN", guard_.formToken(request, page.response));
    if (member) {
        values.SetValueAndShowSection("MEMBER_EMAIL", member->email, "LOGGED_IN");
    } else {
        auto& logIn = *values.AddSectionDictionary("LOG_IN");
        logIn.SetValue("EMAIL", request.field("email"));
        if (wrongField && std::string_view(wrongField) == "LOGIN_WRONG") logIn.ShowSection("LOGIN_WRONG");
    }
    for (std::size_t i = 0; i < MaxChallengedFriends; ++i) {
        auto& friendField = *values.AddSectionDictionary("FRIEND");
        // Gives "van1", "van2" and so on, the names sendChallenge reads them by.
        friendField.SetValue("NAME", "van" + std::to_string(i + 1));
        friendField.SetValue("LABEL", Labels[i]);
        if (i == 0) friendField.ShowSection("REQUIRED");
        if (wrongField && std::string_view(wrongField) == "FRIENDS_WRONG")
            friendField.ShowSection("FRIENDS_WRONG");
    }
    return templates_.render(page);
}

// Looks in turn at the mailer, the login and the friends' addresses, and sends nothing before all
// three are in order. A login typed here serves this one challenge and sets no cookie.
WebResponse WebPages::sendChallenge(const WebRequest& request, std::int64_t now) {
    std::vector<std::string> friends;
    bool friendsPlain = true;
    for (std::size_t i = 1; i <= MaxChallengedFriends; ++i) {
        const std::string address = request.field("van" + std::to_string(i));
        // Empty fields are left out, so the addresses may stand in any of the fields.
        if (address.empty()) continue;
        friendsPlain = friendsPlain && isPlainEmail(address);
        friends.push_back(address);
    }
    // A member logged in has said who it is; anyone else says it here.
    auto member = session_.member(request, storage_, now);
    // Kept apart, since member is also filled by a password typed in the form.
    const bool loggedIn = member.has_value();
    bool held = false;
    if (!loggedIn) {
        auto login = logIn(request.field("email"), request.field("password"), request, now);
        member = login.member;
        held = login.held;
    }
    // After a mistake, someone who typed a password gets the login fields again, because no
    // session remembers them.
    const std::optional<Member> shown = loggedIn ? member : std::nullopt;
    if (!mailer_) return showChallengeForm(request, shown, NoMail, nullptr);
    if (held) return showChallengeForm(request, shown, HeldBackLogin, "LOGIN_WRONG");
    if (!member) {
        return showChallengeForm(
            request, shown, "E-postadressen och lösenordet hör inte ihop med någon medlem.", "LOGIN_WRONG");
    }
    if (friends.empty() || !friendsPlain) {
        return showChallengeForm(request, shown,
                                 "Skriv en till tre e-postadresser till vänner som namn@exempel.se.",
                                 "FRIENDS_WRONG");
    }
    bool allQueued = true;
    for (const auto& address : friends) {
        // send stands to the left of &&, so the remaining friends are tried even after one mail
        // was refused; the other way round the first refusal would stop the rest.
        allQueued =
            mailer_->send(
                address, "Du är utmanad i Frosto!",
                member->email +
                    " utmanar dig i Frosto, pingvinspelet med tävlingar varje dag och varje vecka.\r\n\r\n"
                    "Bli medlem gratis på " +
                    publicUrl_ + MembershipPath + " och skriv " + member->email + " som tipsare.\r\n",
                request.client) &&
            allQueued;
    }
    // Some of the mails may have gone out already; sending the form again mails those friends once
    // more.
    if (!allQueued) {
        return showChallengeForm(
            request, shown,
            "Det har gått många brev på kort tid, och alla utmaningar kunde inte skickas. "
            "Försök igen om en timme.",
            nullptr);
    }
    return seeResult(ChallengePath, "utmanad");
}

WebResponse WebPages::libraryHelp(const WebRequest&, std::int64_t) {
    Page page("Spelet hittar inte sitt HTTP-bibliotek", "library_help.tpl");
    return templates_.render(page);
}

// The layout's ORGANISER and CONTACT are not seen in an included body, so pages that name them in
// their text set them here. Without a postal address the ADDRESS section stays hidden.
void WebPages::organiserDetails(ctemplate::TemplateDictionary& values) const {
    values.SetValue("ORGANISER", settings_.organiser);
    values.SetValue("CONTACT", settings_.contact());
    if (!settings_.organiserAddress.empty())
        values.SetValueAndShowSection("ORGANISER_ADDRESS", settings_.organiserAddress, "ADDRESS");
}

WebResponse WebPages::rules(const WebRequest&, std::int64_t) {
    Page page("Tävlingsregler och priser", "rules.tpl");
    auto& values = page.values();
    organiserDetails(values);
    values.SetValue("FIRST_DAY", dayText(competition_.startDay()));
    // The first day counts as one of the days, hence the - 1: a start on day 100 with 7 days ends
    // on day 106.
    values.SetValue("LAST_DAILY_DAY", dayText(competition_.startDay() + DailyCompetitionDays - 1));
    values.SetValue("LAST_DAY", dayText(competition_.startDay() + CompetitionDays - 1));
    // A prize not yet set is shown as a promise to tell it here before the period starts.
    const auto prize = [](const std::string& text) {
        return text.empty() ? "meddelas här före periodens start" : text;
    };
    values.SetValue("DAILY_PRIZE", prize(settings_.dailyPrize));
    values.SetValue("WEEKLY_PRIZE", prize(settings_.weeklyPrize));
    values.SetValue("BONUS_PRIZE", prize(settings_.bonusPrize));
    return templates_.render(page);
}

WebResponse WebPages::privacy(const WebRequest&, std::int64_t) {
    Page page("Så hanterar vi dina uppgifter", "privacy.tpl");
    organiserDetails(page.values());
    // The same setting that join sweeps unconfirmed members by, so the page tells what the service
    // does.
    page.values().SetIntValue("UNCONFIRMED_DAYS", settings_.unconfirmedDays);
    page.values().SetIntValue("ACCESS_LOG_DAYS", AccessLogDays);
    return templates_.render(page);
}

}  // namespace service
