#include "pages/page_classes.h"

#include <cstring>

#include "pages/color_page.h"
#include "pages/placeholder_page.h"
#include "pages/var_page.h"
#include "pages/zi_modal.h"
#include "playout/avi_play_page.h"

namespace {

struct PageClass {
    const char* name;
    CPropertyPage* (*create)(int argument);
};

// The pages built so far; each page's class adds its row here.
constexpr PageClass kPageClasses[] = {
    {"VTaviplaypage", [](int) -> CPropertyPage* { return new VTaviplaypage; }},
    {"CZiModal", [](int) -> CPropertyPage* { return new CZiModal; }},
    {"CColorPage", [](int) -> CPropertyPage* { return new CColorPage; }},
    {"CVarPage", [](int) -> CPropertyPage* { return new CVarPage; }},
};

}  // namespace

CPropertyPage* CreateAttributePage(const char* className, int argument) {
    if (!className) return nullptr;
    for (const PageClass& c : kPageClasses)
        if (c.name && !std::strcmp(c.name, className)) return c.create(argument);
    return new CPlaceholderPage(className, argument);
}
