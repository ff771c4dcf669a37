// The service's pages are HTML in UTF-8; every text from outside goes in escaped.
#pragma once

#include <string>
#include <string_view>

std::string escapeHtml(std::string_view text);

// A whole page with the service's heading and menu around `body` (HTML).
std::string htmlPage(std::string_view title, std::string_view body);
