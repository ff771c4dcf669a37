// Reading a MENU or DIALOG resource into its table; what is wrong goes to the
// debug output, naming the resource.
#pragma once

#include <string>

#include "platform/platform.h"

namespace web {

// `parse` is formats::parseMenuTemplate or formats::parseDialogTemplate.
template <class Table, class Parse>
bool readTemplate(platform::ResourceType type, int id, Table& table, Parse parse) {
    const std::string name =
        (type == platform::ResourceType::Menu ? "MENU " : "DIALOG ") + std::to_string(id);
    platform::ResourceBytes bytes;
    std::string error = "is missing";
    if (platform::findResource(type, platform::ResourceName::number(id), bytes) ==
            platform::ResourceLookup::Found &&
        parse(bytes.data, bytes.size, table, error))
        return true;
    platform::debugText((name + " " + error).c_str());
    return false;
}

}  // namespace web
