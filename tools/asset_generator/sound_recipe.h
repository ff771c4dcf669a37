// Sound recipes: a tune of notes, rests and slides played by one voice.
//
//   length 1.25                  # seconds; the notes and rests must add up to it
//   volume 0.5                   # loudest level, 1.0 being full scale (at most 0.9)
//   harmonics 1 0 0.33           # strength of harmonics 1, 2, 3, ...: the timbre
//   envelope 0.005 0.08 0.6 0.04 # attack, decay, sustain level, release of every note
//   vibrato 6 0.01               # optional: rate in Hz, depth as a fraction of the pitch
//   fade 0.3                     # optional: the whole sound dies away over its last seconds
//   note C5 0.125 [level]        # a pitch by name (C4 is middle C) or in Hz
//   slide C5 C6 0.2 [level]      # a pitch gliding from one to the other
//   rest 0.05
#pragma once

#include <filesystem>
#include <vector>

namespace assets {

struct Note {
    double startHz = 0;  // 0 for a rest
    double endHz = 0;
    double seconds = 0;
    double level = 1;
};

struct SoundRecipe {
    double length = 0;
    double volume = 0;
    std::vector<double> harmonics;
    double attack = 0;
    double decay = 0;
    double sustain = 1;
    double release = 0;
    double vibratoRate = 0;
    double vibratoDepth = 0;
    double fade = 0;
    std::vector<Note> notes;
};

SoundRecipe readSoundRecipe(const std::filesystem::path& path);

}  // namespace assets
