/*
 * Implements menu ownership along the same lines as the GDI wrappers: Attach takes a handle only
 * into an empty object, and DestroyMenu or the destructor frees it. FromHandle keeps temporaries
 * in a map that DeleteTempMap empties.
 */
#include "platform/afx/menu.h"

#include <memory>
#include <unordered_map>

#include "platform/afx/win_app.h"
#include "platform/afx/wnd.h"

namespace {
std::unordered_map<HMENU, std::unique_ptr<CMenu>>& Temps() {
    static std::unordered_map<HMENU, std::unique_ptr<CMenu>> map;
    return map;
}
}  // namespace

CMenu::~CMenu() { DestroyMenu(); }

BOOL CMenu::Attach(HMENU menu) {
    if (m_hMenu || !menu) return FALSE;
    m_hMenu = menu;
    return TRUE;
}

HMENU CMenu::Detach() {
    HMENU m = m_hMenu;
    m_hMenu = nullptr;
    return m;
}

BOOL CMenu::LoadMenu(UINT id) { return LoadMenu(MAKEINTRESOURCEA(id)); }

BOOL CMenu::LoadMenu(LPCSTR name) {
    HINSTANCE candidates[] = {AfxGetResourceHandle(), AfxGetInstanceHandle(), nullptr};
    for (HINSTANCE m : candidates)
        if (HMENU menu = ::LoadMenuA(m, name)) return Attach(menu);
    return FALSE;
}

BOOL CMenu::DestroyMenu() {
    if (!m_hMenu) return FALSE;
    // Detach comes first so that the destructor finds no handle to destroy a second time.
    return ::DestroyMenu(Detach());
}

CMenu* CMenu::FromHandle(HMENU menu) {
    if (!menu) return nullptr;
    auto& temp = Temps();
    auto it = temp.find(menu);
    if (it != temp.end()) return it->second.get();
    auto m = std::make_unique<CMenu>();
    m->m_hMenu = menu;
    CMenu* raw = m.get();
    temp[menu] = std::move(m);
    return raw;
}

void CMenu::DeleteTempMap() {
    // Temporaries only borrow their menus; clearing the map without Detach would destroy menus
    // that windows still show.
    for (auto& [h, m] : Temps()) m->Detach();
    Temps().clear();
}

BOOL CMenu::TrackPopupMenu(UINT flags, int x, int y, CWnd* owner, LPCRECT rect) {
    // With TPM_RETURNCMD in flags the result is the chosen command id, or 0 for none, and not a
    // success flag.
    return ::TrackPopupMenu(m_hMenu, flags, x, y, 0, owner ? owner->m_hWnd : nullptr, rect);
}
