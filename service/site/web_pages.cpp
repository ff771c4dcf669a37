#include "service/site/web_pages.h"

#include <cstdio>
#include <cstring>

#include "protocol/form_text.h"
#include "protocol/score_protocol.h"
#include "service/basics/calendar.h"
#include "service/basics/hex.h"
#include "service/basics/whole_number.h"
#include "service/http/http_server.h"
#include "service/members/member_rules.h"
#include "service/site/leaderboard_page.h"
#include "service/site/page_files.h"
#include "service/site/route_table.h"

namespace service {

namespace {

constexpr char NoMail[] = "Tjänsten kan inte skicka brev just nu.";

ctemplate::TemplateString value(std::string_view text) {
    return ctemplate::TemplateString(text.data(), text.size());
}

// A field of the query with a '+' kept as a '+': the game puts the address there as it
// was typed, and "a+b@example.se" is an address, not "a b@example.se".
std::string queryFieldKeepingPlus(const WebRequest& request, std::string_view name) {
    std::string found;
    int times = 0;
    std::string_view query = request.query;
    while (!query.empty()) {
        const std::size_t amp = query.find('&');
        const std::string_view pair = query.substr(0, amp);
        query = amp == std::string_view::npos ? std::string_view() : query.substr(amp + 1);
        const std::size_t equals = pair.find('=');
        if (equals == std::string_view::npos || percentDecoded(pair.substr(0, equals), true) != name)
            continue;
        found = percentDecoded(pair.substr(equals + 1), false);
        ++times;
    }
    return times == 1 ? found : "";
}

}  // namespace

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
            const unsigned value = ((c & 0x1fu) << 6) | (next & 0x3fu);
            if ((next & 0xc0) != 0x80 || value < 0xa0) return std::nullopt;
            bytes.push_back(static_cast<char>(value));
        } else {
            return std::nullopt;
        }
    }
    if (bytes.empty() || bytes.size() > MaxPasswordLength) return std::nullopt;
    return bytes;
}

std::optional<std::string> newPassword(const std::string& utf8, std::string& problem) {
    auto bytes = gamePassword(utf8);
    if (!bytes || bytes->size() < MinNewPasswordLength) {
        problem = PasswordRule;
        return std::nullopt;
    }
    if (isCommonPassword(*bytes)) {
        problem = CommonPasswordRule;
        return std::nullopt;
    }
    return bytes;
}

WebPages::WebPages(Storage& storage, const PasswordHasher& hasher, const ServiceSettings& settings,
                   const Competition& competition, Mailer* mailer)
    : storage_(storage),
      hasher_(hasher),
      settings_(settings),
      competition_(competition),
      mailer_(mailer),
      guard_(storage.lastingValue("form_key", FormGuard::newKey()), settings.behindTls),
      session_(storage.lastingValue("login_key", FormGuard::newKey()), settings.behindTls),
      templates_(settings.organiser, settings.contact()),
      publicUrl_(settings.publicUrl),
      nobodysHash_(hasher.hash("nobody's password")),
      logins_(storage, mailer) {}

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
        const bool fits = hasher_.verify(typed.value_or(""), member ? member->passwordHash : nobodysHash_);
        return member && typed && fits;
    };
    if (!plain) {
        check();
        return {};
    }
    const LoginOutcome outcome = logins_.attempt(key, member, request.client, now, check);
    if (outcome != LoginOutcome::Fits) return {std::nullopt, outcome == LoginOutcome::Held};
    return {member, false};
}

void WebPages::listeningOn(const std::string& host, int port) {
    if (settings_.publicUrl.empty()) publicUrl_ = "http://" + host + ":" + std::to_string(port);
}

WebResponse WebPages::answer(const WebRequest& request, std::int64_t now) {
    if (request.method == "POST" && !guard_.accepts(request)) {
        return message("Formuläret kan inte tas emot",
                       "Formuläret har gått ut eller skickades från en annan webbplats. Ladda om sidan och "
                       "försök igen.",
                       false, 403);
    }
    const Route* route = routeOf(request.path, request.method);
    if (route && route->page) return (this->*route->page)(request, now);
    return message("Sidan finns inte", "Sidan finns inte.", false, 404);
}

WebResponse WebPages::file(std::string_view name) const {
    for (std::size_t i = 0; i < embeddedFileCount; ++i) {
        const EmbeddedFile& found = embeddedFiles[i];
        if (found.name != name || found.name.ends_with(".tpl")) continue;
        WebResponse response;
        response.contentType = name.ends_with(".css")   ? "text/css; charset=utf-8"
                               : name.ends_with(".ico") ? "image/vnd.microsoft.icon"
                                                        : "image/png";
        response.body = found.bytes;
        response.headers.emplace_back("Cache-Control", "public, max-age=86400");
        return response;
    }
    return message("Sidan finns inte", "Sidan finns inte.", false, 404);
}

WebResponse WebPages::message(std::string_view title, std::string_view text, bool done, int status) const {
    Page page(title, "message.tpl", status);
    page.values().SetValueAndShowSection("TEXT", value(text), done ? "DONE" : "PROBLEM");
    return templates_.render(page);
}

WebResponse WebPages::leaderboards(const WebRequest&, std::int64_t now) {
    return boards_.page(storage_.boardsVersion(), now / SecondsPerDay, [&] {
        WebResponse response;
        response.body = leaderboardPage(templates_, storage_, competition_, settings_.unverifiedScores, now);
        return response;
    });
}

WebResponse WebPages::favicon(const WebRequest&, std::int64_t) {
    return file("favicon.ico");
}

WebResponse WebPages::builtInFile(const WebRequest& request, std::int64_t) {
    return file(std::string_view(request.path).substr(std::size(FilesPath) - 1));
}

// A recorded score's replay, as the file the game plays with --replay.
WebResponse WebPages::replayFile(const WebRequest& request, std::int64_t) {
    const std::string_view id = std::string_view(request.path).substr(std::strlen(ReplayPath));
    const auto number = wholeNumber<std::int64_t>(id);
    const auto replay = number && *number > 0 ? storage_.scoreReplay(*number) : std::nullopt;
    std::vector<std::uint8_t> file;
    if (!replay || !decodeFormBytes(*replay, MaxReplayFieldLength, file))
        return message("Reprisen finns inte", "Det finns ingen repris med det numret.", false, 404);
    WebResponse response;
    response.contentType = "application/octet-stream";
    response.body.assign(file.begin(), file.end());
    response.headers.emplace_back("Content-Disposition",
                                  "attachment; filename=\"frosto-" + std::to_string(*number) + ".frrp\"");
    return response;
}

WebResponse WebPages::membershipForm(const WebRequest& request, std::int64_t) {
    return showMembershipForm(request, "");
}

WebResponse WebPages::showMembershipForm(const WebRequest& request, const std::string& notice) {
    Page page("Bli medlem", "membership.tpl");
    if (!notice.empty()) page.problem(notice);
    page.values().SetValue("FORM_TOKEN", guard_.formToken(request, page.response));
    page.values().SetValue("EMAIL", request.field("email"));
    page.values().SetValue("RECRUITER", request.field("tipsare"));
    return templates_.render(page);
}

WebResponse WebPages::join(const WebRequest& request, std::int64_t now) {
    const std::string email = request.field("email");
    const std::string recruiter = request.field("tipsare");
    std::string passwordProblem;
    const auto password = newPassword(request.field("password"), passwordProblem);
    std::optional<Member> recruiterMember;
    if (!recruiter.empty() && isPlainEmail(recruiter))
        recruiterMember = storage_.findMember(emailKey(recruiter));
    if (!isPlainEmail(email))
        return showMembershipForm(request, "Skriv en e-postadress som namn@exempel.se, högst 64 tecken.");
    if (!password) return showMembershipForm(request, passwordProblem);
    if (request.field("password") != request.field("password2"))
        return showMembershipForm(request, "De två lösenorden är inte lika.");
    if (!recruiter.empty() && !recruiterMember) {
        return showMembershipForm(request,
                                  "Tipsaren är inte medlem. Skriv den e-postadress tipsaren använder hos "
                                  "oss, eller lämna fältet tomt.");
    }
    if (recruiterMember && mailboxKey(recruiter) == mailboxKey(email))
        return showMembershipForm(request, "Du kan inte vara din egen tipsare.");
    if (!mailer_) return showMembershipForm(request, NoMail);
    auto id =
        storage_.addMember(email, emailKey(email), hasher_.hash(*password),
                           recruiterMember ? std::optional(recruiterMember->id) : std::nullopt, now, false);
    if (!id) {
        // Whoever joined with the address and never confirmed it may have lost the mail: a new one goes.
        const auto existing = storage_.findMember(emailKey(email));
        if (!existing || existing->confirmed)
            return showMembershipForm(request, "Det finns redan en medlem med den e-postadressen.");
        id = existing->id;
    }
    sendConfirmation(*id, email, request.client, now);
    return message(
        "Välkommen som medlem",
        "Välkommen, " + email +
            "! Vi har skickat ett brev till din e-postadress. Öppna länken i "
            "brevet för att bekräfta adressen: först då är du med i tävlingarna. Du kan registrera "
            "poäng från spelet redan nu med din e-postadress och ditt lösenord; de syns på "
            "topplistorna när adressen är bekräftad.",
        true);
}

void WebPages::sendConfirmation(std::int64_t memberId, const std::string& email, const std::string& client,
                                std::int64_t now) {
    const std::string token = randomHex(32);
    storage_.addConfirmation(memberId, tokenHash(token), now + ConfirmationSeconds);
    mailer_->send(email, "Bekräfta din e-postadress till Frosto",
                  "Hej!\r\n\r\nVälkommen som medlem i Frosto. Bekräfta att adressen är din på den här sidan "
                  "inom en vecka:\r\n\r\n" +
                      publicUrl_ + ConfirmationPath + "?token=" + token +
                      "\r\n\r\nHar du inte blivit medlem kan du strunta i det här brevet: utan bekräftelse "
                      "räknas adressen inte.\r\n",
                  client);
}

WebResponse WebPages::confirmationForm(const WebRequest& request, std::int64_t) {
    Page page("Bekräfta din e-postadress", "confirmation.tpl");
    page.values().SetValue("FORM_TOKEN", guard_.formToken(request, page.response));
    page.values().SetValue("TOKEN", request.field("token"));
    return templates_.render(page);
}

WebResponse WebPages::confirm(const WebRequest& request, std::int64_t now) {
    if (!storage_.useConfirmation(tokenHash(request.field("token")), now))
        return message("Bekräfta din e-postadress", "Länken är ogiltig, för gammal eller redan använd.",
                       false, 400);
    return message("Bekräfta din e-postadress",
                   "Tack! Din adress är bekräftad. Nu är du med i tävlingarna, och dina poäng syns på "
                   "topplistorna.",
                   true);
}

WebResponse WebPages::forgottenPasswordForm(const WebRequest& request, std::int64_t) {
    Page page("Glömt lösenordet", "forgotten_password.tpl");
    page.values().SetValue("FORM_TOKEN", guard_.formToken(request, page.response));
    page.values().SetValue("EMAIL", queryFieldKeepingPlus(request, ForgottenPasswordField));
    return templates_.render(page);
}

WebResponse WebPages::sendPasswordReset(const WebRequest& request, std::int64_t now) {
    if (!mailer_) return message("Glömt lösenordet", NoMail, false, 503);
    const std::string email = request.field(ForgottenPasswordField);
    // Whether the queue has room says nothing of the address: it holds members' and others' alike.
    // Full, a member's reset would be lost if the page said it was sent, so it says to come back.
    if (isPlainEmail(email) && !resets_.trySubmit([this, email, client = request.client, now] {
            mailPasswordReset(email, client, now);
        })) {
        WebResponse busy =
            message("Glömt lösenordet", "Tjänsten har många förfrågningar just nu. Försök igen om en stund.",
                    false, 503);
        busy.headers.emplace_back("Retry-After", "10");
        return busy;
    }
    // The same answer either way: the page tells no one who is a member.
    return message("Glömt lösenordet",
                   "Om adressen hör till en medlem har vi skickat ett brev dit med en länk där du väljer ett "
                   "nytt lösenord. Länken gäller i en timme.",
                   true);
}

void WebPages::mailPasswordReset(const std::string& email, const std::string& client, std::int64_t now) {
    try {
        const auto member = storage_.findMember(emailKey(email));
        if (!member) return;
        const std::string token = randomHex(32);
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

WebResponse WebPages::newPasswordForm(const WebRequest& request, std::int64_t) {
    return showNewPasswordForm(request, "");
}

WebResponse WebPages::showNewPasswordForm(const WebRequest& request, const std::string& notice) {
    Page page("Nytt lösenord", "new_password.tpl");
    if (!notice.empty()) page.problem(notice);
    page.values().SetValue("FORM_TOKEN", guard_.formToken(request, page.response));
    page.values().SetValue("TOKEN", request.field("token"));
    return templates_.render(page);
}

WebResponse WebPages::setNewPassword(const WebRequest& request, std::int64_t now) {
    std::string passwordProblem;
    const auto password = newPassword(request.field("password"), passwordProblem);
    if (!password) return showNewPasswordForm(request, passwordProblem);
    if (request.field("password") != request.field("password2"))
        return showNewPasswordForm(request, "De två lösenorden är inte lika.");
    const auto member = storage_.usePasswordReset(tokenHash(request.field("token")), now);
    if (!member)
        return message("Nytt lösenord", "Länken är ogiltig, för gammal eller redan använd.", false, 400);
    storage_.setPasswordHash(*member, hasher_.hash(*password));
    return message("Nytt lösenord", "Ditt nya lösenord gäller från och med nu.", true);
}

WebResponse WebPages::version(const WebRequest& request, std::int64_t) {
    if (request.field(VersionField) != std::to_string(GameId))
        return message("Okänt spel", "Vi känner inte till det spelet.", false, 404);
    Page page("Ny version av Frosto", "version.tpl");
    if (!settings_.downloadUrl.empty())
        page.values().SetValueAndShowSection("URL", settings_.downloadUrl, "DOWNLOAD");
    return templates_.render(page);
}

WebResponse WebPages::challengeForm(const WebRequest& request, std::int64_t) {
    return showChallengeForm(request, "");
}

WebResponse WebPages::showChallengeForm(const WebRequest& request, const std::string& notice) {
    Page page("Utmana dina vänner", "challenge.tpl");
    if (!notice.empty()) page.problem(notice);
    page.values().SetValue("FORM_TOKEN", guard_.formToken(request, page.response));
    page.values().SetValue("EMAIL", request.field("email"));
    for (std::size_t i = 1; i <= MaxChallengedFriends; ++i)
        page.values().AddSectionDictionary("FRIEND")->SetValue("NAME", "van" + std::to_string(i));
    return templates_.render(page);
}

WebResponse WebPages::sendChallenge(const WebRequest& request, std::int64_t now) {
    std::vector<std::string> friends;
    bool friendsPlain = true;
    for (std::size_t i = 1; i <= MaxChallengedFriends; ++i) {
        const std::string address = request.field("van" + std::to_string(i));
        if (address.empty()) continue;
        friendsPlain = friendsPlain && isPlainEmail(address);
        friends.push_back(address);
    }
    const auto login = logIn(request.field("email"), request.field("password"), request, now);
    const auto& member = login.member;
    if (!mailer_) return showChallengeForm(request, NoMail);
    if (login.held) return showChallengeForm(request, HeldBackLogin);
    if (!member)
        return showChallengeForm(request, "E-postadressen och lösenordet hör inte ihop med någon medlem.");
    if (friends.empty() || !friendsPlain)
        return showChallengeForm(request,
                                 "Skriv en till tre e-postadresser till vänner som namn@exempel.se.");
    bool allQueued = true;
    for (const auto& address : friends) {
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
    if (!allQueued)
        return showChallengeForm(
            request,
            "Det har gått många brev på kort tid, och alla utmaningar kunde inte skickas. "
            "Försök igen om en timme.");
    return message("Utmana dina vänner", "Utmaningen är skickad. Lycka till!", true);
}

WebResponse WebPages::libraryHelp(const WebRequest&, std::int64_t) {
    Page page("Spelet hittar inte sitt HTTP-bibliotek", "library_help.tpl");
    return templates_.render(page);
}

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
    values.SetValue("LAST_DAILY_DAY", dayText(competition_.startDay() + DailyCompetitionDays - 1));
    values.SetValue("LAST_DAY", dayText(competition_.startDay() + CompetitionDays - 1));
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
    return templates_.render(page);
}

}  // namespace service
