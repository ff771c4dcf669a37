// Any bytes as the body of a score form, as the service reads it: either it is
// refused with a reason, or every value it gives back is within the game's limits.
#include <cstdint>
#include <string_view>

#include "protocol/score_protocol.h"
#include "service/scores/score_form_reader.h"

using namespace service;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    constexpr ScrambleKey Key = {0x46, 0x72, 0x6f, 0x73, 0x74, 0x6f, 0x39, 0x38};
    std::string problem;
    const auto form =
        readScoreForm(std::string_view(reinterpret_cast<const char*>(data), size), Key, problem);
    if (!form && problem.empty()) __builtin_trap();
    if (form && (form->email.size() > MaxEmailLength || form->password.size() > MaxPasswordLength))
        __builtin_trap();
    return 0;
}
