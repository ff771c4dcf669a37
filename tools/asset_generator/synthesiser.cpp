/*
 * Renders a recipe in passes over one buffer of doubles: first the notes in order, then the fade,
 * then scaling and conversion to bytes. The scaling comes last because the peak is known only
 * after the fade. The phase carries on from note to note, so the wave does not restart at each
 * one.
 */
#include "tools/asset_generator/synthesiser.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "tools/asset_generator/wav_writer.h"

namespace assets {

namespace {

constexpr double Nyquist = SampleRate / 2.0;

// Both t and seconds count from the start of the note. A stage of length 0 never enters its
// branch, so nothing is divided by zero.
double envelope(const SoundRecipe& recipe, double t, double seconds) {
    double level = recipe.sustain;
    if (t < recipe.attack) {
        level = t / recipe.attack;
    } else if (t < recipe.attack + recipe.decay) {
        level = 1.0 - (1.0 - recipe.sustain) * (t - recipe.attack) / recipe.decay;
    }
    const double untilEnd = seconds - t;
    // The release lies inside the note and scales the level reached so far: with 0.04 s of
    // release, a note of 0.125 s starts to fall at 0.085 s.
    if (untilEnd < recipe.release) level *= std::max(untilEnd, 0.0) / recipe.release;
    return level;
}

double voice(const SoundRecipe& recipe, double phase, double hz) {
    double sum = 0;
    double strength = 0;
    for (std::size_t k = 0; k < recipe.harmonics.size(); ++k) {
        // Harmonics that are left out still count here, so the others do not grow louder at high
        // pitches.
        strength += recipe.harmonics[k];
        if (hz * (k + 1) < Nyquist) sum += recipe.harmonics[k] * std::sin(phase * (k + 1));
    }
    return strength > 0 ? sum / strength : 0;
}

}  // namespace

std::vector<std::uint8_t> synthesise(const SoundRecipe& recipe) {
    std::vector<double> wave;
    double phase = 0;
    double clock = 0;
    for (const Note& note : recipe.notes) {
        // Rounding the running clock keeps errors from adding up: three notes of 0.0101 s end at
        // samples 81, 162 and 242, where rounding each alone would give 243.
        const auto begin = static_cast<std::size_t>(std::lround(clock * SampleRate));
        clock += note.seconds;
        const auto end = static_cast<std::size_t>(std::lround(clock * SampleRate));
        for (std::size_t n = begin; n < end; ++n) {
            const double t = static_cast<double>(n - begin) / SampleRate;
            if (note.startHz <= 0) {
                wave.push_back(0);
                continue;
            }
            const double progress = t / note.seconds;
            // The pitch glides by equal ratios: from 400 to 800 Hz it is at about 566 halfway.
            double hz = note.startHz * std::pow(note.endHz / note.startHz, progress);
            // Vibrato follows the time of the whole sound, not of the note, so it swings on across
            // notes.
            hz *= 1.0 + recipe.vibratoDepth *
                            std::sin(2 * std::numbers::pi * recipe.vibratoRate * (n / double(SampleRate)));
            // Adding up small steps keeps the wave unbroken while hz changes. Wrapping is
            // harmless, as voice uses whole multiples of the phase.
            phase = std::fmod(phase + 2 * std::numbers::pi * hz / SampleRate, 2 * std::numbers::pi);
            wave.push_back(note.level * envelope(recipe, t, note.seconds) * voice(recipe, phase, hz));
        }
    }
    const double fadeSamples = recipe.fade * SampleRate;
    for (std::size_t n = 0; n < wave.size(); ++n) {
        const double untilEnd = static_cast<double>(wave.size() - n);
        if (untilEnd < fadeSamples) wave[n] *= untilEnd / fadeSamples;
    }
    // The mixed harmonics can add up above 1: scale the loudest sample to the volume.
    double peak = 0;
    for (const double value : wave) peak = std::max(peak, std::abs(value));
    // A silent recipe has no peak; gain 0 then makes each sample SilenceSample.
    const double gain = peak > 0 ? recipe.volume / peak : 0;
    std::vector<std::uint8_t> samples;
    samples.reserve(wave.size());
    for (const double value : wave) {
        // At the highest recipe volume, 0.9, the swing is 114.3 around 128, so samples run from 14
        // to 242 and fit a byte.
        samples.push_back(static_cast<std::uint8_t>(std::lround(SilenceSample + 127.0 * gain * value)));
    }
    return samples;
}

}  // namespace assets
