// Where the frame shows the counters and the banners (frame pixels). The score
// and the level are centred on their x with their digits' tops at their y; the
// spare lives and the banners are drawn from their top left corner.
#pragma once

struct PanelPlace {
    int x;
    int y;
};

constexpr PanelPlace ScorePlace = {389, 95};
constexpr PanelPlace LevelPlace = {389, 145};
constexpr PanelPlace LivesPlace = {348, 190};
constexpr PanelPlace CourseBannerPlace = {58, 260};
constexpr PanelPlace GameOverPlace = {100, 63};
