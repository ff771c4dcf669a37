#include "online/registration_outcome.h"

namespace {

// Kept back by the service, for what the game itself can tell of why: the
// service answers no more than the status (and the version, for an older build),
// and the status stands for many reasons, from a replay that does not give the
// score to a competition that is over.
const char* notRecordedReason(const ScoreRecord& record, const Replay& replay) {
    if (record.versionGameId > 1) return "Ej registrerad: det h\xE4r \xE4r en \xE4ldre version av spelet.";
    if (record.tampered) return "Ej registrerad: po\xE4ngr\xE4knaren \xE4ndrades under spelet.";
    if (replay.tickCount >= MaxReplayTicks) return "Ej registrerad: spelet var l\xE4ngre \xE4n tre timmar.";
    if (record.score == 0) return "Ej registrerad: 0 po\xE4ng kommer inte med p\xE5 listorna.";
    return "Ej registrerad: t\xE4vlingen godtog inte spelet, eller p\xE5g\xE5r inte just nu.";
}

}  // namespace

const char* unrecordedReason(const ScoreRecord& record, const Replay& replay) {
    if (record.status == StatusHttpLibraryMissing)
        return "Ej registrerad: spelet hittar inte sitt n\xE4tverksbibliotek.";
    // No answer of the service's own: down, out of reach, or a page from something in between.
    if (!record.answered) return "Ej registrerad: t\xE4vlingen svarar inte. F\xF6rs\xF6k igen senare.";
    switch (record.status) {
        case StatusRecorded:
            return nullptr;
        case StatusNotRecorded:
            return notRecordedReason(record, replay);
        case StatusUnknownMember:
            return "Ej registrerad: det finns ingen medlem med den adressen.";
        case StatusWrongPassword:
            return "Ej registrerad: fel l\xF6senord.";
        case StatusTryLater:
            return "Ej registrerad: t\xE4vlingen har mycket att g\xF6ra. F\xF6rs\xF6k igen om en stund.";
        default:
            return "Ej registrerad: t\xE4vlingen f\xF6rstod inte spelet. Pr\xF6va en nyare version.";
    }
}

const char* replayBoundNote(const Replay& replay) {
    if (replay.tickCount < MaxReplayTicks) return nullptr;
    return "Reprisen slutar efter tre timmar: po\xE4ng efter det kan inte verifieras.";
}
