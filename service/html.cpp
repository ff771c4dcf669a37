/*
 * Builds the service's HTML pages as strings, with one function to escape text and another to set
 * a finished body into the common frame.
 */
#include "service/html.h"

// Goes through the source once and writes to a new string, so an ampersand it has written is not
// escaped again. Both kinds of quotes are replaced too, which makes the result fit for attribute
// values. Bytes of UTF-8 letters pass unchanged.
std::string escapeHtml(std::string_view text) {
    std::string escaped;
    escaped.reserve(text.size());
    for (const char c : text) {
        switch (c) {
            case '&':
                escaped += "&amp;";
                break;
            case '<':
                escaped += "&lt;";
                break;
            case '>':
                escaped += "&gt;";
                break;
            case '"':
                escaped += "&quot;";
                break;
            case '\'':
                escaped += "&#39;";
                break;
            default:
                escaped += c;
        }
    }
    return escaped;
}

// The title is plain text and is escaped at both places it appears.
std::string htmlPage(std::string_view title, std::string_view body) {
    std::string page =
        "<!DOCTYPE html>\n<html lang=\"sv\">\n<head>\n<meta charset=\"utf-8\">\n"
        "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n<title>";
    page += escapeHtml(title);
    page +=
        " – Vimmla</title>\n<style>body{font-family:sans-serif;max-width:46em;margin:1em auto;padding:0 1em}"
        "table{border-collapse:collapse;margin-bottom:1.5em}td,th{padding:.2em .8em;text-align:left}"
        "th{border-bottom:1px solid #888}.fel{color:#a00}label{display:block;margin:.5em 0}</style>\n"
        "</head>\n<body>\n<nav><a href=\"/\">Topplistor</a> · <a href=\"/registrera/\">Bli medlem</a> · "
        "<a href=\"/getpass.asp\">Glömt lösenordet</a> · <a href=\"/useradm/challenge/\">Utmana dina "
        "vänner</a></nav>\n"
        "<h1>";
    page += escapeHtml(title);
    page += "</h1>\n";
    // Goes in as it stands, being markup already: the caller must have escaped any outside text
    // within it.
    page += body;
    page += "\n</body>\n</html>\n";
    return page;
}
