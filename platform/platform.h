// The one seam between the game and the operating system. The game core includes
// this header and the C++ standard library, nothing else; each backend defines
// every service declared here. Texts crossing the seam are Windows-1252 bytes,
// ended by a zero byte; the backends convert to and from their own encodings.
//
// What every backend keeps to, beyond each declaration's own words:
// - A null text counts as the empty text; a null name (of a file, a library, a
//   variable) finds nothing.
// - The window, its messages, the dialogs and the frame belong to the thread
//   that made the window.
// - Nothing here throws; failures are the return values given.
// - A score attempt runs aside (DialogHost::runAside) and calls, from that
//   thread, the clocks, files and the executable's path, the processor type,
//   the run-time library and the HTTP module, while the window's thread paints
//   and reads the clock: those services bear being called from both at once.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace platform {

// ---- Clock -------------------------------------------------------------------

// Milliseconds from a monotonic source. The value wraps at 2^32; differences
// taken in unsigned 32-bit arithmetic stay correct across the wrap.
std::uint32_t milliseconds();

// Gives up the processor for about `ms` milliseconds. (The headless backend moves
// its virtual clock instead; so does reading the clock, one step per read.)
void sleepMilliseconds(std::uint32_t ms);

// Gives up the processor until milliseconds() reads `due`, waking as close to
// that moment as the system allows (an absolute-time sleep where it has one, so
// no time is lost to the moment of the call). A `due` already reached, that is
// one for which due - now, taken unsigned, is 0 or 2^31 or more, returns at once.
void sleepUntil(std::uint32_t due);

// Whole seconds of the calendar clock, as the C library's time().
std::int64_t calendarSeconds();

// Reads the calendar clock in a tight loop, as calendarSeconds() reads it, until a
// reading is greater than `last`, and returns how many readings were not: how
// often the clock can be read before it passes `last`. It holds its caller for up
// to a second or two; a backend may run the loop away from the window's thread
// (the browser's does, so that its page goes on meanwhile).
std::int64_t countCalendarReadings(std::int64_t last);

// ---- Keys --------------------------------------------------------------------

enum class Key { Left, Right, Up, Down, Space, F1 };

// True while the key is held, or when it was pressed since the last query of
// that key. Keys count only while the game window has the keyboard focus.
bool keyState(Key key);

// ---- Sound -------------------------------------------------------------------

enum class SoundMode {
    Async,  // returns at once; a new sound replaces the one playing
    ToEnd,  // returns when the sound has ended
};

// Plays the WAVE resource `waveId`. Without an audio device nothing is heard
// and the call still behaves as its mode says. An id with no WAVE resource plays
// nothing and returns at once.
void playSound(int waveId, SoundMode mode);

// ---- Resources ---------------------------------------------------------------

enum class ResourceType { RcData, Bitmap, Wave, Menu, Dialog };

// A resource is named by number or by text; only a text name can also serve as
// a file path for the picture loader's fallbacks. The executable's own resources
// are numbered, so a text name is Missing unless a backend holds one by that
// name (the headless backend's test resources). Debt: the text name mixes
// resources and files, kept because the picture loader's fallbacks rely on it.
struct ResourceName {
    int id = 0;
    const char* text = nullptr;  // when set, the name is this text, not `id`

    static constexpr ResourceName number(int value) { return {value, nullptr}; }
    static constexpr ResourceName named(const char* value) { return {0, value}; }
};

struct ResourceBytes {
    const std::uint8_t* data = nullptr;
    std::size_t size = 0;
};

enum class ResourceLookup {
    Missing,     // no such resource
    Found,       // `bytes` holds it, valid for the whole run
    Unreadable,  // the resource exists but its bytes cannot be obtained
};

ResourceLookup findResource(ResourceType type, const ResourceName& name, ResourceBytes& bytes);

// ---- Window ------------------------------------------------------------------

struct WindowEvent {
    enum class Kind {
        Create,           // the window is being made
        Command,          // a menu command; `command` holds its id
        CloseRequest,     // close box, system menu or Alt-F4
        Destroy,          // the window is going away
        QueryNewPalette,  // the window should realise its palette again
        PaletteChanged,   // another window changed the palette
        Paint,            // the client area wants painting
    };
    Kind kind = Kind::Paint;
    int command = 0;
};

using WindowProcedure = void (*)(const WindowEvent& event);

struct WindowDescription {
    const char* className = "";
    const char* title = "";
    int menuId = 0;       // MENU resource shown as the menu bar
    int clientWidth = 0;  // the picture, in frame pixels: the client area at scale 1
    int clientHeight = 0;
    WindowProcedure procedure = nullptr;
    // The whole-pixel scale the window opens at, 1 to MaxScale; 0 lets the backend
    // choose the largest at which the window, menu bar included, takes at most two
    // thirds of the screen's height.
    int scale = 0;
};

constexpr int MaxScale = 8;

// Creates and shows the one game window; false when it cannot be made.
//
// The backend scales the picture itself: every frame pixel is shown as s x s
// screen pixels, s whole, never smoothed. The window opens with a client area of
// s times the picture below a menu bar whose text is drawn at s as well; it can
// be resized and maximised (never below scale 1), and F11 or Alt+Enter switches
// it to full screen and back. Whatever the client area's size, the picture takes
// the largest whole scale that fits it, centred on black; the menu bar follows
// it, and a dialog is laid out at the window's scale when it opens.
bool createGameWindow(const WindowDescription& description);

// Shows the menu command as one that can be chosen, or greyed while it would do
// nothing; a greyed command is not sent. Every command starts enabled.
void enableMenuCommand(int command, bool enabled);

// What the system does with an event the window procedure does not handle:
// a close request destroys the window, which sends Destroy to the procedure.
void defaultWindowProcedure(const WindowEvent& event);

// Looks at the queue without removing anything and never blocks.
bool messageWaiting();

// Takes one message and dispatches it to the window procedure. Returns 1 for an
// ordinary message, 0 for the quit message (its exit code in `exitCode`) and
// -1 on an error. Waits for a message when none is queued: the main loop asks
// messageWaiting first, so that it never blocks.
int takeMessage(int& exitCode);

// Queues the quit message with `exitCode`.
void postQuit(int exitCode);

// True while the player cannot see the game window: minimised, wholly covered
// by other windows, or on a page the browser hides. The game stands still
// meanwhile. A takeMessage that waits while the window is out of sight returns
// once it is seen again: the backend queues a Paint then, or wakes it now and
// then to look again where the system tells nothing.
// False while there is no window.
bool windowOutOfSight();

// Sleeps until the window system has something for the game: a message, a key,
// a repaint, a timer of the backend's own. For a picture that stands still, so
// that the loop need not draw it again 25 times a second to see a key.
void waitForEvent();

// Invalidates the whole client area without erasing and has the window
// updated at once: the procedure receives Paint before this returns.
void repaintWindow();

// A paint of the game window, between beginPaint and endPaint. Debt: the core
// only hands the context on (presentFrame draws through the window itself); it
// stays so that a paint is begun and ended where the game expects one.
struct PaintContext;
PaintContext* beginPaint();
void endPaint(PaintContext* paint);

// ---- Paletted frame ------------------------------------------------------------

struct Rgb {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
};
// Always 256 entries: a colour table of more entries is cut to its first 256 by
// the core before it crosses the seam, one of fewer is filled up with black.
using Palette = std::array<Rgb, 256>;

struct FrameView {
    const std::uint8_t* pixels = nullptr;
    int stride = 0;  // bytes from one row to the next
    int width = 0;
    int height = 0;
};

// Size of the game window's client area in frame pixels: the picture's size
// while the window exists, at whatever scale it is shown; 0 x 0 without one.
void clientSize(int& width, int& height);

// Realises `palette` on the game window: what a paletted display shows for the
// indices. A true-colour display has nothing to realise; the colours given to
// presentFrame are what it shows.
void realisePalette(const Palette& palette);

// Shows the top-left width x height pixels of `frame` as the window's picture,
// each index through `colours`, scaled and centred as createGameWindow says. A
// frame equal to the last one shown may cost nothing. A frame without pixels,
// or with no width or height, shows nothing; without a window nothing is shown.
void presentFrame(const FrameView& frame, const Palette& colours);

// ---- Dialogs -------------------------------------------------------------------

// What a dialog procedure may do with the dialog it serves.
class DialogHost {
public:
    virtual void setTitle(const char* text) = 0;
    virtual void setItemText(int controlId, const char* text) = 0;
    // Copies at most capacity - 1 bytes of the control's text and a terminator;
    // returns the number of bytes copied (0, with nothing written, for capacity 0).
    // A control the template does not have reads as the empty text.
    virtual std::size_t getItemText(int controlId, char* buffer, std::size_t capacity) = 0;
    virtual void end(int result) = 0;
    // Runs `work` on a thread of its own and returns when it has finished,
    // serving the window system meanwhile: the dialog and the game window keep
    // repainting and the procedure keeps hearing its events (commands included:
    // it is the procedure that ignores them), while the dialog's fields take no
    // typing. Without a thread to be had, `work` runs on this one.
    virtual void runAside(const std::function<void()>& work) = 0;

protected:
    ~DialogHost() = default;
};

struct DialogEvent {
    enum class Kind {
        Open,     // the dialog has been laid out and is about to show
        Command,  // a button, Enter (the default button) or Escape/close (2)
        Other,    // any other message: painting, moving, focus, timers
    };
    Kind kind = Kind::Other;
    int command = 0;
};

class DialogProcedure {
public:
    virtual ~DialogProcedure() = default;
    virtual void handle(DialogHost& dialog, const DialogEvent& event) = 0;
};

// Runs DIALOG resource `templateId` modally over the game window until the
// procedure ends it. Returns the result given to end(), or -1 when the dialog
// cannot be run (no such template, no window).
int runDialog(int templateId, DialogProcedure& procedure);

// ---- Web page ------------------------------------------------------------------

// Shows `url` in the user's browser and returns at once, never waiting for the
// browser. An empty address opens nothing.
void openWebPage(const char* url);

// ---- The seed of a new game ------------------------------------------------------

// The most of a seed reply that is ever kept, and how long a request may take
// in all: a little longer than the butterflies' four seconds in the middle,
// after which a seed comes too late to matter.
constexpr std::size_t MaxSeedReplyBytes = 128;
constexpr std::uint32_t SeedRequestTimeoutMs = 5000;

// Asks the service at `host`:`port` for `path` with an HTTP GET, in the
// background, and returns at once, never waiting on the network. One request
// is out at a time: while one is, this starts none, and that one's reply goes
// to the next take. A reply that came and was not taken is dropped here.
// (The browser asks the page's own origin, whatever the host.)
void startSeedRequest(const char* host, std::uint16_t port, const char* path);

// True once for each request that was answered with HTTP 200 within
// SeedRequestTimeoutMs: its body, at most MaxSeedReplyBytes of it, in `reply`.
// False while it is out, and for a request that failed, timed out or got any
// other answer. Never blocks; it is called from the window's thread only.
bool takeSeedReply(std::string& reply);

// ---- Run-time library ------------------------------------------------------------

// Loads a library by name; null when it cannot be loaded.
void* loadLibrary(const char* name);

// Finds a function of a loaded library by name; null when it is missing.
void* findFunction(void* library, const char* name);

// The HTTP module that the score submission loads by the name "WinINet": the
// eight functions it looks up by name, with these signatures. A handle is null
// on failure; the BOOL-like results are 1 on success and 0 on failure. Debt: the
// signatures are the Windows library's own, so that the real one can be loaded
// on Windows; the Linux backends provide them on libcurl.
namespace http {
using Handle = void*;
constexpr std::uint32_t OpenTypePreconfig = 0;  // the system's proxy settings
constexpr std::uint32_t ServiceHttp = 3;
constexpr std::uint16_t DefaultPort = 80;
constexpr std::uint32_t NoAutoRedirect = 0x00200000;  // request flag: a redirect is the reply, never followed
constexpr std::uint32_t QueryStatusNumber =
    19 | 0x20000000;  // info level: the HTTP status as a 32-bit number

using InternetOpenFn = Handle (*)(const char* agent, std::uint32_t accessType, const char* proxy,
                                  const char* proxyBypass, std::uint32_t flags);
using InternetConnectFn = Handle (*)(Handle internet, const char* host, std::uint16_t port, const char* user,
                                     const char* password, std::uint32_t service, std::uint32_t flags,
                                     std::uintptr_t context);
using InternetReadFileFn = int (*)(Handle request, void* buffer, std::uint32_t bytesToRead,
                                   std::uint32_t* bytesRead);
using InternetGetLastResponseInfoFn = int (*)(std::uint32_t* error, char* buffer,
                                              std::uint32_t* bufferLength);
using HttpOpenRequestFn = Handle (*)(Handle connection, const char* verb, const char* object,
                                     const char* version, const char* referrer, const char** acceptTypes,
                                     std::uint32_t flags, std::uintptr_t context);
using HttpSendRequestFn = int (*)(Handle request, const char* headers, std::uint32_t headersLength,
                                  const void* body, std::uint32_t bodyLength);
using InternetCloseHandleFn = int (*)(Handle handle);
using HttpQueryInfoFn = int (*)(Handle request, std::uint32_t infoLevel, void* buffer,
                                std::uint32_t* bufferLength, std::uint32_t* index);
}  // namespace http

// ---- Files -----------------------------------------------------------------------

// Reads a whole file of at most `maxBytes` bytes. False, with `bytes` in no
// particular state, when it cannot be opened or read, or is larger.
bool readFile(const char* path, std::vector<std::uint8_t>& bytes, std::size_t maxBytes);

// Writes the full path of the running executable with a terminator and returns
// its length. A path that does not fit into capacity - 1 bytes is never cut
// short: the result is 0, as for any other failure.
std::size_t executablePath(char* buffer, std::size_t capacity);

// ---- Compression -----------------------------------------------------------------

// The bytes as one zlib stream, at the best compression.
std::vector<std::uint8_t> compressBytes(const std::vector<std::uint8_t>& bytes);

// Inflates one zlib stream into `bytes`, never holding more than `maxBytes` of
// it: false, with `bytes` in no particular state, when the stream is damaged,
// ends early, is followed by anything, or inflates to more than `maxBytes`.
bool inflateBytes(const std::uint8_t* data, std::size_t size, std::size_t maxBytes,
                  std::vector<std::uint8_t>& bytes);

// ---- Environment and start-up errors ----------------------------------------------

// The value of the environment variable `name` in `value`; false, with `value`
// left as it was, when the variable is not set. A variable set to the empty
// text is set.
bool environmentVariable(const char* name, std::string& value);

// Tells whoever started the game, in one line, why it cannot start: standard
// error, or where a program without a console has its messages. The backend
// ends the line.
void startupError(const char* line);

// Writes `text`, lines ended by the caller, to standard output: what the program
// answers when asked for its usage or version. A program that has no output of
// its own (one started from the Windows desktop) shows it in a message box.
void standardOutput(const char* text);

// ---- Processor and debug text ------------------------------------------------------

// The processor type number in the Windows numbering (386, 486, 586, 8664, ...).
int processorType();

// One line for a debugger (standard error on Linux). The backend ends the line:
// a text that already ends in a newline gets no second one. An empty text
// writes nothing.
void debugText(const char* text);

}  // namespace platform
