// The headless backend's state, shared by its service files.
#pragma once

#include <array>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/headless/headless.h"
#include "platform/sound_keeper.h"

namespace headless::detail {

struct ExtraResource {
    platform::ResourceType type;
    int id;
    std::string text;  // empty for a numbered resource
    std::vector<std::uint8_t> bytes;
    bool readable;
};

struct QueuedMessage {
    bool quit = false;
    int exitCode = 0;
    platform::WindowEvent event;
};

struct ScheduledAction {
    std::size_t frame;
    std::function<void()> action;
};

// How the seed requests are answered, and the one that is out.
struct SeedAnswers {
    bool network = false;
    std::optional<std::string> reply;  // scripted; none: nobody answers
    std::uint32_t delayMs = 0;
};
struct OutSeedRequest {
    SeedRequest request;
    SeedAnswers answers;
};

struct SoundDeviceLog;

struct State {
    std::uint32_t clock = 0;
    std::uint32_t readStep = 1;
    std::int64_t calendarEpoch = 0;
    std::size_t clockReads = 0;

    std::array<bool, 6> held{};
    std::array<bool, 6> pressed{};

    std::vector<PlayedSound> sounds;
    std::shared_ptr<SoundDeviceLog> soundDeviceLog;
    std::unique_ptr<platform::SoundKeeper> soundKeeper;  // after the log: it goes first

    std::vector<ExtraResource> extraResources;
    std::vector<std::pair<platform::ResourceType, int>> hiddenResources;

    std::vector<std::uint32_t> frameChecksums;
    std::vector<std::uint32_t> presentTimes;
    PresentedFrame lastFrame;
    int paletteRealisations = 0;

    int screenWidth = 1024;
    int screenHeight = 768;
    int windowScale = 0;

    bool windowExists = false;
    bool outOfSight = false;
    int eventWaits = 0;               // the program's waitForEvent calls
    std::uint32_t backInSightAt = 0;  // the clock's reading
    platform::WindowDescription windowDescription;
    std::set<int> greyedCommands;
    std::deque<QueuedMessage> messages;
    std::vector<ScheduledAction> scheduled;

    std::deque<DialogScript> dialogScripts;
    std::deque<DialogScript> waitScripts;
    std::vector<DialogRecord> dialogs;

    std::vector<std::string> openedPages;
    std::vector<SeedRequest> seedRequests;
    SeedAnswers seedAnswers;
    std::optional<OutSeedRequest> outSeedRequest;
    std::string executablePath;
    int processorType = 8664;
    std::vector<std::string> debugLines;

    std::map<std::string, std::string> environment;
    std::vector<std::string> startupErrors;
    std::string standardOutput;
};

State& state();

// Forgets the libraries that tests added or hid.
void resetLibraries();

// Moves the virtual clock forward, as time passing.
void advance(std::uint32_t ms);

}  // namespace headless::detail
