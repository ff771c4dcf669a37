// The menu bar as the MENU resource describes it (resources/templates/MENU/):
//
//   popup "Spel"                      a menu of the bar, in order
//   item 40001 "Starta nytt spel (F1)"  a command of the last popup, in order
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace formats {

struct MenuItem {
    int command = 0;
    std::string caption;  // Windows-1252
};

struct MenuPopup {
    std::string caption;  // Windows-1252
    std::vector<MenuItem> items;
};

struct MenuTemplate {
    std::vector<MenuPopup> popups;
};

// False with one line in `error` when the table is malformed: an item outside
// a popup, a popup without items, a command outside 1 to 65535 or given twice.
bool parseMenuTemplate(const std::uint8_t* data, std::size_t size, MenuTemplate& menu, std::string& error);

}  // namespace formats
