// Helpers for the online tests: the environment they run in, and reading a
// received score form back the way a score server does.
#pragma once

#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "online/settings.h"
#include "platform/headless/headless.h"

namespace onlinetest {

// Sets or clears a variable of the game's (scripted) environment for the life of the object.
class ScopedSetting {
public:
    ScopedSetting(const char* name, const char* value) : name_(name) {
        hadOld_ = platform::environmentVariable(name, old_);
        set(value ? std::optional<std::string>(value) : std::nullopt);
    }
    ~ScopedSetting() { set(hadOld_ ? std::optional<std::string>(old_) : std::nullopt); }
    ScopedSetting(const ScopedSetting&) = delete;
    ScopedSetting& operator=(const ScopedSetting&) = delete;

private:
    void set(const std::optional<std::string>& value) {
        if (value) {
            headless::setEnvironmentVariable(name_, *value);
        } else {
            headless::unsetEnvironmentVariable(name_);
        }
    }
    std::string name_;
    std::string old_;
    bool hadOld_ = false;
};

// Loads the settings from the environment as it stands; the tests fail loudly if they do not load.
inline bool reloadSettings() {
    std::string error;
    return loadSettings(error);
}

// Undoes the scramble of one field with the key in force.
inline std::string unscramble(const std::string& hex) {
    return ::unscramble(settings().scrambleKey, hex).value_or("(not scrambled)");
}

// The body's fields in the order they came, as (name, raw value).
inline std::vector<std::pair<std::string, std::string>> formFields(const std::string& body) {
    std::vector<std::pair<std::string, std::string>> fields;
    std::size_t start = 0;
    while (start <= body.size()) {
        std::size_t end = body.find('&', start);
        if (end == std::string::npos) end = body.size();
        const std::string field = body.substr(start, end - start);
        const std::size_t equals = field.find('=');
        fields.emplace_back(field.substr(0, equals),
                            equals == std::string::npos ? "" : field.substr(equals + 1));
        start = end + 1;
    }
    return fields;
}

// A small file of known bytes, standing in for the game's executable, under a
// name of its own in the temporary folder; it is removed with the object.
class TemporaryFile {
public:
    TemporaryFile(const std::string& name, const std::string& bytes)
        : path_(
              (std::filesystem::temp_directory_path() / (name + "-" + std::to_string(std::random_device{}())))
                  .string()) {
        std::ofstream(path_, std::ios::binary) << bytes;
    }
    ~TemporaryFile() {
        std::error_code ignored;
        std::filesystem::remove(path_, ignored);
    }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    const std::string& path() const { return path_; }

private:
    std::string path_;
};

}  // namespace onlinetest
