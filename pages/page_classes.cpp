/*
 * Turns a class name into a new page object by searching two tables of names and makers. The first
 * table is fixed; the second starts empty and grows by registration while the program runs. A
 * lookup tries the fixed table, then the registered rows, and ends in a placeholder, so an unknown
 * name still yields a page. A class has to be registered before its name is first looked up, or
 * that lookup gets the placeholder.
 */
#include "pages/page_classes.h"

#include <cstring>
#include <vector>

#include "pages/bc_mode_set.h"
#include "pages/color_page.h"
#include "pages/def_ani.h"
#include "pages/def_ani_effects.h"
#include "pages/def_play_cc.h"
#include "pages/def_play_fly.h"
#include "pages/def_play_ok.h"
#include "pages/def_play_up.h"
#include "pages/moban_page.h"
#include "pages/placeholder_page.h"
#include "pages/text_page.h"
#include "pages/var_page.h"
#include "pages/random_page.h"
#include "pages/texture_page.h"
#include "pages/two_d_page.h"
#include "pages/zi_modal.h"
#include "playout/avi_play_page.h"

namespace {

struct PageClass {
    // The pointer is stored and the text is not copied, so a registered name must outlive the
    // table, as a string literal does.
    const char* name;
    CPropertyPage* (*create)(int argument);
};

// The pages built so far; each page's class adds its row here.
constexpr PageClass kPageClasses[] = {
    {"VTaviplaypage", [](int) -> CPropertyPage* { return new VTaviplaypage; }},
    {"CZiModal", [](int) -> CPropertyPage* { return new CZiModal; }},
    {"CTxt2Page", [](int) -> CPropertyPage* { return new CTxt2Page; }},
    {"CColorPage", [](int) -> CPropertyPage* { return new CColorPage; }},
    {"CVarPage", [](int) -> CPropertyPage* { return new CVarPage; }},
    {"C2DPage", [](int) -> CPropertyPage* { return new C2DPage; }},
    {"CTexturePage", [](int) -> CPropertyPage* { return new CTexturePage; }},
    {"CRandomPage", [](int) -> CPropertyPage* { return new CRandomPage; }},
    {"CMobanPage", [](int) -> CPropertyPage* { return new CMobanPage; }},
    {"CDefPlayFly", [](int) -> CPropertyPage* { return new CDefPlayFly; }},
    {"CDefPlayUp", [](int) -> CPropertyPage* { return new CDefPlayUp; }},
    {"CDefPlayCC", [](int) -> CPropertyPage* { return new CDefPlayCC; }},
    {"CBcModeSet", [](int category) -> CPropertyPage* { return new CBcModeSet(category); }},
    {"CDefAni", [](int) -> CPropertyPage* { return new CDefAni; }},
    {"CDefAni2", [](int) -> CPropertyPage* { return new CDefAni2; }},
    {"CDefAni3", [](int) -> CPropertyPage* { return new CDefAni3; }},
    {"CDefAni4", [](int) -> CPropertyPage* { return new CDefAni4; }},
    {"CDefAni5", [](int) -> CPropertyPage* { return new CDefAni5; }},
    {"CDefPlayOk", [](int) -> CPropertyPage* { return new CDefPlayOk; }},
};

// The vector is built on the first call, so a registration made during another file's static
// initialisation finds it ready.
std::vector<PageClass>& RegisteredClasses() {
    static std::vector<PageClass> classes;
    return classes;
}

}  // namespace

// The duplicate check covers the registered rows only. A name that kPageClasses holds is stored
// here as well, but its maker never runs because creation searches the fixed table first.
bool RegisterAttributePage(const char* className, CPropertyPage* (*create)(int argument)) {
    if (!className || !create) return false;
    for (const PageClass& c : RegisteredClasses())
        if (!std::strcmp(c.name, className)) return true;
    RegisteredClasses().push_back(PageClass{className, create});
    return true;
}

CPropertyPage* CreateAttributePage(const char* className, int argument) {
    if (!className) return nullptr;
    for (const PageClass& c : kPageClasses)
        if (c.name && !std::strcmp(c.name, className)) return c.create(argument);
    for (const PageClass& c : RegisteredClasses())
        if (!std::strcmp(c.name, className)) return c.create(argument);
    return new CPlaceholderPage(className, argument);
}
