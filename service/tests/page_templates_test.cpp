// Every page template, with a hostile value in each of its places: the value shows
// as text and never adds markup, an attribute, a line of a header or a script address.
#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <set>

#include "service/site/page_files.h"
#include "service/site/page_templates.h"

namespace service {

namespace {

constexpr char Hostile[] = "\"><script>alert('x')</script>\r\nSet-Cookie: a=b";

// The names of the values and of the sections a template has.
std::set<std::string> namesIn(std::string_view text, const char* pattern) {
    std::set<std::string> names;
    const std::string whole(text);
    const std::regex marker(pattern);
    for (auto it = std::sregex_iterator(whole.begin(), whole.end(), marker); it != std::sregex_iterator();
         ++it)
        names.insert((*it)[1]);
    return names;
}

std::string render(const EmbeddedFile& file, const std::string& value) {
    const PageTemplates templates(value, value);
    Page page(value, file.name);
    for (const auto& section : namesIn(file.bytes, "\\{\\{#([A-Z_]+)\\}\\}"))
        page.values().ShowSection(section);
    for (const auto& name : namesIn(file.bytes, "\\{\\{([A-Z_]+)(:[a-z_=]+)?\\}\\}"))
        page.values().SetValue(name, value);
    return templates.render(page).body;
}

std::size_t markupIn(const std::string& html) {
    return std::count_if(html.begin(), html.end(),
                         [](char c) { return c == '<' || c == '>' || c == '"' || c == '\'' || c == '\r'; });
}

TEST(PageTemplates, AHostileValueShowsAsTextInEveryTemplate) {
    std::size_t checked = 0;
    for (std::size_t i = 0; i < embeddedFileCount; ++i) {
        const EmbeddedFile& file = embeddedFiles[i];
        if (!file.name.ends_with(".tpl")) continue;
        ++checked;
        const std::string plain = render(file, "x");
        const std::string hostile = render(file, Hostile);
        EXPECT_EQ(markupIn(hostile), markupIn(plain)) << file.name << ":\n" << hostile;
        EXPECT_EQ(hostile.find("<script"), std::string::npos) << file.name;
        EXPECT_EQ(hostile.find("\nSet-Cookie"), std::string::npos) << file.name;
        // The value itself is there, escaped, wherever the template shows text.
        const bool showsText = plain.find(">x<") != std::string::npos;
        EXPECT_TRUE(!showsText || hostile.find("&quot;&gt;&lt;script&gt;") != std::string::npos) << hostile;
    }
    EXPECT_GT(checked, 0u);
}

}  // namespace

}  // namespace service
