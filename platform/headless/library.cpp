// Run-time libraries: "WinINet" is the curl-backed HTTP module, unless a test
// hides it or puts a library of its own under a name.
#include <list>

#include "platform/headless/headless_state.h"
#include "platform/http/curl_module.h"

namespace {

struct TestLibrary {
    std::string name;
    std::function<void*(const char*)> find;
};

struct Libraries {
    std::list<TestLibrary> added;  // a list, so that handles stay valid
    std::vector<std::string> hidden;
    int loads = 0;
};

Libraries& libraries() {
    static Libraries instance;
    return instance;
}

bool isHidden(const std::string& name) {
    for (const auto& hidden : libraries().hidden) {
        if (hidden == name) return true;
    }
    return false;
}

}  // namespace

namespace platform {

void* loadLibrary(const char* name) {
    ++libraries().loads;
    if (name == nullptr || isHidden(name)) return nullptr;
    for (auto& library : libraries().added) {
        if (library.name == name) return &library;
    }
    return std::string(name) == "WinINet" ? curlmodule::open() : nullptr;
}

void* findFunction(void* library, const char* name) {
    if (!library) return nullptr;
    for (auto& added : libraries().added) {
        if (&added == library) return added.find(name);
    }
    return curlmodule::find(library, name);
}

}  // namespace platform

namespace headless {

namespace detail {
void resetLibraries() {
    libraries() = Libraries{};
}
}  // namespace detail

void addLibrary(const std::string& name, std::function<void*(const char* function)> find) {
    libraries().added.push_front({name, std::move(find)});
}

void hideLibrary(const std::string& name) {
    libraries().hidden.push_back(name);
}

int libraryLoads() {
    return libraries().loads;
}

}  // namespace headless
