// Every call of the browser program into JavaScript, in one place: the page's
// side of each is in page/ (Module.frostoPage and its parts). Only
// page_calls.cpp (and compression.cpp, for the zlib streams a build without the
// page uses as well) defines them; every other file of the backend sees them
// declared. The program asks, the page answers: nothing here calls back into the
// program, which may be suspended (ASYNCIFY) while the page runs.
#pragma once

#include <emscripten.h>

#include <cstddef>
#include <cstdint>

// A call that returns at once (FROSTO_PAGE_CALL) or one the program is suspended
// in until the page's promise settles (FROSTO_PAGE_WAIT). Declared, each is the
// same import of "env" that its definition makes.
#define FROSTO_DECLARED_CALL(ret, name, import, params) extern "C" ret name params EM_IMPORT(import);
#ifdef FROSTO_DEFINE_PAGE_CALLS
#define FROSTO_PAGE_CALL EM_JS
#define FROSTO_PAGE_WAIT EM_ASYNC_JS
#else
#define FROSTO_PAGE_CALL(ret, name, params, ...) FROSTO_DECLARED_CALL(ret, name, name, params)
#define FROSTO_PAGE_WAIT(ret, name, params, ...) FROSTO_DECLARED_CALL(ret, name, __asyncjs__##name, params)
#endif
#ifdef FROSTO_DEFINE_STREAM_CALLS
#define FROSTO_STREAM_WAIT EM_ASYNC_JS
#else
#define FROSTO_STREAM_WAIT(ret, name, params, ...) FROSTO_DECLARED_CALL(ret, name, __asyncjs__##name, params)
#endif

// clang-format off

// ---- The window, its menu and the page's events (game_window.cpp, message_pump.cpp) ----

FROSTO_PAGE_CALL(void, frostoOpenWindow, (const char* title, const char* menu, int width, int height), {
    Module.frostoPage.openWindow(UTF8ToString(title), JSON.parse(UTF8ToString(menu)), width, height);
});
FROSTO_PAGE_CALL(int, frostoEventsWaiting, (), { return Module.frostoPage.eventsWaiting(); });
FROSTO_PAGE_CALL(int, frostoPageHidden, (), { return document.hidden ? 1 : 0; });
FROSTO_PAGE_CALL(int, frostoHolding, (), { return Module.frostoPage.holding() ? 1 : 0; });
// The next menu command, or 0 when none is queued.
FROSTO_PAGE_CALL(int, frostoNextCommand, (), { return Module.frostoPage.nextCommand(); });
FROSTO_PAGE_CALL(void, frostoEnded, (int code), { Module.frostoPage.ended(code); });
FROSTO_PAGE_CALL(void, frostoEnableCommand, (int command, int enabled), {
    Module.frostoPage.enableCommand(command, enabled !== 0);
});
// Suspends the program until the page hears something: a key, a touch, a menu
// command, a new size, the tab shown or hidden.
FROSTO_PAGE_WAIT(void, frostoNextEvent, (), { await Module.frostoPage.nextEvent(); });

// ---- Keys (keys.cpp) ----

// 1 when the key is held or was pressed since the last question about it.
FROSTO_PAGE_CALL(int, frostoKeyState, (int key), { return Module.frostoPage.keyState(key); });

// ---- The picture (frame_display.cpp) ----

// The largest whole scale at which the picture fits the page's area in device
// pixels, or the scale asked for when one was.
FROSTO_PAGE_CALL(int, frostoPictureScale, (int width, int height, int asked), {
    return Module.frostoPage.pictureScale(width, height, asked);
});
FROSTO_PAGE_CALL(void, frostoFramePresented, (), { Module.frostoPage.framePresented(); });
// The picture of `width` x `height` frame pixels shown at `scale` device pixels to one.
FROSTO_PAGE_CALL(void, frostoScalePicture, (int width, int height, int scale), {
    Module.frostoPage.scalePicture(width, height, scale);
});
// Rows `top` up to `top + rows` of the picture onto the canvas.
FROSTO_PAGE_CALL(void, frostoShowPicture, (const std::uint32_t* pixels, int width, int height, int top, int rows), {
    Module.frostoPage.showPicture(new Uint8ClampedArray(HEAPU8.buffer, pixels, width * height * 4), width,
                                  height, top, rows);
});

// ---- Dialogs (dialogs.cpp) ----

FROSTO_PAGE_CALL(void, frostoOpenDialog, (const char* description), {
    Module.frostoPage.openDialog(JSON.parse(UTF8ToString(description)));
});
// The next command of the dialog, or -1 when none is queued.
FROSTO_PAGE_CALL(int, frostoDialogCommand, (), { return Module.frostoPage.dialogCommand(); });
FROSTO_PAGE_CALL(void, frostoCloseDialog, (), { Module.frostoPage.closeDialog(); });
FROSTO_PAGE_CALL(void, frostoSetDialogTitle, (const char* text), {
    Module.frostoPage.setDialogTitle(UTF8ToString(text));
});
FROSTO_PAGE_CALL(void, frostoSetControlText, (int id, const char* text), {
    Module.frostoPage.setControlText(id, UTF8ToString(text));
});
// A malloc'ed UTF-8 copy of the control's text; null for a control the dialog lacks.
FROSTO_PAGE_CALL(char*, frostoControlText, (int id), {
    return Module.frostoPage.copyForProgram(Module.frostoPage.controlText(id));
});

// ---- Sound (sound.cpp) ----

FROSTO_PAGE_CALL(void, frostoPlayWave, (int id, const std::uint8_t* data, std::size_t size), {
    Module.frostoPage.playWave(id, HEAPU8.slice(data, data + size));
});

// ---- The score form: its exchange (fetch_module.cpp) and the speed probe (clock.cpp) ----

// Fills `reply` (at most `limit` bytes) and returns the HTTP status; a redirect is
// 302, whatever its own number, since the browser keeps that from the page. A
// negative result is a failure: -1 the peer could not be reached, -2 too slow.
FROSTO_PAGE_WAIT(int, frostoFetch,
                 (const char* verb, const char* object, const char* headers, const char* body, int bodyLength,
                  char* reply, int limit, int* replyLength, int timeoutMs), {
    return await Module.frostoPage.post(
        UTF8ToString(verb), UTF8ToString(object), UTF8ToString(headers),
        HEAPU8.slice(body, body + bodyLength), reply, limit, replyLength, timeoutMs);
});

// How often the calendar clock can be read before it passes the second `last`,
// counted in a worker of the page.
FROSTO_PAGE_WAIT(double, frostoCountCalendarReadings, (double last), {
    return await Module.frostoPage.countCalendarReadings(last);
});

// ---- A new game's seed request (seed_request.cpp) ----

// Starts the request of `path` on the page's own origin, unless one is out; a reply
// not yet taken is dropped.
FROSTO_PAGE_CALL(void, frostoStartSeedRequest, (const char* path, int limit, int timeoutMs), {
    Module.frostoPage.startSeedRequest(UTF8ToString(path), limit, timeoutMs);
});
// The reply's length, its bytes copied into `into`; -1 when there is none to take.
FROSTO_PAGE_CALL(int, frostoTakeSeedReply, (char* into, int capacity), {
    const bytes = Module.frostoPage.takeSeedReply();
    if (bytes === null) return -1;
    const count = Math.min(bytes.length, capacity);
    HEAPU8.set(bytes.subarray(0, count), into);
    return count;
});

// ---- The page's files, settings, web pages and console (files.cpp, environment.cpp, ...) ----

// The size of the page's file `name`, or -1 when it has none by that name.
FROSTO_PAGE_CALL(double, frostoFileSize, (const char* name), {
    return Module.frostoPage.fileSize(UTF8ToString(name));
});
FROSTO_PAGE_CALL(void, frostoCopyFile, (const char* name, std::uint8_t* into), {
    HEAPU8.set(Module.frostoPage.file(UTF8ToString(name)), into);
});
// A malloc'ed UTF-8 copy of the value, or null when the address does not set it.
FROSTO_PAGE_CALL(char*, frostoSetting, (const char* name), {
    return Module.frostoPage.copyForProgram(Module.frostoPage.setting(UTF8ToString(name)));
});
FROSTO_PAGE_CALL(void, frostoStartupError, (const char* line), {
    Module.frostoPage.startupError(UTF8ToString(line));
});
FROSTO_PAGE_CALL(void, frostoOpenTab, (const char* url), { Module.frostoPage.openTab(UTF8ToString(url)); });
FROSTO_PAGE_CALL(void, frostoConsoleLine, (const char* text), {
    const line = UTF8ToString(text);
    console.log(line.endsWith("\n") ? line.slice(0, -1) : line);
});

// ---- The browser's zlib streams (compression.cpp; Node has them too) ----

// A malloc'ed block of the compressed (or inflated) bytes, their count in `count`;
// null when the stream is damaged, ends early, is followed by anything, or grows
// past `limit`.
FROSTO_STREAM_WAIT(std::uint8_t*, frostoZlib,
                   (int inflate, const std::uint8_t* data, std::size_t size, std::size_t limit, std::size_t* count), {
    try {
        const coder = inflate ? new DecompressionStream("deflate") : new CompressionStream("deflate");
        const reader = new Blob([HEAPU8.slice(data, data + size)]).stream().pipeThrough(coder).getReader();
        const parts = [];
        let total = 0;
        for (;;) {
            const next = await reader.read();
            if (next.done) break;
            total += next.value.length;
            if (total > limit) {
                reader.cancel();
                return 0;
            }
            parts.push(next.value);
        }
        const out = _malloc(Math.max(total, 1));
        let at = out;
        for (const part of parts) {
            HEAPU8.set(part, at);
            at += part.length;
        }
        HEAPU32[count >> 2] = total;
        return out;
    } catch (problem) {
        return 0;
    }
});

// clang-format on
