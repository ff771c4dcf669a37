/*
 * Keeps one process-wide dlopen handle to SDL, which find searches; load also fills the small
 * table of core functions that startSubsystem and stopSubsystem call, so once load has returned, a
 * non-null handle means the table is complete.
 */
#include "platform/desktop/sdl_library.h"

#include <dlfcn.h>

namespace desktop::sdl {

namespace {

void* library = nullptr;

// What every subsystem needs of SDL itself.
struct Core {
    decltype(&SDL_SetHint) setHint = nullptr;
    decltype(&SDL_InitSubSystem) initSubSystem = nullptr;
    decltype(&SDL_QuitSubSystem) quitSubSystem = nullptr;
    decltype(&SDL_GetError) getError = nullptr;
};

Core core;

}  // namespace

bool load(std::string& error) {
    if (library != nullptr) return true;
    void* opened = dlopen("libSDL2-2.0.so.0", RTLD_NOW | RTLD_LOCAL);
    if (opened == nullptr) {
        const char* reason = dlerror();
        error = reason != nullptr ? reason : "libSDL2-2.0.so.0 cannot be loaded";
        return false;
    }
    // Set before the binds below, since bind goes through find, which returns null while this is
    // null.
    library = opened;
    if (!bind(core.setHint, "SDL_SetHint") || !bind(core.initSubSystem, "SDL_InitSubSystem") ||
        !bind(core.quitSubSystem, "SDL_QuitSubSystem") || !bind(core.getError, "SDL_GetError")) {
        error = "libSDL2-2.0.so.0 lacks the functions of SDL 2";
        dlclose(opened);
        // Keeps find and stopSubsystem off the closed handle and lets the next load start afresh.
        library = nullptr;
        return false;
    }
    return true;
}

void* find(const char* name) {
    return library != nullptr && name != nullptr ? dlsym(library, name) : nullptr;
}

bool startSubsystem(Uint32 subsystem, std::string& error) {
    if (!load(error)) return false;
    // SDL would otherwise turn SIGINT and SIGTERM into events that nobody reads.
    core.setHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (core.initSubSystem(subsystem) == 0) return true;
    error = core.getError();
    return false;
}

void stopSubsystem(Uint32 subsystem) {
    // SDL counts the starts of a subsystem, so it shuts down only when the last one is matched.
    if (library != nullptr) core.quitSubSystem(subsystem);
}

}  // namespace desktop::sdl
