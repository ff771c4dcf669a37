#include "platform/headless/headless_state.h"

namespace headless {

namespace detail {

State& state() {
    static State instance;
    return instance;
}

void advance(std::uint32_t ms) {
    state().clock += ms;
}

}  // namespace detail

void reset() {
    detail::state() = detail::State{};
    detail::resetLibraries();
}

}  // namespace headless
