// Every resource of the game by its number in the executable: the pictures
// (RCDATA in the run-length format), the palette bitmap, the sounds, the menu
// and the dialog templates. The game, the asset generator and the tests all
// name them from here.
#pragma once

#include <array>

// ---- Pictures
constexpr int BackgroundPicture = 102;  // the maze and the side panel, the whole frame
constexpr std::array<int, 10> DigitPictures = {111, 112, 113, 114, 115, 116, 117, 118, 119, 120};  // 0 to 9
constexpr int DotPicture = 147;
constexpr int PillPicture = 151;
// The penguin and the butterflies looking up, right, down and left, in that order.
constexpr std::array<int, 4> PenguinPictures = {150, 149, 159, 148};
constexpr std::array<int, 4> ButterflyPictures = {155, 154, 152, 153};
constexpr int GameOverPicture = 160;
// The course banners of levels 2 to 10, in that order.
constexpr std::array<int, 9> CourseBannerPictures = {167, 165, 161, 163, 169, 168, 164, 162, 166};

// ---- The palette
constexpr int PaletteBitmapId = 139;

// ---- Sounds (WAVE)
constexpr int DeathSound = 142;   // played to its end when the penguin is caught
constexpr int EatSound = 143;     // a power pill or a butterfly eaten
constexpr int StartJingle = 145;  // the first tick of a new game

// ---- The menu and its commands, and the dialog templates
constexpr int GameMenu = 128;
enum MenuCommand : int {
    NewGame = 40001,
    GameRules = 40002,
    Exit = 40003,
    CompetitionRules = 40004,
    AboutVimmla = 40005,
    RegisterScore = 40006,
    ChallengeFriends = 40007,
    SponsorSite = 40008,
    VimmlaSite = 40009,
};
constexpr int InfoDialogTemplate = 129;
constexpr int LoginTemplate = 131;
constexpr int RegisterPromptTemplate = 135;
