// The pages' templates (service/site/pages/*.tpl, built into the program). Every
// template begins with the pragma that escapes each value for the place it stands
// in (text, an attribute, an address), so a value is shown as text unless the
// template itself says otherwise.
#pragma once

#include <ctemplate/template_cache.h>
#include <ctemplate/template_dictionary.h>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "service/http/web_exchange.h"

namespace service {

// One page being made: a body template inside the layout, with the values of both,
// and the response it goes out in (a form's cookie is set on it as it is made).
class Page {
public:
    Page(std::string_view title, std::string_view bodyTemplate, int status = 200);
    Page(const Page&) = delete;
    Page& operator=(const Page&) = delete;

    ctemplate::TemplateDictionary& values() { return *body_; }
    // Shows what was wrong above the form and in the title, ties it to the field whose
    // template section `fieldSection` marks it (none when empty), and answers with status 400.
    void problem(std::string_view text, std::string_view fieldSection = "");
    // Shows what went wrong above the page, without a form to mend.
    void alert(std::string_view text);
    // Shows what went well above the page.
    void done(std::string_view text);

    WebResponse response;

private:
    friend class PageTemplates;
    ctemplate::TemplateDictionary layout_;
    ctemplate::TemplateDictionary* body_;
    std::string bodyName_;
};

// A number as Swedish writes it: its digits in groups of three, parted by a narrow
// no-break space (21 005).
std::string groupedNumber(std::int64_t value);

class PageTemplates {
public:
    // Reads every built-in template; throws when one does not parse. Every page's foot
    // names the organiser and the address players write to.
    PageTemplates(std::string organiser, std::string contactMail);
    ~PageTemplates();

    // The page's response with the whole page as its body.
    WebResponse render(Page& page) const;
    // The page's body template alone, without the layout around it.
    std::string renderPart(Page& page) const;

private:
    std::unique_ptr<ctemplate::TemplateCache> cache_;
    std::string organiser_;
    std::string contactMail_;
};

}  // namespace service
