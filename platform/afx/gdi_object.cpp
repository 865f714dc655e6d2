/*
 * Implements handle ownership for the GDI wrappers and the table of temporary ones. Created and
 * loaded handles go in through Attach and leave through Detach or DeleteObject. FromHandle keeps
 * one temporary wrapper for each handle until DeleteTempMap drops them all, so its pointers must
 * not be stored beyond that call.
 */
#include "platform/afx/gdi_object.h"

#include <memory>
#include <unordered_map>

#include "platform/afx/dc.h"
#include "platform/afx/win_app.h"

namespace {
std::unordered_map<HGDIOBJ, std::unique_ptr<CGdiObject>>& Temps() {
    static std::unordered_map<HGDIOBJ, std::unique_ptr<CGdiObject>> map;
    return map;
}
}  // namespace

CGdiObject::~CGdiObject() { DeleteObject(); }

BOOL CGdiObject::Attach(HGDIOBJ h) {
    // An object that already holds a handle refuses another, so an owned handle is never
    // overwritten; a null from a failed create call is refused too.
    if (m_hObject || !h) return FALSE;
    m_hObject = h;
    return TRUE;
}

HGDIOBJ CGdiObject::Detach() {
    HGDIOBJ h = m_hObject;
    m_hObject = nullptr;
    return h;
}

BOOL CGdiObject::DeleteObject() {
    if (!m_hObject) return FALSE;
    // Detach clears the member first, so the destructor cannot delete the same handle again.
    return ::DeleteObject(Detach());
}

CGdiObject* CGdiObject::FromHandle(HGDIOBJ h) {
    if (!h) return nullptr;
    auto& temp = Temps();
    auto it = temp.find(h);
    if (it != temp.end()) return it->second.get();
    // one object type serves every kind: the wrappers add no state of their own
    auto o = std::make_unique<CGdiObject>();
    o->m_hObject = h;
    CGdiObject* raw = o.get();
    temp[h] = std::move(o);
    return raw;
}

void CGdiObject::DeleteTempMap() {
    // The temporaries do not own their handles; without Detach, clearing the map would delete GDI
    // objects that others still use.
    for (auto& [h, o] : Temps()) o->Detach();
    Temps().clear();
}

BOOL CBrush::CreatePatternBrush(CBitmap* bitmap) {
    return bitmap ? Attach(::CreatePatternBrush(static_cast<HBITMAP>(bitmap->m_hObject))) : FALSE;
}

BOOL CFont::CreatePointFont(int pointSize, LPCSTR face, CDC*) {
    LOGFONTA lf{};
    // A size of 90 (9 points) gives 90 * 96 / 720 = 12, stored as -12; the minus sign asks for
    // character height instead of cell height. Fractions are cut off, so 100 gives -13.
    lf.lfHeight = -int(int64_t(pointSize) * 96 / 720);
    lf.lfWeight = FW_NORMAL;
    lf.lfCharSet = DEFAULT_CHARSET;
    if (face) {
        size_t n = std::min<size_t>(std::strlen(face), sizeof lf.lfFaceName - 1);
        std::memcpy(lf.lfFaceName, face, n);
    }
    return CreateFontIndirect(&lf);
}

BOOL CBitmap::LoadBitmap(UINT id) { return LoadBitmap(MAKEINTRESOURCEA(id)); }

BOOL CBitmap::LoadBitmap(LPCSTR name) {
    HINSTANCE candidates[] = {AfxGetResourceHandle(), AfxGetInstanceHandle(), nullptr};
    for (HINSTANCE m : candidates)
        if (HBITMAP b = ::LoadBitmapA(m, name)) return Attach(b);
    return FALSE;
}

BOOL CBitmap::CreateCompatibleBitmap(CDC* dc, int width, int height) {
    return Attach(::CreateCompatibleBitmap(dc ? dc->m_hDC : nullptr, width, height));
}
