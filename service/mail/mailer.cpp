/*
 * Composes mails as text and hands them to an SMTP relay through libcurl. A composed mail is sent
 * as it stands: libcurl pulls it piece by piece through readPayload, and polls abandoned during
 * the transfer to learn whether to give up. Each call to relay has its own curl handle and
 * payload, so calls share only the relay's two constant strings.
 */
#include "service/mail/mailer.h"

#include <curl/curl.h>
#include <sodium.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <mutex>

namespace service {

namespace {

// A header value in UTF-8, as mail wants it: "=?UTF-8?B?...?=".
std::string encodedWord(const std::string& text) {
    // The length sodium gives counts the closing NUL: "Hej" needs 5 bytes for "SGVq". The resize
    // below cuts it off, or it would end up inside the header.
    std::string encoded(sodium_base64_encoded_len(text.size(), sodium_base64_VARIANT_ORIGINAL), '\0');
    sodium_bin2base64(encoded.data(), encoded.size(), reinterpret_cast<const unsigned char*>(text.data()),
                      text.size(), sodium_base64_VARIANT_ORIGINAL);
    encoded.resize(std::strlen(encoded.c_str()));
    return "=?UTF-8?B?" + encoded + "?=";
}

struct Payload {
    std::string text;
    std::size_t sent = 0;
};

// sent remembers the position between calls. For a text of 1000 bytes and a buffer of 600, the
// calls return 600, 400 and then 0, which tells libcurl that the mail is complete.
std::size_t readPayload(char* buffer, std::size_t size, std::size_t count, void* user) {
    auto* payload = static_cast<Payload*>(user);
    const std::size_t chunk = std::min(size * count, payload->text.size() - payload->sent);
    std::memcpy(buffer, payload->text.data() + payload->sent, chunk);
    payload->sent += chunk;
    return chunk;
}

// A result other than 0 makes libcurl break off the transfer, and curl_easy_perform then returns
// an error.
int abandoned(void* abandon, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    return static_cast<const std::atomic<bool>*>(abandon)->load() ? 1 : 0;
}

}  // namespace

std::string namedMailbox(const std::string& name, const std::string& address) {
    return name.empty() ? address : encodedWord(name) + " <" + address + ">";
}

// The moment 0 gives "Thu, 01 Jan 1970 00:00:00 +0000". The fixed +0000 holds because gmtime_r
// breaks the time down in UTC; unlike gmtime, it uses no shared buffer.
std::string mailDate(std::int64_t secondsSince1970) {
    const auto moment = static_cast<std::time_t>(secondsSince1970);
    std::tm utc{};
    gmtime_r(&moment, &utc);
    char text[64];
    std::strftime(text, sizeof text, "%a, %d %b %Y %H:%M:%S +0000", &utc);
    return text;
}

// from goes in as given, so a display name must already have been through namedMailbox. The
// subject is encoded here, line ends included, so it cannot begin a header of its own.
std::string composedMail(const std::string& from, const std::string& to, const std::string& subject,
                         const std::string& text, const std::string& messageId, const std::string& date) {
    // The addresses are plain ones, checked before they get here: no line ends in the headers.
    return "Date: " + date + "\r\nMessage-ID: " + messageId + "\r\nFrom: " + from + "\r\nTo: " + to +
           "\r\nSubject: " + encodedWord(subject) +
           "\r\nMIME-Version: 1.0\r\nContent-Type: text/plain; charset=utf-8\r\n"
           "Content-Transfer-Encoding: 8bit\r\n\r\n" +
           text + "\r\n";
}

SmtpRelay::SmtpRelay(std::string url, std::string from) : url_(std::move(url)), from_(std::move(from)) {
    static std::once_flag started;
    // libcurl's global set-up belongs to the whole process, so it runs once however many relays
    // are made.
    std::call_once(started, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

bool SmtpRelay::relay(const std::string& to, const std::string& message,
                      const std::atomic<bool>& abandon) const {
    Payload payload;
    payload.text = message;
    CURL* curl = curl_easy_init();
    if (!curl) return false;
    curl_slist* recipients = curl_slist_append(nullptr, ("<" + to + ">").c_str());
    const std::string sender = "<" + from_ + ">";
    curl_easy_setopt(curl, CURLOPT_URL, url_.c_str());
    curl_easy_setopt(curl, CURLOPT_MAIL_FROM, sender.c_str());
    curl_easy_setopt(curl, CURLOPT_MAIL_RCPT, recipients);
    curl_easy_setopt(curl, CURLOPT_READFUNCTION, readPayload);
    curl_easy_setopt(curl, CURLOPT_READDATA, &payload);
    curl_easy_setopt(curl, CURLOPT_UPLOAD, 1L);
    // Keeps libcurl from using signals for its timeouts, which does not go together with several
    // threads.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, 10L);
    // This limit covers the whole transfer, connecting included. Keep it well below the mail
    // queue's ClaimSeconds, or another worker could claim a mail still being sent.
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, 30L);
    // Without this libcurl never calls the progress function, and abandon would go unnoticed.
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, abandoned);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &abandon);
    const CURLcode result = curl_easy_perform(curl);
    // libcurl does not copy the recipient list, so it must live until the transfer is over.
    curl_slist_free_all(recipients);
    curl_easy_cleanup(curl);
    // A transfer broken off by abandon is not the relay's refusal, so it is not logged, though the
    // result is still false.
    if (result != CURLE_OK && !abandon) {
        std::fprintf(stderr, "frosto_service: the mail relay did not take a mail: %s\n",
                     curl_easy_strerror(result));
    }
    return result == CURLE_OK;
}

}  // namespace service
