// The service's pages in the browser, in Swedish: the leaderboards, membership,
// a forgotten password, the version page, challenges to friends and help with
// the game's HTTP library.
#pragma once

#include <cstdint>
#include <string>

#include "service/competition.h"
#include "service/form_guard.h"
#include "service/mailer.h"
#include "service/password_hasher.h"
#include "service/service_settings.h"
#include "service/storage.h"
#include "service/web_exchange.h"

// How long a link to set a new password works.
constexpr std::int64_t PasswordResetSeconds = 3600;
constexpr std::size_t MaxChallengedFriends = 3;

constexpr const char* WebPagePaths[] = {
    "/", "/registrera/", "/getpass.asp", "/nyttlosenord/", "/version.asp", "/useradm/challenge/", "/dll/"};

class WebPages {
public:
    // `mailer` may be null: then the pages say that no mail can be sent.
    WebPages(Storage& storage, const PasswordHasher& hasher, const ServiceSettings& settings,
             const Competition& competition, Mailer* mailer);

    WebResponse answer(const WebRequest& request, std::int64_t now);
    // The address links in mail lead to, when no other was configured.
    void listeningOn(const std::string& host, int port);

private:
    WebResponse membership(const WebRequest& request, std::int64_t now);
    WebResponse forgottenPassword(const WebRequest& request, std::int64_t now);
    WebResponse newPassword(const WebRequest& request, std::int64_t now);
    WebResponse version(const WebRequest& request);
    WebResponse challenge(const WebRequest& request);
    WebResponse libraryHelp();

    Storage& storage_;
    const PasswordHasher& hasher_;
    const ServiceSettings& settings_;
    const Competition& competition_;
    Mailer* mailer_;
    FormGuard guard_;
    std::string publicUrl_;
};

// The password as the game types and sends it (Windows-1252), from what a browser
// posted (UTF-8); nothing when it has characters the game cannot type, or its
// length is not 6 to 16 characters.
std::optional<std::string> gamePassword(const std::string& utf8);
