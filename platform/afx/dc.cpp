/*
 * Ties device context handles to C++ objects, with a flag in each object deciding whether its
 * handle is deleted or merely let go. Attach takes a borrowed handle and CreateCompatibleDC makes
 * an owned one, and both refuse while the object already holds one. FromHandle keeps its wrappers
 * in one map until DeleteTempMap empties it, after which pointers it returned must not be used.
 */
#include "platform/afx/dc.h"

#include <memory>
#include <unordered_map>

#include "platform/afx/wnd.h"

namespace {
std::unordered_map<HDC, std::unique_ptr<CDC>>& TempDCs() {
    static std::unordered_map<HDC, std::unique_ptr<CDC>> map;
    return map;
}
}  // namespace

CDC::~CDC() { DeleteDC(); }

BOOL CDC::Attach(HDC hdc) {
    if (m_hDC || !hdc) return FALSE;
    m_hDC = hdc;
    m_owned = false;
    return TRUE;
}

HDC CDC::Detach() {
    HDC hdc = m_hDC;
    m_hDC = nullptr;
    m_owned = false;
    return hdc;
}

BOOL CDC::CreateCompatibleDC(CDC* other) {
    if (m_hDC) return FALSE;
    m_hDC = ::CreateCompatibleDC(other ? other->m_hDC : nullptr);
    m_owned = m_hDC != nullptr;
    return m_hDC != nullptr;
}

BOOL CDC::DeleteDC() {
    if (!m_hDC) return FALSE;
    BOOL ok = m_owned ? ::DeleteDC(m_hDC) : TRUE;
    m_hDC = nullptr;
    m_owned = false;
    return ok;
}

CDC* CDC::FromHandle(HDC hdc) {
    if (!hdc) return nullptr;
    auto& temp = TempDCs();
    auto it = temp.find(hdc);
    if (it != temp.end()) return it->second.get();
    auto dc = std::make_unique<CDC>();
    dc->m_hDC = hdc;
    CDC* raw = dc.get();
    temp[hdc] = std::move(dc);
    return raw;
}

void CDC::DeleteTempMap() {
    // Detaching first leaves each wrapper empty, so the destructors run by clear() have no handle
    // to act on.
    for (auto& [h, dc] : TempDCs()) dc->Detach();
    TempDCs().clear();
}

void CDC::FillSolidRect(LPCRECT r, COLORREF c) {
    HBRUSH b = ::CreateSolidBrush(c);
    ::FillRect(m_hDC, r, b);
    ::DeleteObject(b);
}

void CDC::Draw3dRect(LPCRECT r, COLORREF topLeft, COLORREF bottomRight) {
    int w = r->right - r->left, h = r->bottom - r->top;
    FillSolidRect(r->left, r->top, w - 1, 1, topLeft);
    FillSolidRect(r->left, r->top, 1, h - 1, topLeft);
    // The later lines own the shared corners: for 0,0,10,5 the top line covers x 0 to 8, while
    // this column covers y 0 to 4 at x 9.
    FillSolidRect(r->right - 1, r->top, 1, h, bottomRight);
    FillSolidRect(r->left, r->bottom - 1, w, 1, bottomRight);
}

CPaintDC::CPaintDC(CWnd* wnd) : m_hWnd(wnd ? wnd->m_hWnd : nullptr) { Attach(::BeginPaint(m_hWnd, &m_ps)); }

CPaintDC::~CPaintDC() {
    if (m_hDC) {
        // The base destructor runs next, so the handle is cleared here and EndPaint alone ends its
        // use.
        Detach();
        ::EndPaint(m_hWnd, &m_ps);
    }
}

CClientDC::CClientDC(CWnd* wnd) : m_hWnd(wnd ? wnd->m_hWnd : nullptr) { Attach(::GetDC(m_hWnd)); }

CClientDC::~CClientDC() {
    if (m_hDC) ::ReleaseDC(m_hWnd, Detach());
}

CWindowDC::CWindowDC(CWnd* wnd) : m_hWnd(wnd ? wnd->m_hWnd : nullptr) { Attach(::GetWindowDC(m_hWnd)); }

CWindowDC::~CWindowDC() {
    if (m_hDC) ::ReleaseDC(m_hWnd, Detach());
}
