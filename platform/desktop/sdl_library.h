// SDL2, opened at run time (libSDL2-2.0.so.0) by the first part of the game that
// needs it, so that a run that never gets there never loads SDL nor the many
// libraries it brings (sound servers, codecs, the system bus). Each user names
// the functions it calls and takes them with `bind`; without SDL installed those
// parts do without it and the game plays on.
#pragma once

#include <SDL.h>

#include <string>

namespace desktop::sdl {

// Loads the library on the first call (and tries again after a failure); false
// when it cannot be had, with the reason in `error`.
bool load(std::string& error);

// The function `name` of the loaded library, or null when SDL is not loaded or has none.
void* find(const char* name);

template <typename Function>
bool bind(Function*& entry, const char* name) {
    entry = reinterpret_cast<Function*>(find(name));
    return entry != nullptr;
}

// Starts one of SDL's subsystems (SDL_INIT_AUDIO, SDL_INIT_GAMECONTROLLER...),
// loading SDL first; SDL is told to leave the signals alone, as the game handles
// its own. False with SDL's reason in `error`.
bool startSubsystem(Uint32 subsystem, std::string& error);
// Ends a subsystem that startSubsystem started.
void stopSubsystem(Uint32 subsystem);

}  // namespace desktop::sdl
