// Web pages, files, the processor and debug text, recorded or answered for tests.
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/headless/headless_state.h"

using headless::detail::state;

namespace platform {

void openWebPage(const char* url) {
    if (url == nullptr || *url == '\0') return;
    state().openedPages.emplace_back(url);
}

bool readFile(const char* path, std::vector<std::uint8_t>& bytes, std::size_t maxBytes) {
    if (path == nullptr) return false;
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) return false;
    const std::streamoff size = in.tellg();
    if (size < 0 || static_cast<std::uint64_t>(size) > maxBytes) return false;
    bytes.resize(static_cast<std::size_t>(size));
    in.seekg(0);
    return static_cast<bool>(in.read(reinterpret_cast<char*>(bytes.data()), size));
}

std::size_t executablePath(char* buffer, std::size_t capacity) {
    std::string path = state().executablePath;
    if (path.empty()) {
        // The test program itself, as the desktop program names its own file.
        std::error_code error;
        path = std::filesystem::read_symlink("/proc/self/exe", error).string();
    }
    if (capacity == 0 || path.size() >= capacity) return 0;
    std::memcpy(buffer, path.c_str(), path.size() + 1);
    return path.size();
}

int processorType() {
    return state().processorType;
}

void debugText(const char* text) {
    // Recorded as the line a debugger shows, without its end.
    if (text == nullptr || *text == '\0') return;
    std::string line = text;
    if (line.back() == '\n') line.pop_back();
    state().debugLines.push_back(std::move(line));
}

}  // namespace platform

namespace headless {

const std::vector<std::string>& openedPages() {
    return detail::state().openedPages;
}
void setExecutablePath(const std::string& path) {
    detail::state().executablePath = path;
}
void setProcessorType(int type) {
    detail::state().processorType = type;
}
const std::vector<std::string>& debugLines() {
    return detail::state().debugLines;
}

}  // namespace headless
