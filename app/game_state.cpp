/*
 * Returns the globals scattered over the program to their starting values in one place. A new
 * global needs its line here too, or its value outlives the reset.
 */
#include "app/game_state.h"

#include "app/game_controller.h"
#include "app/info_dialog.h"
#include "app/program.h"
#include "graphics/frame_surface.h"
#include "online/client_fields.h"
#include "online/http_library.h"
#include "online/registration_dialogs.h"
#include "online/score_record.h"
#include "online/settings.h"
#include "world/counter_display.h"
#include "world/guarded_counter.h"
#include "world/object_list.h"
#include "world/random_generator.h"
#include "world/world.h"

inline namespace game {

void resetGameState() {
    paletteRequested = false;

    // The last list that drops an object destroys it.
    allObjects.clear();
    butterflies.clear();
    dots.clear();
    pills.clear();
    tamperDetected = false;
    tamperSeenInRun = false;
    bestScore.set(0);
    // Here and below, pointers are only set to null and nothing is deleted through them, so their
    // owners must already have let go of the objects.
    frameSurface = nullptr;
    scoreDisplay = nullptr;
    levelDisplay = nullptr;
    livesDisplay = nullptr;
    player = nullptr;
    seedRandom(0);

    scoreRecord = ScoreRecord{};
    bestElapsedMs = 0;
    bestReplay = Replay{};
    executableByteCount = 0;
    forgetHttpLibrary();

    gameController = nullptr;
    lastOfferedBest = 0;
    infoTextSelector = 0;
    // Overwrites the settings in force, so settings must be loaded after this function, not
    // before.
    restoreDefaultSettings();
}

}  // namespace game
