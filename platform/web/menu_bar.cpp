#include "platform/web/menu_bar.h"

#include <string_view>

#include "platform/formats/menu_template.h"
#include "platform/web/page_text.h"
#include "platform/web/template_reading.h"

namespace {

// The page owns no Alt-F4 (it closes the whole browser): a caption that names
// that key shows without it.
std::string pageCaption(std::string caption) {
    constexpr std::string_view CloseKey = " (Alt-F4)";
    if (caption.ends_with(CloseKey)) caption.resize(caption.size() - CloseKey.size());
    return caption;
}

}  // namespace

namespace web {

bool menuBarDescription(int menuId, std::string& json) {
    formats::MenuTemplate menu;
    if (!readTemplate(platform::ResourceType::Menu, menuId, menu, formats::parseMenuTemplate)) return false;
    // A caption as shown, and where its mnemonic letter stands in it.
    const auto caption = [](const std::string& text) {
        return "\"caption\":" + jsonText(formats::shownCaption(text)) +
               ",\"mnemonic\":" + std::to_string(formats::mnemonicAt(text));
    };
    json = "[";
    for (const formats::MenuPopup& popup : menu.popups) {
        if (json.size() > 1) json += ",";
        json += "{" + caption(popup.caption) + ",\"items\":[";
        for (std::size_t i = 0; i < popup.items.size(); ++i) {
            if (i > 0) json += ",";
            json += "{\"command\":" + std::to_string(popup.items[i].command) + "," +
                    caption(pageCaption(popup.items[i].caption)) + "}";
        }
        json += "]}";
    }
    json += "]";
    return true;
}

}  // namespace web
