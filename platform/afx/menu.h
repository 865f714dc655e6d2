// CMenu: a menu object over an HMENU. A menu it loads or creates is its own and destroyed
// with it; FromHandle and GetSubMenu give temporaries (freed at idle time).
#pragma once

#include "platform/afx/gdi_object.h"
#include "platform/afx/object.h"
#include "platform/win/user.h"

CG_PLATFORM_BEGIN

class CWnd;

// Most calls pass straight to the Win32 function on m_hMenu. Where a call takes flags,
// MF_BYPOSITION makes the number an index and MF_BYCOMMAND, which is zero and so the default,
// makes it a command id.
class CMenu : public CObject {
public:
    CMenu() = default;
    ~CMenu() override;
    HMENU GetSafeHmenu() const { return m_hMenu; }
    operator HMENU() const { return m_hMenu; }
    BOOL Attach(HMENU menu);
    HMENU Detach();
    BOOL CreateMenu() { return Attach(::CreateMenu()); }
    BOOL CreatePopupMenu() { return Attach(::CreatePopupMenu()); }
    BOOL LoadMenu(UINT id);
    BOOL LoadMenu(LPCSTR name);
    BOOL DestroyMenu();
    static CMenu* FromHandle(HMENU menu);
    static void DeleteTempMap();

    // Null when the item opens no submenu. The parent menu still owns the submenu, so do not
    // destroy it through this pointer.
    CMenu* GetSubMenu(int position) const { return FromHandle(::GetSubMenu(m_hMenu, position)); }
    UINT GetMenuItemCount() const { return UINT(::GetMenuItemCount(m_hMenu)); }
    // An item that opens a submenu has no id and gives 0xFFFFFFFF.
    UINT GetMenuItemID(int position) const { return ::GetMenuItemID(m_hMenu, position); }
    UINT GetMenuState(UINT id, UINT flags) const { return ::GetMenuState(m_hMenu, id, flags); }
    int GetMenuString(UINT id, LPSTR buffer, int size, UINT flags) const {
        return ::GetMenuStringA(m_hMenu, id, buffer, size, flags);
    }
    // With MF_POPUP, id is the handle of a submenu that this menu will destroy along with itself,
    // so a CMenu holding that submenu must Detach it.
    BOOL AppendMenu(UINT flags, UINT_PTR id = 0, LPCSTR text = nullptr) { return ::AppendMenuA(m_hMenu, flags, id, text); }
    BOOL InsertMenu(UINT position, UINT flags, UINT_PTR id = 0, LPCSTR text = nullptr) {
        return ::InsertMenuA(m_hMenu, position, flags, id, text);
    }
    BOOL ModifyMenu(UINT position, UINT flags, UINT_PTR id = 0, LPCSTR text = nullptr) {
        return ::ModifyMenuA(m_hMenu, position, flags, id, text);
    }
    // Also destroys the submenu an item opens, whereas RemoveMenu only unhooks it and leaves its
    // handle valid.
    BOOL DeleteMenu(UINT position, UINT flags) { return ::DeleteMenu(m_hMenu, position, flags); }
    BOOL RemoveMenu(UINT position, UINT flags) { return ::RemoveMenu(m_hMenu, position, flags); }
    UINT CheckMenuItem(UINT id, UINT check) { return UINT(::CheckMenuItem(m_hMenu, id, check)); }
    UINT EnableMenuItem(UINT id, UINT enable) { return UINT(::EnableMenuItem(m_hMenu, id, enable)); }
    BOOL CheckMenuRadioItem(UINT first, UINT last, UINT check, UINT flags) {
        return ::CheckMenuRadioItem(m_hMenu, first, last, check, flags);
    }
    // The menu does not take over the bitmaps; they must live as long as it shows them.
    BOOL SetMenuItemBitmaps(UINT position, UINT flags, const CBitmap* unchecked, const CBitmap* checked) {
        return ::SetMenuItemBitmaps(m_hMenu, position, flags, unchecked ? HBITMAP(*unchecked) : nullptr,
                                    checked ? HBITMAP(*checked) : nullptr);
    }
    BOOL TrackPopupMenu(UINT flags, int x, int y, CWnd* owner, LPCRECT rect = nullptr);

    HMENU m_hMenu = nullptr;
};

CG_PLATFORM_END
