/*
 * Builds a game in a fixed order, from empty lists to a laid-out level, and takes it down again.
 * The World owns the pictures and lends plain pointers to the counters and the penguin, while game
 * objects are handed to the object lists. The global pointers and the lists are shared between
 * Worlds, so they serve one World at a time.
 */
#include "world/world.h"

#include <new>

#include "graphics/resource_ids.h"
#include "world/actors/player.h"
#include "world/counter_display.h"
#include "world/panel_layout.h"
#include "world/random_generator.h"

inline namespace game {
FrameSurface* frameSurface = nullptr;
CounterDisplay* scoreDisplay = nullptr;
CounterDisplay* levelDisplay = nullptr;
CounterDisplay* livesDisplay = nullptr;
Player* player = nullptr;
}  // namespace game

namespace {

std::unique_ptr<Image> loadPicture(int id) {
    return std::unique_ptr<Image>(new (std::nothrow) Image(platform::ResourceName::number(id)));
}

// N ties both arrays to one length, so a picture set with a missing id does not compile.
template <std::size_t N>
bool loadPictureSet(std::array<std::unique_ptr<Image>, N>& images, const std::array<int, N>& ids) {
    for (std::size_t i = 0; i < N; ++i) {
        images[i] = loadPicture(ids[i]);
        if (!images[i]) return false;
    }
    return true;
}

// The pointers own nothing: whoever keeps them must not use them once the World has reset its
// images.
template <std::size_t N>
std::array<Image*, N> borrowed(const std::array<std::unique_ptr<Image>, N>& images) {
    std::array<Image*, N> pointers{};
    for (std::size_t i = 0; i < N; ++i) pointers[i] = images[i].get();
    return pointers;
}

// Takes the pointer by reference so that the global itself becomes null. Deleting null does
// nothing, so a World that stopped halfway through assembly is taken down the same way.
template <class T>
void destroy(T*& pointer) {
    delete pointer;
    pointer = nullptr;
}

}  // namespace

World::World() {
    assembled = assemble();
}

bool World::assemble() {
    // The objects of the previous World go first, before anything of this one is made.
    allObjects.clear();
    butterflies.clear();
    dots.clear();
    pills.clear();
    tamperDetected = false;
    useSeed(platform::milliseconds());
    // The keyboard keeps the address of this World's own replay, which holds because a World
    // cannot be copied.
    keyboard.recording = &replay;
    gameOver = false;
    frameSurface = new (std::nothrow) FrameSurface(FrameStride, FrameHeight);
    if (frameSurface == nullptr || !maze.built()) return false;
    // The order matters: counters and penguin borrow pictures loaded before them, and the first
    // failure skips the steps that would use what is missing.
    if (!loadPictures() || !createCounters() || !createPlayer() || !buildLevel()) return false;
    startSoundPending = true;
    return true;
}

bool World::loadPictures() {
    background = loadPicture(BackgroundPicture);
    gameOverBanner = loadPicture(GameOverPicture);
    dotImage = loadPicture(DotPicture);
    pillImage = loadPicture(PillPicture);
    if (!background || !gameOverBanner || !dotImage || !pillImage) return false;
    return loadPictureSet(digitImages, DigitPictures) && loadPictureSet(playerSprites, PenguinPictures) &&
           loadPictureSet(butterflySprites, ButterflyPictures) &&
           loadPictureSet(courseBanners, CourseBannerPictures);
}

bool World::createCounters() {
    const std::array<Image*, 10> digits = borrowed(digitImages);
    scoreDisplay = new (std::nothrow) CounterDisplay(digits, frameSurface);
    levelDisplay = new (std::nothrow) CounterDisplay(digits, frameSurface);
    livesDisplay = new (std::nothrow) CounterDisplay(playerSprites[1].get(), 6, frameSurface);
    // Counters already made are not freed here; the destructor does that, as it still runs for a
    // World left unassembled.
    if (scoreDisplay == nullptr || levelDisplay == nullptr || livesDisplay == nullptr) return false;
    for (CounterDisplay* display : {scoreDisplay, levelDisplay}) {
        display->spacing = 1;
        display->alignment = CounterDisplay::Centre;
    }
    scoreDisplay->setPosition(ScorePlace.x, ScorePlace.y);
    levelDisplay->setPosition(LevelPlace.x, LevelPlace.y);
    // The level also sets how many butterflies may be out, one more than its value: two on level
    // 1, released one per tick.
    levelDisplay->set(1);
    livesDisplay->spacing = 0;
    livesDisplay->alignment = CounterDisplay::Left;
    // Kept on purpose: past three the spare penguins run off the panel's edge and are not seen.
    livesDisplay->setPosition(LivesPlace.x, LivesPlace.y);
    // Spare lives: without extra ones, three catches bring this to 0 and the fourth ends the game.
    livesDisplay->set(StartLives);
    // With 0 awarded, the first extra life is due once the score passes (0 + 1) * 10000.
    extraLifeCount.set(0);
    return true;
}

bool World::createPlayer() {
    auto* penguin = new (std::nothrow) Player(borrowed(playerSprites), frameSurface);
    if (penguin == nullptr) return false;
    penguin->input = &keyboard;
    penguin->maze = &maze;
    // On failure registerObject has already deleted the penguin, so it must not be touched again;
    // `player` is set only after success and never points to a deleted one.
    if (!registerObject(ObjectCategory::Player, penguin)) return false;
    player = penguin;
    return true;
}

World::~World() {
    destroy(frameSurface);
    background.reset();
    gameOverBanner.reset();
    dotImage.reset();
    pillImage.reset();
    for (auto* images : {&playerSprites, &butterflySprites})
        for (auto& image : *images) image.reset();
    for (auto& image : digitImages) image.reset();
    for (auto& image : courseBanners) image.reset();
    destroy(scoreDisplay);
    destroy(levelDisplay);
    destroy(livesDisplay);
    // The objects stay in the lists until the next World clears them; none of them is
    // reached through `player` in between.
    player = nullptr;
}

bool World::registerObject(ObjectCategory category, GameObject* object) {
    ObjectList* second = nullptr;
    bool atEnd = false;
    switch (category) {
        case ObjectCategory::Player:
            break;
        case ObjectCategory::Butterfly:
            second = &butterflies;
            atEnd = true;
            break;
        case ObjectCategory::Dot:
            second = &dots;
            break;
        case ObjectCategory::PowerPill:
            second = &pills;
            break;
    }
    // Dots and pills go in front of the penguin, which is registered before them, and butterflies
    // behind it. StillLayer needs the still objects at the head, as it stops at the first one that
    // is not; with 103 objects listed, a butterfly goes in at 103.
    const std::int32_t place = atEnd ? allObjects.count() : 0;
    if (!allObjects.insertAt(object, place)) {
        delete object;
        return false;
    }
    if (second != nullptr && !second->insertAt(object, 0)) {
        // Nothing was inserted since, so `place` still names this object. It has to leave the list
        // before it is deleted, or the list would keep a dangling pointer.
        allObjects.removeAt(place);
        delete object;
        return false;
    }
    return true;
}
