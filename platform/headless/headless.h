// Control of the headless backend, for tests and benchmarks: a virtual clock,
// scripted keys, window messages and dialogs, and recordings of everything the
// game shows, plays and opens. Nothing here waits for real time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace headless {

// Puts every service back to its start: clock at 0, no keys, no recordings,
// no scripts, no extra resources, no window.
void reset();

// ---- Clock: moves only when the program sleeps, reads it, or plays a sound to its end.
void setClock(std::uint32_t ms);
std::uint32_t clock();                        // the reading, without moving it
void setReadStep(std::uint32_t ms);           // how far each read moves the clock (default 1)
void setCalendarEpoch(std::int64_t seconds);  // calendar seconds at clock 0
std::size_t clockReads();                     // reads of the millisecond clock so far
int eventWaits();                             // the program's waits for an event so far

// ---- Keys
void setKeyHeld(platform::Key key, bool held);
void pressKey(platform::Key key);  // counts as pressed at the next query of that key only
void releaseAllKeys();

// ---- Sounds
struct PlayedSound {
    int id;
    platform::SoundMode mode;
    std::uint32_t at;  // clock when it started
};
const std::vector<PlayedSound>& sounds();
// From now on sounds also go to a stand-in sound device, kept as the desktop's is
// (opened for a sound, closed as soon as it is silent, off the program's thread),
// whose every close takes `closeMs`: of the clock when the program's own thread
// closes it, of real time on any other.
void useSoundDevice(std::uint32_t closeMs);
struct SoundDeviceRecord {
    int opens = 0;
    int closes = 0;
    int closesOnProgramThread = 0;
    std::vector<int> started;  // the waves it played, in order
};
SoundDeviceRecord soundDevice();

// ---- Resources: extra ones for tests, found before the embedded ones.
void addResource(platform::ResourceType type, const platform::ResourceName& name,
                 std::vector<std::uint8_t> bytes, bool readable = true);
void hideResource(platform::ResourceType type, int id);  // as if it were missing

// ---- Frames
struct PresentedFrame {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> indices;  // width x height, top row first
    platform::Palette colours{};
    std::uint32_t at = 0;
};
std::size_t presentCount();
std::uint32_t presentedAt(std::size_t index);    // the clock when that frame was presented
std::uint32_t frameChecksum(std::size_t index);  // FNV-1a of the indices of every presented frame
const PresentedFrame& lastFrame();               // only valid when presentCount() > 0
int paletteRealisations();

// ---- Screen: the window opens on it and shows the last frame at its scale.
void setScreenSize(int width, int height);  // default 1024 x 768
int windowScale();                          // the scale the window opened at; 0 before
struct ScreenPicture {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;  // 0x00RRGGBB, width x height, top row first
};
// The last presented frame as the window's picture, each pixel windowScale() times
// in both directions; empty without a window or a frame.
ScreenPicture screenPicture();

// ---- Window and messages
const platform::WindowDescription& windowDescription();
void postCommand(int commandId);         // as if chosen from the menu, greyed or not
bool menuCommandEnabled(int commandId);  // as enableMenuCommand left it
void postCloseRequest();                 // as if the close box was clicked
void postPaletteRequest();
// The window goes out of sight now, for `ms` of the clock, and comes back into
// sight with a Paint. A program that waits for a message meanwhile waits until then.
void putOutOfSight(std::uint32_t ms);
// Runs `action` at the first message-queue check after `presentCount()` has reached `frame`.
void atFrame(std::size_t frame, std::function<void()> action);

// ---- Dialogs
// What a script can do with a running dialog. Pressing a button sends its
// command to the dialog procedure at once.
class ScriptedDialog {
public:
    virtual int templateId() const = 0;
    virtual std::string title() const = 0;
    virtual std::string text(int controlId) const = 0;
    virtual void type(int controlId, const std::string& text) = 0;  // replaces the control's text
    virtual void press(int commandId) = 0;
    virtual bool ended() const = 0;

protected:
    ~ScriptedDialog() = default;
};
using DialogScript = std::function<void(ScriptedDialog&)>;
// Queues a script for the next opening of any dialog; scripts run in order. A
// dialog that opens with no script, or that its script leaves open, is closed
// by the backend and runDialog returns -1.
void scriptDialog(DialogScript script);
// Queues a script for the next time a dialog serves the window system while
// work runs aside (a registration being sent); the script runs once inside
// that wait, while the work goes on.
void scriptDialogWait(DialogScript script);

struct DialogRecord {
    int templateId;
    std::string title;
    int result;  // what runDialog returned
};
const std::vector<DialogRecord>& dialogs();

// ---- Web pages, files, processor, debug text
const std::vector<std::string>& openedPages();
void setExecutablePath(const std::string& path);  // default: the test executable itself
void setProcessorType(int type);                  // default 8664
const std::vector<std::string>& debugLines();

// ---- Environment: empty after reset(); the process's own environment is not read.
void setEnvironmentVariable(const std::string& name, const std::string& value);
void unsetEnvironmentVariable(const std::string& name);
const std::vector<std::string>& startupErrors();
const std::string& standardOutput();  // everything written to it, in order

// ---- Seed requests: by default nobody answers them and nothing leaves the
// process, as with a service that is down; each request is out for
// platform::SeedRequestTimeoutMs of the clock and then fails.
struct SeedRequest {
    std::string host;
    std::uint16_t port = 0;
    std::string path;
    std::uint32_t at = 0;  // clock when it was made
};
const std::vector<SeedRequest>& seedRequests();
// Every later request is answered with `reply`, the body of an HTTP 200
// answer, `delayMs` of the clock after it was made; a delay past the request's
// bound is no answer.
void answerSeedRequests(std::string reply, std::uint32_t delayMs);
// Every later request goes to its host for real (a service the test started),
// and what the host answers counts `delayMs` of the clock after it was made:
// the backend asks it then, and waits for it in real time, within the bound.
void sendSeedRequests(std::uint32_t delayMs);

// ---- Run-time libraries: by default "WinINet" is the curl-backed HTTP module.
// A test may put a library of its own under a name, with its function table.
void addLibrary(const std::string& name, std::function<void*(const char* function)> find);
void hideLibrary(const std::string& name);
int libraryLoads();  // how many times loadLibrary was called

}  // namespace headless
