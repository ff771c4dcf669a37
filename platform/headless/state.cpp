/*
 * Holds the one State that the headless services share, built on first use and overwritten in
 * place by reset.
 */
#include "platform/headless/headless_state.h"

namespace headless {

namespace detail {

State& state() {
    static State instance;
    return instance;
}

}  // namespace detail

void reset() {
    detail::state() = detail::State{};
    detail::resetLibraries();
}

}  // namespace headless
