// The files of the service's pages (templates, style sheet, pictures), built into
// the program by the resource embedder from service/site/pages/ and the drawn art.
#pragma once

#include <cstddef>
#include <string_view>

struct EmbeddedFile {
    std::string_view name;
    std::string_view bytes;
};

extern const EmbeddedFile embeddedFiles[];
extern const std::size_t embeddedFileCount;
