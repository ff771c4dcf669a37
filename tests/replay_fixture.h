// The recorded games of tests/fixtures/replay_*.txt: a seed, the keys held run by
// run ("L", "RD", "-" for none), and what the game must give from them (state
// hashes every few ticks, frame checksums, the end), as tests/replay_test.cpp
// records them.
#pragma once

#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "world/replay.h"

struct FixtureRun {
    int ticks;
    std::string keys;
};

struct FixtureGame {
    std::string header;  // comments and input lines, kept as they stand when re-recording
    std::uint32_t seed = 0;
    std::vector<FixtureRun> runs;
    std::vector<std::pair<int, std::uint32_t>> states;
    std::vector<std::pair<std::size_t, std::uint32_t>> frames;
    std::string final;
    std::uint32_t art = 0;
    Replay recorded;  // what the World recorded of the game
};

inline std::string fixturePath(const std::string& name) {
    return std::string(FROSTO_SOURCE_DIR) + "/tests/fixtures/replay_" + name + ".txt";
}

inline bool readFixture(const std::string& path, FixtureGame& replay) {
    std::ifstream in(path);
    if (!in) return false;
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string word;
        words >> word;
        if (word == "state") {
            int tick = 0;
            std::string hash;
            words >> tick >> hash;
            replay.states.emplace_back(tick, static_cast<std::uint32_t>(std::stoul(hash, nullptr, 16)));
        } else if (word == "frame") {
            std::size_t frame = 0;
            std::string hash;
            words >> frame >> hash;
            replay.frames.emplace_back(frame, static_cast<std::uint32_t>(std::stoul(hash, nullptr, 16)));
        } else if (word == "final") {
            replay.final = line.substr(6);
        } else if (word == "art") {
            std::string hash;
            words >> hash;
            replay.art = static_cast<std::uint32_t>(std::stoul(hash, nullptr, 16));
        } else if (word != "#" || line.rfind("# recorded", 0) != 0) {
            replay.header += line + "\n";
            if (word == "seed") words >> replay.seed;
            if (word == "keys") {
                FixtureRun run;
                words >> run.ticks >> run.keys;
                replay.runs.push_back(run);
            }
        }
    }
    return !replay.runs.empty();
}
