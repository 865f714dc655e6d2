// Device contexts: creation, selection, saved states, attributes, origins and clipping.
#include <algorithm>
#include <cctype>
#include <string>

#include "platform/win/font_engine.h"
#include "platform/win/gdi_internal.h"

namespace gdi {

// A memory DC looks its bitmap up on each call, so the answer follows SelectObject; other DCs give
// the caller's pixels or, for the display, an empty surface. The static empty surface lets a
// reference be returned in every case. Callers test top before touching pixels.
const Surface& DC::Target() const {
    static const Surface none{};
    if (memory) {
        const Bitmap* bm = Get<Bitmap>(state.bitmap);
        return bm ? bm->surface : none;
    }
    return display ? none : callerSurface;
}

// Cuts the clip rectangle to the surface, in device coordinates. An inverted result is made empty,
// so loops over it do nothing: a clip from 50 to 60 on a surface 40 wide gives left 50 and right
// 50.
RECT DC::ClipBox() const {
    const Surface& s = Target();
    RECT r{0, 0, s.width, s.height};
    if (state.clipped) {
        r.left = std::max(r.left, state.clip.left);
        r.top = std::max(r.top, state.clip.top);
        r.right = std::min(r.right, state.clip.right);
        r.bottom = std::min(r.bottom, state.clip.bottom);
    }
    if (r.right < r.left) r.right = r.left;
    if (r.bottom < r.top) r.bottom = r.top;
    return r;
}

DC* GetDC(HDC hdc) { return Get<DC>(hdc); }

// DCs without a bitmap count as 32-bit: CreateSurfaceDC accepts just that layout, and the display
// has no surface to ask.
int Depth(const DC& dc) {
    const Surface& s = dc.Target();
    return dc.memory ? s.bpp : 32;
}

}  // namespace gdi

using namespace gdi;

namespace {

// Starts the DC with stock objects, so SelectObject has a previous handle to return from the first
// call on. The selections are counted after Register has succeeded, so a failure leaves no counts
// behind; the DC is looked up again because dc has been moved away.
HDC NewDC(std::unique_ptr<DC> dc) {
    DCState& st = dc->state;
    st.pen = static_cast<HPEN>(StockObject(BLACK_PEN));
    st.brush = static_cast<HBRUSH>(StockObject(WHITE_BRUSH));
    st.font = static_cast<HFONT>(StockObject(SYSTEM_FONT));
    if (dc->memory) st.bitmap = StockBitmap();
    HDC h = static_cast<HDC>(Register(std::move(dc)));
    if (h) {
        DC* d = GetDC(h);
        Selected(d->state.pen);
        Selected(d->state.brush);
        Selected(d->state.font);
        if (d->state.bitmap) Selected(d->state.bitmap);
    }
    return h;
}

// Selections held by a state (the current one or a saved one).
void HoldState(const DCState& st, bool hold) {
    for (HGDIOBJ h : {HGDIOBJ(st.pen), HGDIOBJ(st.brush), HGDIOBJ(st.font), HGDIOBJ(st.bitmap)})
        if (h) hold ? Selected(h) : Deselected(h);
}

}  // namespace

// hdc is checked but nothing is taken from it. The new DC starts with the stock bitmap, and its
// depth changes with the bitmap selected later.
HDC CreateCompatibleDC(HDC hdc) {
    if (hdc && !GetDC(hdc)) return nullptr;
    auto dc = std::make_unique<DC>();
    dc->memory = true;
    return NewDC(std::move(dc));
}

HDC CreateDCA(LPCSTR driver, LPCSTR, LPCSTR, const void*) {
    if (!driver) return nullptr;
    std::string d = driver;
    // The cast matters because toupper is undefined for negative char values.
    for (char& c : d) c = char(std::toupper(static_cast<unsigned char>(c)));
    if (d != "DISPLAY") return nullptr;
    auto dc = std::make_unique<DC>();
    dc->display = true;
    return NewDC(std::move(dc));
}

// Draws straight into the caller's memory, so the pixels must outlive the DC. stride is in bytes,
// and rows run from the top down at four bytes a pixel.
HDC CreateSurfaceDC(void* pixels, int width, int height, int stride) {
    if (!pixels || width <= 0 || height <= 0 || stride < width * 4) return nullptr;
    auto dc = std::make_unique<DC>();
    dc->callerSurface = Surface{static_cast<uint8_t*>(pixels), stride, width, height, 32, nullptr};
    return NewDC(std::move(dc));
}

// Replaces the previous list; null rects or a count of 0 removes the guard. Rectangles are cut to
// the surface and empty ones dropped. The surface keeps a pointer to the DC's own vector, and a
// null pointer lets Put skip the search.
void SetSurfaceGuard(HDC hdc, const RECT* rects, int count) {
    DC* dc = GetDC(hdc);
    if (!dc || dc->memory || dc->display) return;
    dc->guard.clear();
    const Surface& s = dc->callerSurface;
    for (int i = 0; rects && i < count; ++i) {
        RECT r{std::max<LONG>(rects[i].left, 0), std::max<LONG>(rects[i].top, 0), std::min<LONG>(rects[i].right, s.width),
               std::min<LONG>(rects[i].bottom, s.height)};
        if (r.left < r.right && r.top < r.bottom) dc->guard.push_back(r);
    }
    dc->callerSurface.guard = dc->guard.empty() ? nullptr : &dc->guard;
}

BOOL DeleteDC(HDC hdc) {
    DC* dc = GetDC(hdc);
    if (!dc) return FALSE;
    // The states are taken out before Release gives up the DC, because their handles are still
    // needed to drop the holds. Each saved state holds its objects separately, so every one of
    // them is let go.
    DCState current = dc->state;
    std::vector<DCState> saved = std::move(dc->saved);
    Release(hdc);
    HoldState(current, false);
    for (const DCState& st : saved) HoldState(st, false);
    return TRUE;
}

// The saved copy counts as a further selection of its objects, so they remain held after something
// else is selected. The result is the new depth, which is also the level RestoreDC takes for this
// state.
int SaveDC(HDC hdc) {
    DC* dc = GetDC(hdc);
    if (!dc) return 0;
    dc->saved.push_back(dc->state);
    HoldState(dc->state, true);
    return int(dc->saved.size());
}

BOOL RestoreDC(HDC hdc, int level) {
    DC* dc = GetDC(hdc);
    if (!dc) return FALSE;
    const int depth = int(dc->saved.size());
    // Negative levels count back from the newest: with three saved states, -1 means 3 and -3 means
    // 1. Zero is refused below.
    if (level < 0) level = depth + 1 + level;
    if (level < 1 || level > depth) return FALSE;
    // a saved bitmap now selected elsewhere cannot come back
    const DCState& target = dc->saved[size_t(level - 1)];
    if (target.bitmap != dc->state.bitmap) {
        const Object* bm = LookupAny(target.bitmap);
        if (bm && bm->selections > 1 + (depth - level)) return FALSE;
    }
    DCState old = dc->state;
    dc->state = target;
    // The restored state is held before the old one is let go, so the count of an object in both
    // does not pass through zero.
    HoldState(dc->state, true);
    HoldState(old, false);
    // Drops the restored level and those above it, with the holds SaveDC took: restoring level 2
    // of 3 leaves one saved state.
    while (int(dc->saved.size()) >= level) {
        HoldState(dc->saved.back(), false);
        dc->saved.pop_back();
    }
    return TRUE;
}

HGDIOBJ SelectObject(HDC hdc, HGDIOBJ object) {
    DC* dc = GetDC(hdc);
    Object* o = LookupAny(object);
    if (!dc || !o) return nullptr;
    HGDIOBJ* slot = nullptr;
    switch (o->kind) {
        case Kind::Pen: slot = reinterpret_cast<HGDIOBJ*>(&dc->state.pen); break;
        case Kind::Brush: slot = reinterpret_cast<HGDIOBJ*>(&dc->state.brush); break;
        case Kind::Font: slot = reinterpret_cast<HGDIOBJ*>(&dc->state.font); break;
        case Kind::Bitmap: {
            if (!dc->memory) return nullptr;
            // Has to come before the selections test, which would otherwise count this DC's own
            // hold and refuse the bitmap.
            if (object == dc->state.bitmap) return object;
            // a bitmap lives in one memory DC at a time
            if (o->selections > 0 && !o->stock) return nullptr;
            slot = reinterpret_cast<HGDIOBJ*>(&dc->state.bitmap);
            break;
        }
        // A region has no slot: SelectClipRgn copies its rectangle, so the DC keeps no hold on it.
        // The result is the region code cast to a handle, not a previous object.
        case Kind::Region: {
            int r = SelectClipRgn(hdc, static_cast<HRGN>(object));
            return reinterpret_cast<HGDIOBJ>(intptr_t(r));
        }
        default: return nullptr;
    }
    HGDIOBJ old = *slot;
    if (old == object) return old;
    // Keeps selections in step with the current and saved states that name an object, which
    // HoldState relies on too.
    Selected(object);
    *slot = object;
    Deselected(old);
    return old;
}

HGDIOBJ GetCurrentObject(HDC hdc, UINT type) {
    DC* dc = GetDC(hdc);
    if (!dc) return nullptr;
    switch (type) {
        case OBJ_PEN: return dc->state.pen;
        case OBJ_BRUSH: return dc->state.brush;
        case OBJ_FONT: return dc->state.font;
        case OBJ_BITMAP: return dc->state.bitmap;
        default: return nullptr;
    }
}

int GetDeviceCaps(HDC hdc, int index) {
    DC* dc = GetDC(hdc);
    if (!dc) return 0;
    const Surface& s = dc->Target();
    switch (index) {
        case HORZRES: return dc->display ? 1024 : s.width;
        case VERTRES: return dc->display ? 768 : s.height;
        // 254 / 960 is 25.4 mm per inch over 96 pixels per inch: 1024 pixels give 270 mm, rounded
        // down.
        case HORZSIZE: return (dc->display ? 1024 : s.width) * 254 / 960;
        case VERTSIZE: return (dc->display ? 768 : s.height) * 254 / 960;
        case BITSPIXEL: return Depth(*dc);
        case PLANES: return 1;
        case NUMCOLORS: return -1;
        case LOGPIXELSX:
        case LOGPIXELSY: return 96;
        default: return 0;
    }
}

// ---- attributes ----

#define GDI_ATTRIBUTE(Type, SetName, GetName, field, valid)  \
    Type SetName(HDC hdc, Type value) {                       \
        DC* dc = GetDC(hdc);                                  \
        if (!dc || !(valid)) return 0;                        \
        Type old = static_cast<Type>(dc->state.field);        \
        dc->state.field = value;                              \
        return old;                                           \
    }                                                         \
    Type GetName(HDC hdc) {                                   \
        DC* dc = GetDC(hdc);                                  \
        return dc ? static_cast<Type>(dc->state.field) : 0;   \
    }

// Each line makes a setter and getter pair. The setter returns the old value, or 0 without
// changing anything if the DC or value is bad. SetTextAlign accepts any value, and its 0 may also
// be the old alignment.
GDI_ATTRIBUTE(int, SetROP2, GetROP2, rop2, value >= R2_BLACK && value <= R2_WHITE)
GDI_ATTRIBUTE(int, SetBkMode, GetBkMode, bkMode, value == TRANSPARENT || value == OPAQUE)
GDI_ATTRIBUTE(int, SetPolyFillMode, GetPolyFillMode, polyFill,
              value == ALTERNATE || value == WINDING)
GDI_ATTRIBUTE(int, SetStretchBltMode, GetStretchBltMode, stretchMode,
              value >= BLACKONWHITE && value <= HALFTONE)
GDI_ATTRIBUTE(UINT, SetTextAlign, GetTextAlign, textAlign, true)
#undef GDI_ATTRIBUTE

// Colours keep their RGB bits; a bad context answers CLR_INVALID.
#define GDI_COLOUR(SetName, GetName, field)                  \
    COLORREF SetName(HDC hdc, COLORREF colour) {             \
        DC* dc = GetDC(hdc);                                 \
        if (!dc) return CLR_INVALID;                         \
        COLORREF old = dc->state.field;                      \
        dc->state.field = colour & 0xFFFFFF;                 \
        return old;                                          \
    }                                                        \
    COLORREF GetName(HDC hdc) {                              \
        DC* dc = GetDC(hdc);                                 \
        return dc ? dc->state.field : CLR_INVALID;           \
    }

GDI_COLOUR(SetBkColor, GetBkColor, bkColour)
GDI_COLOUR(SetTextColor, GetTextColor, textColour)
#undef GDI_COLOUR

namespace {

// Shared by the origins and the current position, with the member pointer choosing the point. The
// old value is written out before the change, and previous may be null.
BOOL SetPoint(HDC hdc, POINT DCState::*field, int x, int y, LPPOINT previous, bool offset) {
    DC* dc = GetDC(hdc);
    if (!dc) return FALSE;
    POINT& p = dc->state.*field;
    if (previous) *previous = p;
    if (offset) {
        p.x += x;
        p.y += y;
    } else {
        p = {x, y};
    }
    return TRUE;
}

BOOL GetPoint(HDC hdc, POINT DCState::*field, LPPOINT out) {
    DC* dc = GetDC(hdc);
    if (!dc || !out) return FALSE;
    *out = dc->state.*field;
    return TRUE;
}

}  // namespace

BOOL SetViewportOrgEx(HDC hdc, int x, int y, LPPOINT previous) {
    return SetPoint(hdc, &DCState::viewportOrg, x, y, previous, false);
}
BOOL OffsetViewportOrgEx(HDC hdc, int dx, int dy, LPPOINT previous) {
    return SetPoint(hdc, &DCState::viewportOrg, dx, dy, previous, true);
}
BOOL GetViewportOrgEx(HDC hdc, LPPOINT origin) {
    return GetPoint(hdc, &DCState::viewportOrg, origin);
}
// The window origin is subtracted on the way to device coordinates: with origin 100 and no
// viewport offset, logical x 120 lands on device column 20.
BOOL SetWindowOrgEx(HDC hdc, int x, int y, LPPOINT previous) {
    return SetPoint(hdc, &DCState::windowOrg, x, y, previous, false);
}
BOOL GetWindowOrgEx(HDC hdc, LPPOINT origin) { return GetPoint(hdc, &DCState::windowOrg, origin); }
BOOL SetBrushOrgEx(HDC hdc, int x, int y, LPPOINT previous) {
    return SetPoint(hdc, &DCState::brushOrg, x, y, previous, false);
}
// The position is kept as given, in the state, so SaveDC and RestoreDC carry it along with the
// origins.
BOOL MoveToEx(HDC hdc, int x, int y, LPPOINT previous) {
    return SetPoint(hdc, &DCState::current, x, y, previous, false);
}
BOOL GetCurrentPositionEx(HDC hdc, LPPOINT position) {
    return GetPoint(hdc, &DCState::current, position);
}

// ---- clipping (one rectangle, in device coordinates) ----

namespace {

// Judges the clip after it is cut to the surface, so a rectangle wholly outside reports
// NULLREGION.
int ClipResult(const DC& dc) {
    RECT r = dc.ClipBox();
    return r.left < r.right && r.top < r.bottom ? SIMPLEREGION : NULLREGION;
}

}  // namespace

int SelectClipRgn(HDC hdc, HRGN region) {
    DC* dc = GetDC(hdc);
    if (!dc) return ERROR;
    if (!region) {
        // The old rectangle stays behind unused, because ClipBox and IntersectClipRect look at the
        // flag first.
        dc->state.clipped = false;
        return SIMPLEREGION;
    }
    Region* r = Get<Region>(region);
    if (!r) return ERROR;
    dc->state.clipped = true;
    // Copied without applying the origins, since regions are already in device coordinates; later
    // changes to the region do not reach the DC.
    dc->state.clip = r->rect;
    return ClipResult(*dc);
}

int IntersectClipRect(HDC hdc, int left, int top, int right, int bottom) {
    DC* dc = GetDC(hdc);
    if (!dc) return ERROR;
    RECT r{dc->DX(std::min(left, right)), dc->DY(std::min(top, bottom)),
           dc->DX(std::max(left, right)), dc->DY(std::max(top, bottom))};
    if (dc->state.clipped) {
        const RECT& c = dc->state.clip;
        // Can only shrink the clip. Rectangles that do not meet give an inverted result, such as
        // left 20 and right 10, which further intersections keep inverted and ClipBox turns into
        // an empty box.
        r = {std::max(r.left, c.left), std::max(r.top, c.top), std::min(r.right, c.right),
             std::min(r.bottom, c.bottom)};
    }
    dc->state.clipped = true;
    dc->state.clip = r;
    return ClipResult(*dc);
}

int GetClipBox(HDC hdc, LPRECT rect) {
    DC* dc = GetDC(hdc);
    if (!dc || !rect) return ERROR;
    RECT r = dc->ClipBox();
    int result = ClipResult(*dc);
    if (result == NULLREGION) r = {0, 0, 0, 0};
    // back to logical coordinates
    const int ox = dc->state.viewportOrg.x - dc->state.windowOrg.x;
    const int oy = dc->state.viewportOrg.y - dc->state.windowOrg.y;
    // Undoes the origin shift: with viewport origin 10 and window origin 100, ox is -90 and device
    // column 20 becomes logical 110. An empty box stays all zeros.
    if (result != NULLREGION) *rect = {r.left - ox, r.top - oy, r.right - ox, r.bottom - oy};
    else *rect = r;
    return result;
}
