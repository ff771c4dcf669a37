#include "service/web_pages.h"

#include "online/protocol/score_protocol.h"
#include "service/html.h"
#include "service/leaderboard_page.h"
#include "service/member_rules.h"

namespace {

constexpr std::size_t MinPasswordLength = 6;

WebResponse page(const std::string& title, const std::string& body, int status = 200) {
    WebResponse response;
    response.status = status;
    response.body = htmlPage(title, body);
    return response;
}

std::string problem(const std::string& text) {
    return "<p class=\"fel\">" + escapeHtml(text) + "</p>\n";
}

std::string input(const char* label, const char* name, const char* type, const std::string& value = "") {
    return std::string("<label>") + label + "<br><input type=\"" + type + "\" name=\"" + name + "\" id=\"" +
           name + "\" value=\"" + escapeHtml(value) + "\" maxlength=\"64\"></label>\n";
}

// The member with this address and password, if the two fit.
std::optional<Member> logIn(Storage& storage, const PasswordHasher& hasher, const std::string& email,
                            const std::string& password) {
    if (!isPlainEmail(email)) return std::nullopt;
    auto member = storage.findMember(emailKey(email));
    const auto typed = gamePassword(password);
    if (!member || !typed || !hasher.verify(*typed, member->passwordHash)) return std::nullopt;
    return member;
}

}  // namespace

// Converts UTF-8 to one byte per character and returns nothing at the first character outside the
// accepted ranges. Joining, logging in and setting a new password all pass through here, so the
// hash is made and checked over the same bytes.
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
            // The second byte must have the form 10xxxxxx, and values from 0x80 to 0x9F are
            // refused because Latin-1 and Windows-1252 differ there.
            if ((next & 0xc0) != 0x80 || value < 0xa0) return std::nullopt;
            bytes.push_back(static_cast<char>(value));
        } else {
            return std::nullopt;
        }
    }
    // The length is measured after the conversion, so it counts characters and not UTF-8 bytes:
    // "åäöåäö" is 12 bytes as posted but 6 here, and passes.
    if (bytes.size() < MinPasswordLength || bytes.size() > MaxPasswordLength) return std::nullopt;
    return bytes;
}

WebPages::WebPages(Storage& storage, const PasswordHasher& hasher, const ServiceSettings& settings,
                   const Competition& competition, Mailer* mailer)
    : storage_(storage),
      hasher_(hasher),
      settings_(settings),
      competition_(competition),
      mailer_(mailer),
      guard_(storage.lastingValue("form_key", FormGuard::newKey())),
      publicUrl_(settings.publicUrl) {}

void WebPages::listeningOn(const std::string& host, int port) {
    if (settings_.publicUrl.empty()) publicUrl_ = "http://" + host + ":" + std::to_string(port);
}

WebResponse WebPages::answer(const WebRequest& request, std::int64_t now) {
    if (request.method == "POST" && !guard_.accepts(request)) {
        return page("Formuläret kan inte tas emot",
                    "<p>Formuläret har gått ut eller skickades från en annan webbplats. Ladda om sidan och "
                    "försök igen.</p>",
                    403);
    }
    if (request.path == "/") {
        WebResponse response;
        response.body = leaderboardPage(storage_, competition_, now);
        return response;
    }
    if (request.path == "/registrera/") return membership(request, now);
    if (request.path == "/getpass.asp") return forgottenPassword(request, now);
    if (request.path == "/nyttlosenord/") return newPassword(request, now);
    if (request.path == "/version.asp") return version(request);
    if (request.path == "/useradm/challenge/") return challenge(request);
    return libraryHelp();
}

WebResponse WebPages::membership(const WebRequest& request, std::int64_t now) {
    const std::string email = request.field("email");
    const std::string recruiter = request.field("tipsare");
    std::string notice;
    if (request.method == "POST") {
        const auto password = gamePassword(request.field("password"));
        std::optional<Member> recruiterMember;
        if (!recruiter.empty() && isPlainEmail(recruiter))
            recruiterMember = storage_.findMember(emailKey(recruiter));
        if (!isPlainEmail(email)) {
            notice = "Skriv en e-postadress som namn@exempel.se, högst 64 tecken.";
        } else if (!password) {
            notice =
                "Lösenordet ska vara 6 till 16 tecken: bokstäver (också å, ä och ö), siffror och vanliga "
                "tecken.";
        } else if (request.field("password") != request.field("password2")) {
            notice = "De två lösenorden är inte lika.";
        } else if (!recruiter.empty() && !recruiterMember) {
            notice =
                "Tipsaren är inte medlem. Skriv den e-postadress tipsaren använder hos oss, eller lämna "
                "fältet tomt.";
        } else if (recruiterMember && emailKey(recruiter) == emailKey(email)) {
            notice = "Du kan inte vara din egen tipsare.";
        } else if (!storage_.addMember(email, emailKey(email), hasher_.hash(*password),
                                       recruiterMember ? std::optional(recruiterMember->id) : std::nullopt,
                                       now)) {
            notice = "Det finns redan en medlem med den e-postadressen.";
        } else {
            return page(
                "Välkommen som medlem",
                "<p id=\"klart\">Välkommen, " + escapeHtml(email) +
                    "! Nu kan du registrera dina poäng direkt från spelet med din e-postadress och ditt "
                    "lösenord.</p>");
        }
    }
    WebResponse response;
    const std::string body =
        (notice.empty() ? "" : problem(notice)) +
        "<p>Som medlem är du med i tävlingarna och kan registrera dina poäng från spelet. Medlemskapet är "
        "gratis och kan sägas upp när som helst.</p>\n<form method=\"post\" action=\"/registrera/\">\n" +
        guard_.hiddenField(request, response) + "\n" + input("E-postadress", "email", "email", email) +
        input("Lösenord (6 till 16 tecken)", "password", "password") +
        input("Lösenordet en gång till", "password2", "password") +
        input("Tipsarens e-postadress (frivilligt)", "tipsare", "email", recruiter) +
        "<button type=\"submit\" id=\"skicka\">Bli medlem</button>\n</form>";
    response.status = notice.empty() ? 200 : 400;
    response.body = htmlPage("Bli medlem", body);
    return response;
}

WebResponse WebPages::forgottenPassword(const WebRequest& request, std::int64_t now) {
    const std::string email = request.field("mail");
    if (request.method == "POST") {
        if (!mailer_) return page("Glömt lösenordet", problem("Tjänsten kan inte skicka brev just nu."), 503);
        const auto member = isPlainEmail(email) ? storage_.findMember(emailKey(email)) : std::nullopt;
        if (member) {
            const std::string token = randomHex(32);
            storage_.addPasswordReset(member->id, tokenHash(token), now + PasswordResetSeconds);
            mailer_->send(
                member->email, "Nytt lösenord till Frosto",
                "Hej!\r\n\r\nNågon, förhoppningsvis du, har bett om ett nytt lösenord till Frosto. Välj "
                "ett nytt lösenord på den här sidan inom en timme:\r\n\r\n" +
                    publicUrl_ + "/nyttlosenord/?token=" + token +
                    "\r\n\r\nHar du inte bett om det kan du strunta i det här brevet.\r\n");
        }
        // The same answer either way: the page tells no one who is a member.
        return page(
            "Glömt lösenordet",
            "<p id=\"klart\">Om adressen hör till en medlem har vi skickat ett brev dit med en länk där du "
            "väljer ett nytt lösenord. Länken gäller i en timme.</p>");
    }
    WebResponse response;
    response.body = htmlPage(
        "Glömt lösenordet",
        "<p>Skriv din e-postadress, så skickar vi en länk där du väljer ett nytt lösenord.</p>\n"
        "<form method=\"post\" action=\"/getpass.asp\">\n" +
            guard_.hiddenField(request, response) + "\n" + input("E-postadress", "mail", "email", email) +
            "<button type=\"submit\" id=\"skicka\">Skicka länk</button>\n</form>");
    return response;
}

WebResponse WebPages::newPassword(const WebRequest& request, std::int64_t now) {
    const std::string token = request.field("token");
    std::string notice;
    if (request.method == "POST") {
        const auto password = gamePassword(request.field("password"));
        if (!password) {
            notice =
                "Lösenordet ska vara 6 till 16 tecken: bokstäver (också å, ä och ö), siffror och vanliga "
                "tecken.";
        } else if (request.field("password") != request.field("password2")) {
            notice = "De två lösenorden är inte lika.";
        } else if (const auto member = storage_.usePasswordReset(tokenHash(token), now)) {
            storage_.setPasswordHash(*member, hasher_.hash(*password));
            return page("Nytt lösenord", "<p id=\"klart\">Ditt nya lösenord gäller från och med nu.</p>");
        } else {
            return page("Nytt lösenord", problem("Länken är ogiltig, för gammal eller redan använd."), 400);
        }
    }
    WebResponse response;
    response.status = notice.empty() ? 200 : 400;
    response.body = htmlPage(
        "Nytt lösenord",
        (notice.empty() ? "" : problem(notice)) + "<form method=\"post\" action=\"/nyttlosenord/\">\n" +
            guard_.hiddenField(request, response) + "\n<input type=\"hidden\" name=\"token\" value=\"" +
            escapeHtml(token) + "\">\n" + input("Nytt lösenord (6 till 16 tecken)", "password", "password") +
            input("Lösenordet en gång till", "password2", "password") +
            "<button type=\"submit\" id=\"skicka\">Spara lösenordet</button>\n</form>");
    return response;
}

WebResponse WebPages::version(const WebRequest& request) {
    if (request.field("gameid") != std::to_string(GameId))
        return page("Okänt spel", problem("Vi känner inte till det spelet."), 404);
    std::string body =
        "<p>Det finns en nyare version av Frosto än den du spelar. Poäng från äldre versioner räknas, men "
        "hämta "
        "gärna den nya.</p>\n";
    if (!settings_.downloadUrl.empty()) {
        body += "<p><a href=\"" + escapeHtml(settings_.downloadUrl) +
                "\">Hämta den senaste versionen av Frosto</a></p>\n";
    }
    return page("Ny version av Frosto", body);
}

WebResponse WebPages::challenge(const WebRequest& request) {
    const std::string email = request.field("email");
    std::string notice;
    if (request.method == "POST") {
        std::vector<std::string> friends;
        bool friendsPlain = true;
        for (std::size_t i = 1; i <= MaxChallengedFriends; ++i) {
            const std::string address = request.field("van" + std::to_string(i));
            if (address.empty()) continue;
            friendsPlain = friendsPlain && isPlainEmail(address);
            friends.push_back(address);
        }
        const auto member = logIn(storage_, hasher_, email, request.field("password"));
        if (!mailer_) {
            notice = "Tjänsten kan inte skicka brev just nu.";
        } else if (!member) {
            notice = "E-postadressen och lösenordet hör inte ihop med någon medlem.";
        } else if (friends.empty() || !friendsPlain) {
            notice = "Skriv en till tre e-postadresser till vänner som namn@exempel.se.";
        } else {
            for (const auto& address : friends) {
                mailer_->send(address, "Du är utmanad i Frosto!",
                              member->email +
                                  " utmanar dig i Frosto, pingvinspelet med tävlingar varje dag och "
                                  "varje vecka.\r\n\r\nBli medlem gratis på " +
                                  publicUrl_ + "/registrera/ och skriv " + member->email +
                                  " som tipsare.\r\n");
            }
            return page("Utmana dina vänner", "<p id=\"klart\">Utmaningen är skickad. Lycka till!</p>");
        }
    }
    WebResponse response;
    response.status = notice.empty() ? 200 : 400;
    response.body = htmlPage(
        "Utmana dina vänner",
        (notice.empty() ? "" : problem(notice)) +
            "<p>Utmana upp till tre vänner. Blir de medlemmar med dig som tipsare får du en poäng i "
            "bonustävlingen.</p>\n<form method=\"post\" action=\"/useradm/challenge/\">\n" +
            guard_.hiddenField(request, response) + "\n" +
            input("Din e-postadress", "email", "email", email) +
            input("Ditt lösenord", "password", "password") + input("Väns e-postadress", "van1", "email") +
            input("Väns e-postadress", "van2", "email") + input("Väns e-postadress", "van3", "email") +
            "<button type=\"submit\" id=\"skicka\">Skicka utmaningen</button>\n</form>");
    return response;
}

WebResponse WebPages::libraryHelp() {
    return page(
        "Spelet hittar inte sitt HTTP-bibliotek",
        "<p>För att skicka dina poäng använder Frosto datorns eget bibliotek för webbtrafik: WinINet i "
        "Windows och libcurl i Linux. Spelet kunde inte hitta det.</p>\n"
        "<ul><li>I Windows: kontrollera att Internet Explorer eller Windows Internet-komponenter är "
        "installerade och uppdaterade.</li>\n"
        "<li>I Debian och Ubuntu: installera paketet libcurl4 (<code>sudo apt install "
        "libcurl4</code>).</li></ul>\n"
        "<p>Dina poäng finns kvar i spelet så länge det är igång: starta inte om spelet, utan försök "
        "igen med \"Registrera high-score\" när biblioteket är på plats.</p>");
}
