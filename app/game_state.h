// The game's process-wide state. Every variable of it lives in namespace game,
// declared beside what it belongs to:
//
//   graphics/frame_surface.h    paletteRequested
//   world/guarded_counter.h     tamperDetected, tamperSeenInRun
//   world/object_list.h         allObjects, butterflies, dots, pills
//   world/counter_display.h     bestScore
//   world/world.h               frameSurface, scoreDisplay, levelDisplay, livesDisplay, player
//   online/score_record.h       scoreRecord
//   online/registration_dialogs.h  bestElapsedMs, bestReplay
//   online/client_fields.h      executableByteCount
//   app/game_controller.h       gameController
//   app/program.h               lastOfferedBest
//   app/info_dialog.h           infoTextSelector
//
// and, kept static in their own files, the random generator's state, the loaded
// HTTP module and the settings in force.
#pragma once

inline namespace game {

// Puts all of it back as a fresh program finds it: no World, no controller, no
// objects, nothing tampered, no score, the build's default settings. The
// program's start and every test begin here; no World or controller may be
// alive when it is called.
void resetGameState();

}  // namespace game
