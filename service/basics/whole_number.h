// A number written out whole in text from outside (a form field, a cookie, a
// path, a setting, the replay checker's answer): digits only, nothing before or after.
#pragma once

#include <charconv>
#include <optional>
#include <string_view>

namespace service {

template <typename Number>
std::optional<Number> wholeNumber(std::string_view text) {
    Number value{};
    if (text.empty() || text.front() == '+') return std::nullopt;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// The same, and from `low` to `high`.
template <typename Number>
std::optional<Number> wholeNumberBetween(std::string_view text, Number low, Number high) {
    const auto value = wholeNumber<Number>(text);
    if (!value || *value < low || *value > high) return std::nullopt;
    return value;
}

}  // namespace service
