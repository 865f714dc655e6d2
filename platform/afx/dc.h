// CDC: a device context object over an HDC. An object made with CreateCompatibleDC owns its
// context and deletes it; an attached context stays the caller's. CPaintDC, CClientDC and
// CWindowDC take a window's context (BeginPaint, GetDC, GetWindowDC) and give it back when
// they go. FromHandle gives a temporary object for a context no object holds.
#pragma once

#include "platform/afx/gdi_object.h"
#include "platform/afx/object.h"
#include "platform/afx/types.h"
#include "platform/win/gdi.h"
#include "platform/win/user.h"

CG_PLATFORM_BEGIN

class CWnd;

// An object holds at most one handle. To reuse it, call Detach to keep the context alive or
// DeleteDC to drop it, then attach or create again.
class CDC : public CObject {
public:
    CDC() = default;
    ~CDC() override;

    HDC GetSafeHdc() const { return m_hDC; }
    // Lets the object be passed straight to GDI functions. Ownership does not move, so the handle
    // must not outlive an owning object.
    operator HDC() const { return m_hDC; }
    BOOL Attach(HDC hdc);
    HDC Detach();
    BOOL CreateCompatibleDC(CDC* other);
    BOOL DeleteDC();
    static CDC* FromHandle(HDC hdc);
    static void DeleteTempMap();

    // Selection gives the previous object as a temporary of its kind.
    CPen* SelectObject(CPen* pen) { return CPen::FromHandle(static_cast<HPEN>(Select(pen))); }
    // The cast is sound because GDI returns the previous object of the same kind as the one
    // selected. A null pointer selects nothing and passes a null handle to FromHandle.
    CBrush* SelectObject(CBrush* brush) { return CBrush::FromHandle(static_cast<HBRUSH>(Select(brush))); }
    CFont* SelectObject(CFont* font) { return CFont::FromHandle(static_cast<HFONT>(Select(font))); }
    CBitmap* SelectObject(CBitmap* bitmap) { return CBitmap::FromHandle(static_cast<HBITMAP>(Select(bitmap))); }
    CGdiObject* SelectObject(CGdiObject* object) { return CGdiObject::FromHandle(Select(object)); }
    // Works on raw handles and makes no wrapper, so the result can be kept and selected back later
    // without depending on a temporary.
    HGDIOBJ SelectObject(HGDIOBJ object) { return ::SelectObject(m_hDC, object); }
    // The index may name a pen, brush or font, so the previous object comes back under the common
    // base type.
    CGdiObject* SelectStockObject(int index) { return CGdiObject::FromHandle(::SelectObject(m_hDC, GetStockObject(index))); }

    int SaveDC() { return ::SaveDC(m_hDC); }
    // Takes the value SaveDC returned, or a negative number counted back from the latest save: -1
    // undoes the most recent one.
    BOOL RestoreDC(int saved) { return ::RestoreDC(m_hDC, saved); }
    // Like the setters after it, returns the previous setting, which the caller can pass back to
    // restore the state.
    COLORREF SetTextColor(COLORREF c) { return ::SetTextColor(m_hDC, c); }
    COLORREF SetBkColor(COLORREF c) { return ::SetBkColor(m_hDC, c); }
    int SetBkMode(int mode) { return ::SetBkMode(m_hDC, mode); }
    int SetROP2(int mode) { return ::SetROP2(m_hDC, mode); }
    int SetStretchBltMode(int mode) { return ::SetStretchBltMode(m_hDC, mode); }
    UINT SetTextAlign(UINT align) { return ::SetTextAlign(m_hDC, align); }
    // Returns the previous origin. The point starts at 0,0 so that the result is defined even when
    // the call fails.
    CPoint SetViewportOrg(int x, int y) {
        POINT p{0, 0};
        ::SetViewportOrgEx(m_hDC, x, y, &p);
        return p;
    }
    CPoint SetWindowOrg(int x, int y) {
        POINT p{0, 0};
        ::SetWindowOrgEx(m_hDC, x, y, &p);
        return p;
    }
    int GetDeviceCaps(int index) const { return ::GetDeviceCaps(m_hDC, index); }
    // Can only shrink the clip area. To widen it again, restore a saved state or select another
    // region.
    int IntersectClipRect(int l, int t, int r, int b) { return ::IntersectClipRect(m_hDC, l, t, r, b); }
    int IntersectClipRect(LPCRECT r) { return ::IntersectClipRect(m_hDC, r->left, r->top, r->right, r->bottom); }
    // A null region removes the clip region instead of clipping everything away.
    int SelectClipRgn(CRgn* region) { return ::SelectClipRgn(m_hDC, region ? static_cast<HRGN>(region->m_hObject) : nullptr); }
    int GetClipBox(LPRECT r) const { return ::GetClipBox(m_hDC, r); }

    // Sets the start for the next LineTo and returns the old position. LineTo then moves the
    // position to its own end point, so calls chain into a path.
    CPoint MoveTo(int x, int y) {
        POINT p{0, 0};
        ::MoveToEx(m_hDC, x, y, &p);
        return p;
    }
    CPoint MoveTo(POINT p) { return MoveTo(p.x, p.y); }
    BOOL LineTo(int x, int y) { return ::LineTo(m_hDC, x, y); }
    BOOL LineTo(POINT p) { return ::LineTo(m_hDC, p.x, p.y); }
    BOOL Polyline(const POINT* p, int n) { return ::Polyline(m_hDC, p, n); }
    BOOL Polygon(const POINT* p, int n) { return ::Polygon(m_hDC, p, n); }
    // Needs one starting point plus three for each curve, so two joined curves take n = 7.
    BOOL PolyBezier(const POINT* p, int n) { return ::PolyBezier(m_hDC, p, DWORD(n)); }
    BOOL Rectangle(int l, int t, int r, int b) { return ::Rectangle(m_hDC, l, t, r, b); }
    BOOL Rectangle(LPCRECT r) { return ::Rectangle(m_hDC, r->left, r->top, r->right, r->bottom); }
    // Here w and h are the full width and height of the corner ellipse, so a corner radius of 4
    // needs 8 for both.
    BOOL RoundRect(int l, int t, int r, int b, int w, int h) { return ::RoundRect(m_hDC, l, t, r, b, w, h); }
    BOOL Ellipse(int l, int t, int r, int b) { return ::Ellipse(m_hDC, l, t, r, b); }
    BOOL Ellipse(LPCRECT r) { return ::Ellipse(m_hDC, r->left, r->top, r->right, r->bottom); }
    BOOL Arc(int l, int t, int r, int b, int x1, int y1, int x2, int y2) {
        return ::Arc(m_hDC, l, t, r, b, x1, y1, x2, y2);
    }
    void FillRect(LPCRECT r, CBrush* brush) { ::FillRect(m_hDC, r, brush ? static_cast<HBRUSH>(brush->m_hObject) : nullptr); }
    void FillSolidRect(LPCRECT r, COLORREF c);
    void FillSolidRect(int x, int y, int w, int h, COLORREF c) {
        // Turns a size into edges, with right and bottom exclusive: x 10 and w 5 give a right edge
        // of 15 and fill columns 10 to 14.
        CRect r(x, y, x + w, y + h);
        FillSolidRect(&r, c);
    }
    void FrameRect(LPCRECT r, CBrush* brush) { ::FrameRect(m_hDC, r, brush ? static_cast<HBRUSH>(brush->m_hObject) : nullptr); }
    void Draw3dRect(LPCRECT r, COLORREF topLeft, COLORREF bottomRight);
    void Draw3dRect(int x, int y, int w, int h, COLORREF topLeft, COLORREF bottomRight) {
        CRect r(x, y, x + w, y + h);
        Draw3dRect(&r, topLeft, bottomRight);
    }
    // The rectangle is writable because flags such as BF_ADJUST shrink it to the area inside the
    // edge.
    BOOL DrawEdge(LPRECT r, UINT edge, UINT flags) { return ::DrawEdge(m_hDC, r, edge, flags); }
    // Draws by XOR, so a second call with the same rectangle erases the first.
    void DrawFocusRect(LPCRECT r) { ::DrawFocusRect(m_hDC, r); }
    BOOL PatBlt(int x, int y, int w, int h, DWORD rop) { return ::PatBlt(m_hDC, x, y, w, h, rop); }
    // A null src suits raster operations that read no source, such as BLACKNESS.
    BOOL BitBlt(int x, int y, int w, int h, CDC* src, int xs, int ys, DWORD rop) {
        return ::BitBlt(m_hDC, x, y, w, h, src ? src->m_hDC : nullptr, xs, ys, rop);
    }
    BOOL StretchBlt(int x, int y, int w, int h, CDC* src, int xs, int ys, int ws, int hs, DWORD rop) {
        return ::StretchBlt(m_hDC, x, y, w, h, src ? src->m_hDC : nullptr, xs, ys, ws, hs, rop);
    }
    COLORREF SetPixel(int x, int y, COLORREF c) { return ::SetPixel(m_hDC, x, y, c); }
    COLORREF GetPixel(int x, int y) const { return ::GetPixel(m_hDC, x, y); }
    BOOL TextOut(int x, int y, LPCSTR text, int length) { return ::TextOutA(m_hDC, x, y, text, length); }
    // Measures the text with strlen, so it must be non-null and end in a zero byte. Use the
    // overload with a length for anything else.
    BOOL TextOut(int x, int y, const char* text) { return ::TextOutA(m_hDC, x, y, text, int(std::strlen(text))); }
    BOOL ExtTextOut(int x, int y, UINT options, LPCRECT r, LPCSTR text, UINT length, const INT* dx) {
        return ::ExtTextOutA(m_hDC, x, y, options, r, text, length, dx);
    }
    // With DT_CALCRECT the call draws nothing and writes the measured size into r. A length of -1
    // means the text ends in a zero byte.
    int DrawText(LPCSTR text, int length, LPRECT r, UINT format) { return ::DrawTextA(m_hDC, text, length, r, format); }
    // Measures with the font selected at the time, so select the font first. The size stays 0,0 if
    // the call fails without writing it.
    CSize GetTextExtent(LPCSTR text, int length) const {
        SIZE s{0, 0};
        ::GetTextExtentPoint32A(m_hDC, text, length, &s);
        return s;
    }
    BOOL GetTextMetrics(TEXTMETRICA* tm) const { return ::GetTextMetricsA(m_hDC, tm); }
    BOOL DrawIcon(int x, int y, HICON icon) { return ::DrawIcon(m_hDC, x, y, icon); }

    // Null means no context is held. Assigning it directly skips the ownership flag, which
    // FromHandle relies on to make a wrapper that never deletes.
    HDC m_hDC = nullptr;

protected:
    HGDIOBJ Select(CGdiObject* object) {
        // A null object leaves the current selection as it is.
        return object ? ::SelectObject(m_hDC, object->m_hObject) : nullptr;
    }

private:
    // True only while holding a context that CreateCompatibleDC made. Detach clears it, so whoever
    // receives the handle must delete it.
    bool m_owned = false;
};

// Meant for handling a paint message: construction begins painting and destruction ends it, so the
// object's scope should enclose all the drawing.
class CPaintDC : public CDC {
public:
    explicit CPaintDC(CWnd* wnd);
    ~CPaintDC() override;
    // Filled by BeginPaint and handed back to EndPaint, so it must stay intact until destruction.
    // Its rcPaint gives the area that needs redrawing.
    PAINTSTRUCT m_ps{};

protected:
    // A copy of the handle, so the destructor needs no CWnd. It is set before the constructor
    // body, which already uses it.
    HWND m_hWnd;
};

// Coordinates start at the top left of the client area. Unlike CPaintDC, it can be used outside
// paint handling.
class CClientDC : public CDC {
public:
    explicit CClientDC(CWnd* wnd);
    ~CClientDC() override;

protected:
    HWND m_hWnd;
};

// Covers the whole window including title bar and borders, so 0,0 is the window's own corner.
class CWindowDC : public CDC {
public:
    explicit CWindowDC(CWnd* wnd);
    ~CWindowDC() override;

protected:
    // Must be the window the context came from, since ReleaseDC takes both handles.
    HWND m_hWnd;
};

CG_PLATFORM_END
