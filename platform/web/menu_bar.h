// The menu bar of the page, from the MENU template.
#pragma once

#include <string>

namespace web {

// The MENU resource `menuId` as JSON for the page: [{"caption": ..., "items":
// [{"command": n, "caption": ...}]}]. False when it is missing or malformed.
bool menuBarDescription(int menuId, std::string& json);

}  // namespace web
