/*
 * Reads a recipe line by line into a SoundRecipe and throws SourceError at the first fault. For
 * each directive expectWords checks the number of words before they are indexed, and SourceText
 * checks each value's range. Notes keep the order of their lines, while the settings may stand
 * before or after them. What depends on the whole recipe, such as the total length, is checked
 * after the last line.
 */
#include "tools/asset_generator/sound_recipe.h"

#include <cmath>
#include <string>

#include "tools/asset_generator/source_text.h"

namespace assets {

namespace {

// Decimal seconds such as 0.1 are not exact in binary, so the sum of the notes may miss the length
// slightly. Half a millisecond is 4 samples at 8000 Hz.
constexpr double Tolerance = 0.0005;
constexpr double MaxVolume = 0.9;

// "A4" is 440 Hz; semitones step by 2^(1/12). A plain number is taken in Hz.
double pitch(const SourceText& source, const SourceLine& line, const std::string& word) {
    static const std::string Letters = "CDEFGAB";
    static constexpr int Semitones[] = {0, 2, 4, 5, 7, 9, 11};
    // An empty word is looked up as a space, which is not among the letters, so it goes on to
    // decimal and is refused there.
    const auto letter = Letters.find(word.empty() ? ' ' : word[0]);
    // The upper limit lies just under 4000 Hz, half the sample rate, from where the synthesiser
    // leaves harmonics out.
    if (letter == std::string::npos) return source.decimal(line, word, 20, 3900);
    std::size_t at = 1;
    int semitone = Semitones[letter];
    if (at < word.size() && (word[at] == '#' || word[at] == 'b')) semitone += word[at++] == '#' ? 1 : -1;
    // Exactly one character must be left for the octave, so both "C" and "C10" fail here.
    if (at + 1 != word.size()) source.fail(line, "'" + word + "' is not a pitch such as C5, F#4 or Bb3");
    const int octave = source.number(line, word.substr(at), 1, 8);
    // A is semitone 9 of its octave, so A4 gives 0. C5 gives 12 + 0 - 9 = 3, about 523.25 Hz. A
    // flat may cross the octave: Cb4 gives 0 - 1 - 9 = -10, the same as B3.
    const int fromA4 = (octave - 4) * 12 + semitone - 9;
    return 440.0 * std::pow(2.0, fromA4 / 12.0);
}

// The counts include the directive itself, so a directive with one value has 2 words.
void expectWords(const SourceText& source, const SourceLine& line, const std::vector<std::string>& words,
                 std::size_t least, std::size_t most, const char* form) {
    if (words.size() < least || words.size() > most) source.fail(line, std::string("expected: ") + form);
}

}  // namespace

SoundRecipe readSoundRecipe(const std::filesystem::path& path) {
    const SourceText source = SourceText::read(path);
    SoundRecipe recipe;
    bool haveLength = false, haveVolume = false, haveEnvelope = false;
    for (const SourceLine& line : source.lines) {
        // Such lines give no words, so they must be skipped before words[0] is read.
        if (isBlankOrComment(line.text)) continue;
        const auto words = wordsOf(line.text);
        const std::string& what = words[0];
        if (what == "length") {
            expectWords(source, line, words, 2, 2, "length SECONDS");
            recipe.length = source.decimal(line, words[1], 0.01, 10);
            haveLength = true;
        } else if (what == "volume") {
            expectWords(source, line, words, 2, 2, "volume LEVEL");
            recipe.volume = source.decimal(line, words[1], 0.01, MaxVolume);
            haveVolume = true;
        } else if (what == "harmonics") {
            expectWords(source, line, words, 2, 17, "harmonics STRENGTH... (1 to 16 of them)");
            for (std::size_t w = 1; w < words.size(); ++w)
                recipe.harmonics.push_back(source.decimal(line, words[w], 0, 1));
        } else if (what == "envelope") {
            expectWords(source, line, words, 5, 5, "envelope ATTACK DECAY SUSTAIN RELEASE");
            recipe.attack = source.decimal(line, words[1], 0, 1);
            recipe.decay = source.decimal(line, words[2], 0, 1);
            recipe.sustain = source.decimal(line, words[3], 0, 1);
            recipe.release = source.decimal(line, words[4], 0, 1);
            haveEnvelope = true;
        } else if (what == "vibrato") {
            expectWords(source, line, words, 3, 3, "vibrato RATE DEPTH");
            recipe.vibratoRate = source.decimal(line, words[1], 0, 30);
            recipe.vibratoDepth = source.decimal(line, words[2], 0, 0.1);
        } else if (what == "fade") {
            expectWords(source, line, words, 2, 2, "fade SECONDS");
            recipe.fade = source.decimal(line, words[1], 0, 10);
        } else if (what == "note" || what == "slide" || what == "rest") {
            Note note;
            // Index of the next unread word. In "slide C5 C6 0.2 0.8" it stands at 3 after the
            // pitches, for the seconds, and then at 4 for the level.
            std::size_t at = 1;
            if (what == "note") {
                expectWords(source, line, words, 3, 4, "note PITCH SECONDS [LEVEL]");
                note.startHz = note.endHz = pitch(source, line, words[at++]);
            } else if (what == "slide") {
                expectWords(source, line, words, 4, 5, "slide FROM-PITCH TO-PITCH SECONDS [LEVEL]");
                note.startHz = pitch(source, line, words[at++]);
                note.endHz = pitch(source, line, words[at++]);
            } else {
                // A rest keeps startHz at 0, which is how the synthesiser knows it. Exactly two
                // words are allowed, so no level can follow and replace the 0.
                expectWords(source, line, words, 2, 2, "rest SECONDS");
                note.level = 0;
            }
            note.seconds = source.decimal(line, words[at++], 0.001, 10);
            // Without this word a note or slide keeps the default level of 1.
            if (at < words.size()) note.level = source.decimal(line, words[at], 0, 1);
            recipe.notes.push_back(note);
        } else {
            source.fail(line,
                        "expected length, volume, harmonics, envelope, vibrato, fade, note, slide or rest");
        }
    }
    // Harmonics need no flag, because an accepted line adds at least one strength. The others have
    // defaults that would hide a missing line.
    if (!haveLength || !haveVolume || !haveEnvelope || recipe.harmonics.empty()) {
        throw SourceError(source.name + ": a recipe needs length, volume, harmonics and envelope");
    }
    double total = 0;
    for (const Note& note : recipe.notes) total += note.seconds;
    // Notes of 0.5, 0.5 and 0.25 s pass with a length of 1.25 but not 1.3. A recipe without notes
    // fails too, as the length is at least 0.01.
    if (std::abs(total - recipe.length) > Tolerance) {
        throw SourceError(source.name + ": the notes last " + std::to_string(total) + " s, the length says " +
                          std::to_string(recipe.length) + " s");
    }
    // A fade as long as the sound is allowed; it then dies away from the first sample on.
    if (recipe.fade > recipe.length) throw SourceError(source.name + ": the fade is longer than the sound");
    return recipe;
}

}  // namespace assets
