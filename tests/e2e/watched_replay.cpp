// Writes a replay file of a short game to its end, and the last picture the game
// shows when it watches that replay, as the headless backend records it, so an
// end-to-end test can see that `frosto --replay` ends on the recorded picture.
// Prints how long the replay plays at the game's pace, in whole seconds.
// Usage: frosto_watched_replay REPLAY.frrp LAST.png
#include <cstdio>
#include <fstream>

#include "app/frame_clock.h"
#include "app/game_controller.h"
#include "app/game_state.h"
#include "app/program.h"
#include "graphics/resource_ids.h"
#include "platform/headless/headless.h"
#include "platform/wave_length.h"
#include "protocol/fnv1a.h"
#include "tests/support/png_file.h"
#include "world/replay.h"
#include "world/world.h"

namespace {

// The penguin runs left along the bottom corridor and stands there until the
// butterflies have caught it for the last time: with this seed, about a minute.
Replay recordedGame() {
    World world;
    if (!world.assembled) return {};
    world.useSeed(148);
    headless::setKeyHeld(platform::Key::Left, true);
    for (int tick = 0; tick < 50; ++tick) world.tick();
    headless::releaseAllKeys();
    while (!world.gameOver && world.replay.tickCount < MaxReplayTicks) world.tick();
    return world.replay;
}

bool writeFile(const char* path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s REPLAY.frrp LAST.png\n", argv[0]);
        return 2;
    }
    const Replay replay = recordedGame();
    if (replay.endChecksum == 0 || !writeFile(argv[1], packReplay(replay))) {
        std::fprintf(stderr, "the game did not end, or %s could not be written\n", argv[1]);
        return 1;
    }
    headless::reset();
    resetGameState();
    watchedReplay = replay;
    bool written = false;
    // The frames it takes at two ticks a frame, and a few to spare.
    headless::atFrame(replay.tickCount / 2 + 10, [&] {
        const headless::PresentedFrame& shown = headless::lastFrame();
        written = pictureChecksum(shown.indices.data(), shown.width, FrameWidth, FrameHeight) ==
                      replay.endChecksum &&
                  support::writePng(shown, argv[2]);
        headless::postCloseRequest();
    });
    if (runProgram() != 0 || !written) {
        std::fprintf(stderr, "the watched replay did not end on its recorded picture\n");
        return 1;
    }
    platform::ResourceBytes wave;
    platform::findResource(platform::ResourceType::Wave, platform::ResourceName::number(DeathSound), wave);
    // Two ticks a frame slot, and the pause of each death sound.
    const std::uint32_t ms =
        replay.tickCount * FrameClock::FrameSlot / 2 + (World::StartLives + 1) * platform::waveLengthMs(wave);
    std::printf("%u\n", ms / 1000 + 1);
    return 0;
}
