// Reading a MENU or DIALOG resource into its table; what is wrong goes to the
// debug output, naming the resource.
#pragma once

#include <string>

#include "platform/platform.h"

namespace desktop {

// `parse` is parseMenuTemplate or parseDialogTemplate.
template <class Table, class Parse>
bool readTemplateResource(platform::ResourceType type, const char* typeName, int id, Table& table,
                          Parse parse) {
    const std::string name = std::string(typeName) + " " + std::to_string(id);
    platform::ResourceBytes bytes;
    if (platform::findResource(type, platform::ResourceName::number(id), bytes) !=
        platform::ResourceLookup::Found) {
        platform::debugText((name + " is missing").c_str());
        return false;
    }
    std::string error;
    if (!parse(bytes.data, bytes.size, table, error)) {
        platform::debugText((name + " " + error).c_str());
        return false;
    }
    return true;
}

}  // namespace desktop
