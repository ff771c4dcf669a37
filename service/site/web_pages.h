// The service's pages in the browser, in Swedish: the leaderboards, membership,
// a forgotten password, the version page, challenges to friends and help with
// the game's HTTP library.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "service/http/web_exchange.h"
#include "service/http/worker_pool.h"
#include "service/mail/mailer.h"
#include "service/members/login_guard.h"
#include "service/members/member_session.h"
#include "service/members/password_hasher.h"
#include "service/operating/service_settings.h"
#include "service/scores/competition.h"
#include "service/site/boards_cache.h"
#include "service/site/form_guard.h"
#include "service/site/page_templates.h"
#include "service/storage/storage.h"

namespace service {

// How long a link to set a new password works.
constexpr std::int64_t PasswordResetSeconds = 3600;
// How many asked-for resets may wait for their turn; past that the page asks the visitor to come back.
constexpr std::size_t MaxWaitingResets = 64;
constexpr std::size_t MaxChallengedFriends = 3;
// What a new password must be, as the pages tell it.
constexpr char PasswordRule[] =
    "Lösenordet ska vara 8 till 16 tecken: bokstäver (också å, ä och ö), siffror och vanliga tecken.";
// What a login held back by guessing for its address says.
constexpr char HeldBackLogin[] =
    "Någon har prövat fel lösenord för den adressen många gånger på kort tid, så inloggningen får vänta. "
    "Försök igen om en stund (högst en timme), eller från en dator där du loggat in förut.";
constexpr char CommonPasswordRule[] =
    "Det lösenordet är ett av dem som prövas först av den som gissar. Välj ett som är svårare att gissa.";
// The fields of a new password, on every form that sets one.
constexpr char NewPasswordField[] = "newpassword";
constexpr char NewPasswordAgainField[] = "newpassword2";
// How long the link that confirms a new member's address works.
constexpr std::int64_t ConfirmationSeconds = 7 * SecondsPerDay;

class WebPages {
public:
    // `mailer` may be null: then the pages say that no mail can be sent.
    WebPages(Storage& storage, const PasswordHasher& hasher, const ServiceSettings& settings,
             const Competition& competition, Mailer* mailer);

    // The page of the request's path and method in the route table, after the check of a posted form.
    WebResponse answer(const WebRequest& request, std::int64_t now);
    // The styled page of an answer that is no page of its own (404, 405, 413, 429, 500,
    // 503), made once: it goes out also when the service is too busy to make pages.
    const WebResponse& statusPage(int status) const;
    // The address links in mail lead to, when no other was configured.
    void listeningOn(const std::string& host, int port);

    // The pages, each answering its route of the route table.
    WebResponse leaderboards(const WebRequest& request, std::int64_t now);
    WebResponse membershipForm(const WebRequest& request, std::int64_t now);
    WebResponse join(const WebRequest& request, std::int64_t now);
    WebResponse forgottenPasswordForm(const WebRequest& request, std::int64_t now);
    WebResponse sendPasswordReset(const WebRequest& request, std::int64_t now);
    WebResponse newPasswordForm(const WebRequest& request, std::int64_t now);
    WebResponse setNewPassword(const WebRequest& request, std::int64_t now);
    WebResponse version(const WebRequest& request, std::int64_t now);
    WebResponse replayFile(const WebRequest& request, std::int64_t now);
    WebResponse challengeForm(const WebRequest& request, std::int64_t now);
    WebResponse sendChallenge(const WebRequest& request, std::int64_t now);
    WebResponse libraryHelp(const WebRequest& request, std::int64_t now);
    WebResponse confirmationForm(const WebRequest& request, std::int64_t now);
    WebResponse confirm(const WebRequest& request, std::int64_t now);
    WebResponse rules(const WebRequest& request, std::int64_t now);
    WebResponse privacy(const WebRequest& request, std::int64_t now);
    WebResponse favicon(const WebRequest& request, std::int64_t now);
    // A file under /filer/.
    WebResponse builtInFile(const WebRequest& request, std::int64_t now);
    // The member's own page (member_pages.cpp).
    WebResponse memberPage(const WebRequest& request, std::int64_t now);
    WebResponse memberLogIn(const WebRequest& request, std::int64_t now);
    WebResponse changePassword(const WebRequest& request, std::int64_t now);
    WebResponse endMembershipForm(const WebRequest& request, std::int64_t now);
    WebResponse endMembership(const WebRequest& request, std::int64_t now);
    WebResponse memberLogOut(const WebRequest& request, std::int64_t now);

private:
    // The page of the request's route, before the head names a member logged in.
    WebResponse pageOf(const WebRequest& request, std::int64_t now);
    WebResponse showMemberLogIn(const WebRequest& request, const std::string& notice);
    WebResponse showMemberPage(const WebRequest& request, const Member& member, const std::string& notice,
                               const char* wrongField);
    WebResponse showEndMembership(const WebRequest& request, const Member& member, const std::string& notice);
    // The organiser's name, address and contact, for the rules and the privacy page.
    void organiserDetails(ctemplate::TemplateDictionary& values) const;

    // Mails a link to set a new password, if the address is a member's.
    void mailPasswordReset(const std::string& email, const std::string& client, std::int64_t now);
    // Mails the member a link that confirms the address; following it sets
    // `passwordHash` as the member's password, when one is given.
    void sendConfirmation(std::int64_t memberId, const std::string& email, const std::string& passwordHash,
                          const std::string& client, std::int64_t now);
    // Mails a member whose address someone tried to join with.
    void mailJoinedAgain(const Member& member, const std::string& client);

    // The form pages, with what the visitor typed and what was wrong with it (tied
    // to the field whose section `wrongField` names).
    WebResponse showMembershipForm(const WebRequest& request, const std::string& notice,
                                   const char* wrongField);
    WebResponse showNewPasswordForm(const WebRequest& request, const std::string& notice,
                                    const char* wrongField);
    WebResponse showChallengeForm(const WebRequest& request, const std::optional<Member>& member,
                                  const std::string& notice, const char* wrongField);
    // A mailed link, as the page after it judges it: what is wrong with it, if anything.
    WebResponse deadLink(std::string_view title, LinkState state, bool resetLink) const;
    WebResponse deadLinkPage(std::string_view title, LinkState state, bool resetLink) const;
    // The link's token, from the address it came in (moved at once into a cookie of the
    // link's page, so that it leaves the address bar) or from that cookie.
    std::string linkToken(const WebRequest& request) const;
    WebResponse tokenIntoCookie(const WebRequest& request, const char* path) const;
    std::string linkCookie(const char* path, std::string_view token) const;
    // The member with this address and password, if the two fit; `held` when guessing
    // for the address holds the attempt back untried.
    struct LoggedIn {
        std::optional<Member> member;
        bool held = false;
    };
    LoggedIn logIn(const std::string& email, const std::string& password, const WebRequest& request,
                   std::int64_t now);
    // A built-in file that is no template: the style sheet or a picture.
    WebResponse file(std::string_view name, std::string_view ifNoneMatch) const;
    // Where a page of one text leads the visitor on.
    struct NextStep {
        std::string_view path;
        std::string_view text;
    };
    static constexpr NextStep BackToBoards{"/", "Till topplistorna"};
    // A page of one short text: `done` says it went well, otherwise it says what went wrong.
    WebResponse message(std::string_view title, std::string_view text, bool done, int status = 200,
                        NextStep next = BackToBoards) const;
    // A GET of a page's address without its last '/', sent on to the address with it.
    std::optional<WebResponse> withTrailingSlash(const WebRequest& request) const;
    // After a form that went well: on to `path`, whose page tells the visitor so by `done`.
    static WebResponse seeResult(std::string_view path, std::string_view done);
    // What the page's address says went well, if anything (shown above the page).
    static void showDone(const WebRequest& request, Page& page);

    Storage& storage_;
    const PasswordHasher& hasher_;
    const ServiceSettings& settings_;
    const Competition& competition_;
    Mailer* mailer_;
    FormGuard guard_;
    MemberSession session_;
    PageTemplates templates_;
    std::map<int, WebResponse> statusPages_;
    BoardsCache boards_;
    std::string publicUrl_;
    std::string nobodysHash_;
    LoginGuard logins_;
    // Whether an address is a member's is looked up after the answer, here, so that the
    // answer takes as long either way. Last, so that it is the first to go: what waits is done.
    WorkerPool resets_{1, MaxWaitingResets};
};

// The password as the game types and sends it (Windows-1252), from what a browser
// posted (UTF-8); nothing when it has characters the game cannot type, or is empty
// or longer than 16 characters.
std::optional<std::string> gamePassword(const std::string& utf8);

// A password a member may choose (as gamePassword, at least 8 characters and none that
// guessers try first), or nothing with `problem` telling the member why not.
std::optional<std::string> newPassword(const std::string& utf8, std::string& problem);

}  // namespace service
