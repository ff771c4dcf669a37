/*
 * Derives a table of names, ETags and template names from the embedded files at first use, then
 * answers lookups by walking through it.
 */
#include "service/site/built_in_files.h"

#include <cstdio>

#include "protocol/fnv1a.h"

namespace service {

namespace {

std::vector<BuiltInFile> everyFile() {
    std::vector<BuiltInFile> files;
    for (std::size_t i = 0; i < embeddedFileCount; ++i) {
        const EmbeddedFile& file = embeddedFiles[i];
        if (file.name.ends_with(".tpl")) continue;
        Fnv1a hash;
        hash.add(file.bytes.data(), file.bytes.size());
        // Eight hexadecimal digits and the terminating zero.
        char hex[9];
        std::snprintf(hex, sizeof hex, "%08x", hash.hash());
        const std::string name(file.name);
        const std::size_t dot = name.rfind('.');
        std::string value = "FILE_" + name;
        for (char& c : value)
            c = c == '.' || c == '-' ? '_' : static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        files.push_back({&file, name.substr(0, dot) + "." + hex + name.substr(dot),
                         std::string("\"") + hex + "\"", value});
    }
    return files;
}

}  // namespace

const std::vector<BuiltInFile>& builtInFiles() {
    // Initialised once even when threads arrive together, and not changed afterwards, so the
    // pointers builtInFileNamed hands out stay valid.
    static const std::vector<BuiltInFile> files = everyFile();
    return files;
}

const BuiltInFile* builtInFileNamed(std::string_view name, bool& hashed) {
    for (const BuiltInFile& file : builtInFiles()) {
        // Written anew for each file passed, so it matters only when a file is returned.
        hashed = name == file.hashedName;
        if (hashed || name == file.file->name) return &file;
    }
    return nullptr;
}

}  // namespace service
