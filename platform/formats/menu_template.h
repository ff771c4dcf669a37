// The menu bar as the MENU resource describes it (resources/templates/MENU/):
//
//   popup "&Spel"                      a menu of the bar, in order
//   item 40001 "&Starta nytt spel (F1)"  a command of the last popup, in order
//
// A caption's "&" marks the letter after it as its mnemonic (Alt+S for "Spel"),
// shown underlined; "&&" is an "&" of the text.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace formats {

struct MenuItem {
    int command = 0;
    std::string caption;  // Windows-1252, with its mnemonic marker
};

struct MenuPopup {
    std::string caption;  // Windows-1252, with its mnemonic marker
    std::vector<MenuItem> items;
};

struct MenuTemplate {
    std::vector<MenuPopup> popups;
};

// False with one line in `error` when the table is malformed: an item outside
// a popup, a popup without items, a command outside 1 to 65535 or given twice,
// a caption without its mnemonic or with more than one, a mnemonic that is not
// a letter or digit, or one given twice among the titles or within a popup.
bool parseMenuTemplate(const std::uint8_t* data, std::size_t size, MenuTemplate& menu, std::string& error);

// The caption as it is shown: "Spel&regler" gives "Spelregler", "&&" an "&".
std::string shownCaption(const std::string& caption);
// Where the mnemonic stands in the shown caption ("Spel&regler": 4), or -1.
int mnemonicAt(const std::string& caption);

}  // namespace formats
