/*
 * Turns a Page into the response that goes out. The constructor of PageTemplates parses the
 * embedded templates into a cache and freezes it; a handler then makes a Page, fills the body's
 * dictionary and may add a notice, and render expands the layout with the body inside it. Headers
 * and cookies gather on the page's own response, so they must be there before render copies it.
 */
#include "service/site/page_templates.h"

#include <stdexcept>

#include "service/site/built_in_files.h"
#include "service/site/page_files.h"
#include "service/site/route_table.h"

namespace service {

namespace {

constexpr std::string_view TemplateSuffix = ".tpl";
// The cache finds a template by its name and its strip mode together, so parsing and expanding
// must use the same one.
constexpr auto Strip = ctemplate::STRIP_BLANK_LINES;

// The paths the templates link to and post to, by the names they know them by.
struct TemplatePath {
    const char* name;
    const char* path;
};
constexpr TemplatePath TemplatePaths[] = {
    {"FRONT_PAGE_PATH", FrontPagePath},
    {"GAME_PATH", GamePath},
    {"FILES_PATH", FilesPath},
    {"REPLAY_PATH", ReplayPath},
    {"MEMBERSHIP_PATH", MembershipPath},
    {"FORGOTTEN_PASSWORD_PATH", ForgottenPasswordPath},
    {"NEW_PASSWORD_PATH", NewPasswordPath},
    {"CONFIRMATION_PATH", ConfirmationPath},
    {"CHALLENGE_PATH", ChallengePath},
    {"RULES_PATH", RulesPath},
    {"PRIVACY_PATH", PrivacyPath},
    {"MEMBER_PATH", MemberPath},
    {"MEMBER_PASSWORD_PATH", MemberPasswordPath},
    {"MEMBER_END_PATH", MemberEndPath},
    {"MEMBER_LOG_OUT_PATH", MemberLogOutPath},
};

// Points at the text without copying it, and needs no zero at its end.
ctemplate::TemplateString templateString(std::string_view text) {
    return ctemplate::TemplateString(text.data(), text.size());
}

}  // namespace

// body_ belongs to layout_ and lives as long as it does. The name is kept as a string of its own,
// since renderPart looks the template up by it.
Page::Page(std::string_view title, std::string_view bodyTemplate, int status) : layout_("layout") {
    response.status = status;
    layout_.SetValue("TITLE", templateString(title));
    body_ = layout_.AddIncludeDictionary("BODY");
    body_->SetFilename(templateString(bodyTemplate));
    bodyName_ = std::string(bodyTemplate);
}

// The 400 takes the place of the status given to the constructor; alert alone leaves that status
// as it was.
void Page::problem(std::string_view text, std::string_view fieldSection) {
    alert(text);
    layout_.SetValue("TITLE_PREFIX", "Fel: ");
    if (!fieldSection.empty()) body_->ShowSection(templateString(fieldSection));
    response.status = 400;
}

void Page::alert(std::string_view text) {
    layout_.SetValueAndShowSection("PROBLEM_TEXT", templateString(text), "PROBLEM");
}

void Page::done(std::string_view text) {
    layout_.SetValueAndShowSection("DONE_TEXT", templateString(text), "DONE");
}

std::string groupedNumber(std::int64_t value) {
    // The sign is turned in unsigned arithmetic, since the lowest int64 has no positive
    // counterpart.
    const auto magnitude = static_cast<std::uint64_t>(value);
    const std::string digits = std::to_string(value < 0 ? 0 - magnitude : magnitude);
    std::string grouped = value < 0 ? "\u2212" : "";
    for (std::size_t i = 0; i < digits.size(); ++i) {
        // A space goes in where the digits left are a multiple of three: in "21005" at i = 2, with
        // three left, giving "21 005". i > 0 keeps "123" from starting with one.
        if (i > 0 && (digits.size() - i) % 3 == 0) grouped += "\u202f";
        grouped += digits[i];
    }
    return grouped;
}

PageTemplates::PageTemplates(std::string organiser, std::string contactMail)
    : cache_(std::make_unique<ctemplate::TemplateCache>()),
      organiser_(std::move(organiser)),
      contactMail_(std::move(contactMail)) {
    for (std::size_t i = 0; i < embeddedFileCount; ++i) {
        const EmbeddedFile& file = embeddedFiles[i];
        // The style sheet and the pictures are embedded in the same list.
        if (!file.name.ends_with(TemplateSuffix)) continue;
        if (!cache_->StringToTemplateCache(templateString(file.name), templateString(file.bytes), Strip))
            throw std::runtime_error("the page template " + std::string(file.name) + " does not parse");
    }
    // Nothing is read from disk after this: the templates are the ones built in.
    cache_->Freeze();
}

PageTemplates::~PageTemplates() = default;

// Only what was set on the page's body shows here; the paths and the organiser are filled in by
// render.
std::string PageTemplates::renderPart(Page& page) const {
    std::string text;
    if (!cache_->ExpandNoLoad(page.bodyName_, Strip, page.body_, nullptr, &text))
        throw std::runtime_error("a page template is missing");
    return text;
}

WebResponse PageTemplates::render(Page& page) const {
    WebResponse response = page.response;
    page.layout_.SetValue("ORGANISER", organiser_);
    page.layout_.SetValue("CONTACT", contactMail_);
    // Global values reach the included body as well. ORGANISER and CONTACT, set plainly on the
    // layout, do not, so a body that needs them sets its own.
    for (const TemplatePath& path : TemplatePaths) page.layout_.SetTemplateGlobalValue(path.name, path.path);
    // Templates link to a file by its hashed name, the one WebPages::file lets browsers keep for a
    // year.
    for (const BuiltInFile& file : builtInFiles())
        page.layout_.SetTemplateGlobalValue(file.templateValue, std::string(FilesPath) + file.hashedName);
    if (!cache_->ExpandNoLoad("layout.tpl", Strip, &page.layout_, nullptr, &response.body))
        throw std::runtime_error("a page template is missing");
    return response;
}

}  // namespace service
