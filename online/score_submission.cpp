// One score attempt over the HTTP module: open, post the form, read and parse the
// reply, close. The outcome is left in the record.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>

#include "online/http_library.h"
#include "online/score_form.h"
#include "online/score_record.h"
#include "online/score_reply.h"
#include "online/settings.h"

inline namespace game {
ScoreRecord scoreRecord;
}  // namespace game

namespace {

constexpr std::size_t BufferCapacity = 16384;
// One buffer serves as scratch space for the form's values and afterwards for the reply, so it has
// to be large enough for both.
static_assert(BufferCapacity > MaxScoreFormLength);
constexpr std::size_t BodyCapacity = MaxScoreBodyLength + 1;
constexpr std::size_t ResponseTextCapacity = 8192;
constexpr std::size_t ResponseMessageLength = 127;
constexpr char Headers[] = "Content-Type: application/x-www-form-urlencoded";

// Shared by openConnection, postScore and closeConnection, so only one attempt can be open at a
// time. Null means not open.
platform::http::Handle internetHandle = nullptr;
platform::http::Handle connectionHandle = nullptr;

}  // namespace

// A missing library or a failed query counts as error 0 with an empty text. Error 0 is then
// replaced by StatusUnexplainedFailure, because postScore takes a status of 0 as acceptance.
int takeLastResponseInfo(ScoreRecord& record) {
    const HttpLibrary* library = httpLibrary();
    std::uint32_t error = 0;
    char text[ResponseTextCapacity] = "";
    std::uint32_t length = sizeof text;
    if (!library || !library->internetGetLastResponseInfo(&error, text, &length)) {
        error = 0;
        text[0] = '\0';
    }
    // The library reports the length, so the index is held to the last byte of the buffer, 8191.
    text[std::min<std::size_t>(length, sizeof text - 1)] = '\0';
    record.status = error == 0 ? StatusUnexplainedFailure : static_cast<std::int32_t>(error);
    std::snprintf(record.message, sizeof record.message, "%.*s", static_cast<int>(ResponseMessageLength),
                  text);
    return record.status;
}

// Opens in two steps and undoes the first when the second fails. On false no handle is left open,
// which is why submitScore can return without calling closeConnection.
bool openConnection(ScoreRecord& record) {
    const HttpLibrary* library = loadHttpLibrary(record);
    if (!library) return false;
    internetHandle =
        library->internetOpen("DeroZide", platform::http::OpenTypePreconfig, nullptr, nullptr, 0);
    if (!internetHandle) {
        takeLastResponseInfo(record);
        return false;
    }
    connectionHandle =
        library->internetConnect(internetHandle, settings().serviceHost, settings().servicePort, "", "",
                                 platform::http::ServiceHttp, 0, 0);
    if (!connectionHandle) {
        takeLastResponseInfo(record);
        // The error is taken before this call, since closing the handle is itself a library call
        // and might replace it.
        library->internetCloseHandle(internetHandle);
        internetHandle = nullptr;
        return false;
    }
    return true;
}

namespace {

// Only a reply with a status of 200-299 can carry the service's answer; any other
// (a redirect to a login page, a server error) is refused before it is read.
bool repliedWithSuccess(const HttpLibrary& library, platform::http::Handle request, ScoreRecord& record) {
    std::uint32_t status = 0;
    std::uint32_t size = sizeof status;
    if (!library.httpQueryInfo(request, platform::http::QueryStatusNumber, &status, &size, nullptr)) {
        takeLastResponseInfo(record);
        return false;
    }
    if (status >= 200 && status <= 299) return true;
    // The same status that parseReply gives to a text without a leading number; `answered` stays
    // false as submitScore set it.
    record.status = StatusForeignReply;
    std::snprintf(record.message, sizeof record.message, "HTTP-status %u", static_cast<unsigned>(status));
    return false;
}

// Sends the form and reads the one reply into `work`; the outcome goes to the record.
void exchangeForm(const HttpLibrary& library, platform::http::Handle request, ScoreRecord& record, char* body,
                  char* work) {
    // `work` is free again once the body is built, so the reply can be read into it.
    buildScoreForm(record, body, work, BufferCapacity);
    const auto bodyLength = static_cast<std::uint32_t>(std::strlen(body));
    if (!library.httpSendRequest(request, Headers, sizeof Headers - 1, body, bodyLength)) {
        takeLastResponseInfo(record);
        return;
    }
    if (!repliedWithSuccess(library, request, record)) return;
    std::uint32_t read = 0;
    // At most 16383 bytes are read, which leaves room for the terminator that parseReply needs.
    if (!library.internetReadFile(request, work, BufferCapacity - 1, &read)) {
        takeLastResponseInfo(record);
        return;
    }
    work[std::min<std::size_t>(read, BufferCapacity - 1)] = '\0';
    parseReply(work, record);
}

}  // namespace

// Needs a successful openConnection first, as the library and the connection handle are used
// without a check. Each path below writes the status, so a 0 left from an earlier attempt is not
// taken for acceptance.
bool postScore(ScoreRecord& record) {
    const HttpLibrary* library = httpLibrary();
    if (record.tampered) record.score = -record.score;
    // With redirects not followed, a 3xx status comes back to repliedWithSuccess, which refuses
    // it.
    platform::http::Handle request =
        library->httpOpenRequest(connectionHandle, "POST", ScoreFormPath, nullptr, nullptr, nullptr,
                                 platform::http::NoAutoRedirect, 0);
    if (!request) {
        takeLastResponseInfo(record);
        return record.status == 0;
    }
    // The non-throwing form turns a lack of memory into a status, and the request handle is still
    // closed below; an exception would skip that.
    const std::unique_ptr<char[]> body(new (std::nothrow) char[BodyCapacity]);
    const std::unique_ptr<char[]> work(new (std::nothrow) char[BufferCapacity]);
    if (body && work) {
        exchangeForm(*library, request, record, body.get(), work.get());
    } else {
        record.status = StatusUnexplainedFailure;
        std::snprintf(record.message, sizeof record.message, "Out of memory");
    }
    library->internetCloseHandle(request);
    return record.status == 0;
}

// Handles are set to null after closing, so a second call, or one with nothing open, closes
// nothing twice.
void closeConnection() {
    const HttpLibrary* library = httpLibrary();
    if (!library) return;
    if (connectionHandle) library->internetCloseHandle(connectionHandle);
    if (internetHandle) library->internetCloseHandle(internetHandle);
    connectionHandle = nullptr;
    internetHandle = nullptr;
}

// `answered` is cleared before anything can fail; otherwise an attempt that ends before parseReply
// would leave the numbers of an earlier reply counting as its own.
SubmitResult submitScore(ScoreRecord& record) {
    record.answered = false;
    if (!openConnection(record)) return SubmitResult::NotSent;
    const bool accepted = postScore(record);
    closeConnection();
    return accepted ? SubmitResult::Accepted : SubmitResult::NotAccepted;
}
