#include "online/registration_dialogs.h"

#include <cstdio>

#include "graphics/resource_ids.h"
#include "online/registration_outcome.h"
#include "online/replay_file.h"
#include "online/score_record.h"
#include "online/web_pages.h"
#include "platform/platform.h"
#include "protocol/score_protocol.h"
#include "world/counter_display.h"
#include "world/dialog_repaint.h"
#include "world/guarded_counter.h"
#include "world/world.h"

inline namespace game {
std::uint32_t bestElapsedMs = 0;
Replay bestReplay;
}  // namespace game

namespace {

constexpr int PromptText = 1000;
constexpr int EmailField = 1003;
constexpr int PasswordField = 1004;
constexpr int OutcomeLine = 1005;  // why the last attempt did not record the score
constexpr int OkButton = 1;        // also "Ja", and the Enter key
constexpr int CancelButton = 2;    // also "Nej", the Escape key and the close box
constexpr int NewUserButton = 3;

using platform::DialogEvent;
using platform::DialogHost;

class RegisterPrompt final : public platform::DialogProcedure {
public:
    void handle(DialogHost& dialog, const DialogEvent& event) override {
        repaintBehindDialog();
        if (event.kind == DialogEvent::Kind::Open) {
            dialog.setTitle("Registrera");
            dialog.setItemText(PromptText, "Vill du skicka din highscore till Internet?");
        } else if (event.kind == DialogEvent::Kind::Command && event.command == OkButton) {
            dialog.end(OkButton);
        } else if (event.kind == DialogEvent::Kind::Command && event.command == CancelButton) {
            dialog.end(CancelButton);
        }
    }
};

// The address on the service for a forgotten password. The address is
// percent-encoded, so whatever was typed stays the one value of "mail".
void openForgottenPasswordPage(const char* email) {
    char encoded[3 * (EmailCapacity - 1) + 1];
    char path[sizeof encoded + 32];
    if (!percentEncode(email, encoded, sizeof encoded)) return;
    std::snprintf(path, sizeof path, "%s?%s=%s", ForgottenPasswordPath, ForgottenPasswordField, encoded);
    openServicePage(path);
}

class LoginDialog final : public platform::DialogProcedure {
public:
    void handle(DialogHost& dialog, const DialogEvent& event) override {
        repaintBehindDialog();
        // One press, one request: whatever arrives while an attempt runs is dropped, not kept.
        if (attemptRunning_) return;
        if (event.kind == DialogEvent::Kind::Open) {
            open(dialog);
        } else if (event.kind == DialogEvent::Kind::Command) {
            switch (event.command) {
                case OkButton:
                    send(dialog);
                    break;
                case CancelButton:
                    dialog.end(CancelButton);
                    break;
                case NewUserButton:
                    openServicePage(MembershipPath);
                    break;
                default:
                    break;
            }
        }
    }

private:
    static void open(DialogHost& dialog) {
        char title[64];
        std::snprintf(title, sizeof title, "Registrera din po\xE4ng (%d)", bestScore.value());
        dialog.setTitle(title);
        dialog.setItemText(EmailField, scoreRecord.email);
        dialog.setItemText(PasswordField, scoreRecord.password);
        const char* note = replayBoundNote(bestReplay);
        dialog.setItemText(OutcomeLine, note == nullptr ? "" : note);
    }

    void send(DialogHost& dialog) {
        dialog.getItemText(EmailField, scoreRecord.email, sizeof scoreRecord.email);
        dialog.getItemText(PasswordField, scoreRecord.password, sizeof scoreRecord.password);
        if (scoreRecord.email[0] == '\0' || scoreRecord.password[0] == '\0') return;
        scoreRecord.score = bestScore.value();
        scoreRecord.elapsedMs = static_cast<std::int32_t>(bestElapsedMs);
        scoreRecord.replay = bestReplay.tickCount > 0 ? replayFormValue(bestReplay) : std::string();
        scoreRecord.tampered = tamperSeenInRun ? 1 : 0;

        dialog.setItemText(OkButton, "Skickar...");
        runAttempt(dialog);

        // Only this attempt's own answer can point to a newer version.
        if (scoreRecord.answered && scoreRecord.versionGameId > 1) {
            char path[48];
            std::snprintf(path, sizeof path, "%s?%s=%d", VersionPath, VersionField,
                          scoreRecord.versionGameId);
            openServicePage(path);
        }
        switch (scoreRecord.status) {
            case StatusRecorded:
                scoreRecord.score = 0;
                bestScore.set(0);
                if (scoreDisplay) scoreDisplay->set(0);
                dialog.end(OkButton);
                return;
            case StatusHttpLibraryMissing:
                openServicePage(LibraryHelpPath);
                break;
            case StatusUnknownMember:
                openServicePage(MembershipPath);
                break;
            case StatusWrongPassword:
                openForgottenPasswordPage(scoreRecord.email);
                break;
            default:
                break;
        }
        // Not recorded, whatever the reason: the best stays, the player is told why
        // and may try again. (A score the service kept back was once taken as done.)
        dialog.setItemText(OutcomeLine, unrecordedReason(scoreRecord, bestReplay));
        dialog.setItemText(OkButton, "F\xF6rs\xF6k igen");
    }

    // An attempt may take the whole network bound. It runs aside with a copy of
    // the record, while this thread keeps the windows painted and touches neither
    // the record nor the counters until the attempt is over.
    void runAttempt(DialogHost& dialog) {
        ScoreRecord attempt = scoreRecord;
        attemptRunning_ = true;
        dialog.runAside([&attempt] { submitScore(attempt); });
        attemptRunning_ = false;
        scoreRecord = attempt;
    }

    bool attemptRunning_ = false;
};

}  // namespace

bool runRegisterPrompt() {
    RegisterPrompt prompt;
    return platform::runDialog(RegisterPromptTemplate, prompt) == OkButton;
}

bool runLoginDialog() {
    LoginDialog login;
    return platform::runDialog(LoginTemplate, login) == CancelButton;
}
