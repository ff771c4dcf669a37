// The built-in files that are no templates (the style sheet, the pictures, the icon), each
// also under a name that carries a hash of its contents ("stil.1a2b3c4d.css"): the pages
// link to those, and a browser may keep them for good, since new contents get a new name.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "service/site/page_files.h"

namespace service {

struct BuiltInFile {
    const EmbeddedFile* file;
    std::string hashedName;
    std::string etag;           // the hash, quoted, as an ETag
    std::string templateValue;  // the name the templates know its address by ("FILE_STIL_CSS")
};

// Every built-in file that is no template, made once.
const std::vector<BuiltInFile>& builtInFiles();
// The file by its plain or its hashed name; null when there is none. `hashed` tells which name it was.
const BuiltInFile* builtInFileNamed(std::string_view name, bool& hashed);

}  // namespace service
