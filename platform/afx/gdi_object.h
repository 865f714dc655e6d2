// The class library's GDI objects: CGdiObject owns its handle and deletes it; an attached
// handle is owned too until detached. FromHandle gives a temporary object for a handle that
// no object holds (freed at idle time, as the class library does).
#pragma once

#include "platform/afx/object.h"
#include "platform/afx/types.h"
#include "platform/win/gdi.h"

CG_PLATFORM_BEGIN

class CGdiObject : public CObject {
public:
    // Holds nothing until Attach or one of the create calls succeeds.
    CGdiObject() = default;
    ~CGdiObject() override;
    HGDIOBJ GetSafeHandle() const { return m_hObject; }
    BOOL Attach(HGDIOBJ h);
    // Hands ownership to the caller, who must then delete the handle.
    HGDIOBJ Detach();
    BOOL DeleteObject();
    int GetObject(int size, LPVOID buffer) const { return ::GetObjectA(m_hObject, size, buffer); }
    // Gives null for a null handle, and the same temporary for the same handle until DeleteTempMap
    // runs.
    static CGdiObject* FromHandle(HGDIOBJ h);
    static void DeleteTempMap();
    HGDIOBJ m_hObject = nullptr;
};

class CPen : public CGdiObject {
public:
    CPen() = default;
    // A constructor cannot report failure; m_hObject is then still null, so test GetSafeHandle
    // where it matters.
    CPen(int style, int width, COLORREF colour) { CreatePen(style, width, colour); }
    // As with the other create calls here, the result is Attach's: FALSE when creation gave null
    // or when the object already holds a handle. Call DeleteObject before using an object again.
    BOOL CreatePen(int style, int width, COLORREF colour) { return Attach(::CreatePen(style, width, colour)); }
    operator HPEN() const { return static_cast<HPEN>(m_hObject); }
    static CPen* FromHandle(HPEN h) { return static_cast<CPen*>(CGdiObject::FromHandle(h)); }
};

class CBrush : public CGdiObject {
public:
    CBrush() = default;
    explicit CBrush(COLORREF colour) { CreateSolidBrush(colour); }
    BOOL CreateSolidBrush(COLORREF colour) { return Attach(::CreateSolidBrush(colour)); }
    BOOL CreatePatternBrush(class CBitmap* bitmap);
    // Makes a brush of its own from the present system colour, which the destructor can delete. A
    // later change of the system colours does not reach it.
    BOOL CreateSysColorBrush(int index) { return Attach(::CreateSolidBrush(::GetSysColor(index))); }
    operator HBRUSH() const { return static_cast<HBRUSH>(m_hObject); }
    static CBrush* FromHandle(HBRUSH h) { return static_cast<CBrush*>(CGdiObject::FromHandle(h)); }
};

class CFont : public CGdiObject {
public:
    BOOL CreateFontIndirect(const LOGFONTA* font) { return Attach(::CreateFontIndirectA(font)); }
    BOOL CreateFont(int height, int width, int escapement, int orientation, int weight, BYTE italic, BYTE underline,
                    BYTE strikeOut, BYTE charSet, BYTE outPrecision, BYTE clipPrecision, BYTE quality,
                    BYTE pitchAndFamily, LPCSTR face) {
        // All arguments go on unchanged, so height follows the CreateFont rule: positive for cell
        // height, negative for character height.
        return Attach(::CreateFontA(height, width, escapement, orientation, weight, italic, underline, strikeOut,
                                    charSet, outPrecision, clipPrecision, quality, pitchAndFamily, face));
    }
    // pointSize in tenths of a point, at 96 pixels per inch
    BOOL CreatePointFont(int pointSize, LPCSTR face, class CDC* dc = nullptr);
    // Returns the number of bytes written, or 0 on failure, not a plain TRUE.
    int GetLogFont(LOGFONTA* font) const { return GetObject(sizeof(LOGFONTA), font); }
    operator HFONT() const { return static_cast<HFONT>(m_hObject); }
    static CFont* FromHandle(HFONT h) { return static_cast<CFont*>(CGdiObject::FromHandle(h)); }
};

class CBitmap : public CGdiObject {
public:
    BOOL LoadBitmap(UINT id);
    BOOL LoadBitmap(LPCSTR name);
    BOOL CreateCompatibleBitmap(class CDC* dc, int width, int height);
    BOOL CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits) {
        return Attach(::CreateBitmap(width, height, planes, bitsPerPixel, bits));
    }
    int GetBitmap(BITMAP* info) const { return GetObject(sizeof(BITMAP), info); }
    // This is the pixel size from the BITMAP record. The record starts zeroed, so an object
    // without a bitmap gives 0 by 0.
    CSize GetBitmapDimension() const {
        BITMAP bm{};
        GetBitmap(&bm);
        return CSize(bm.bmWidth, bm.bmHeight);
    }
    operator HBITMAP() const { return static_cast<HBITMAP>(m_hObject); }
    static CBitmap* FromHandle(HBITMAP h) { return static_cast<CBitmap*>(CGdiObject::FromHandle(h)); }
};

class CRgn : public CGdiObject {
public:
    // Right and bottom lie outside the region, so 0, 0, 10, 10 covers pixels 0 to 9 each way.
    BOOL CreateRectRgn(int l, int t, int r, int b) { return Attach(::CreateRectRgn(l, t, r, b)); }
    BOOL CreateRectRgnIndirect(LPCRECT r) { return Attach(::CreateRectRgnIndirect(r)); }
    operator HRGN() const { return static_cast<HRGN>(m_hObject); }
};

CG_PLATFORM_END
