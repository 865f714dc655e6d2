// The handle table of GDI objects, stock objects, selection, and the pen, brush and region
// objects.
#include <algorithm>
#include <cstring>

#include "platform/win/font_engine.h"
#include "platform/win/gdi_internal.h"

namespace gdi {

namespace {

// Objects live in a growing table of slots, and a handle is a packed number that Decode turns back
// into a slot or rejects. The creating calls build an object in a unique_ptr and hand it to
// Register, which takes ownership; LookupAny and Lookup lend out raw pointers that stay good until
// Destroy runs. Selected and Deselected keep a count on the object, and DeleteObject reads it to
// choose between destroying at once and leaving that to the last Deselected. Stock objects pass
// through the same table but carry a flag that exempts them from both paths.
struct Slot {
    std::unique_ptr<Object> object;
    uint8_t generation = 1;
};

std::vector<Slot>& Slots() {
    static std::vector<Slot> slots;
    return slots;
}
std::vector<uint32_t>& FreeSlots() {
    static std::vector<uint32_t> free;
    return free;
}

constexpr uintptr_t kIndexLimit = 1u << 20;

// Generation goes in bits 24 to 31, index plus one in bits 4 to 23 and kind in bits 0 to 3. Adding
// one keeps the index field nonzero, so slot 0 at generation 1 gives 0x01000010 with the kind
// or'ed in. A kind has to fit in four bits, or it would spill into the index.
uintptr_t Encode(uint32_t index, uint8_t generation, Kind kind) {
    return (uintptr_t(generation) << 24) | (uintptr_t(index + 1) << 4) | uintptr_t(kind);
}

// A handle is accepted only if its slot is occupied and both generation and kind agree, so a
// handle to a destroyed object is refused even when the slot has a new tenant. Don't hold the
// returned Slot across Register, whose emplace_back can move the whole table; the Object it owns
// stays where it is.
Slot* Decode(HANDLE handle) {
    uintptr_t h = reinterpret_cast<uintptr_t>(handle);
    // Encode fills 32 bits at most, so on a 64-bit build a larger value cannot be one of its
    // handles.
    if (h == 0 || h > 0xFFFFFFFFu) return nullptr;
    uintptr_t index = (h >> 4) & (kIndexLimit - 1);
    if (index == 0 || index > Slots().size()) return nullptr;
    Slot& slot = Slots()[index - 1];
    if (!slot.object || slot.generation != uint8_t(h >> 24) ||
        uint8_t(slot.object->kind) != uint8_t(h & 0xF))
        return nullptr;
    return &slot;
}

void Destroy(HANDLE handle) {
    Slot* slot = Decode(handle);
    if (!slot) return;
    slot->object.reset();
    // Changing the generation is what makes the old handle stale. After 255 the sum wraps to 0,
    // which is replaced by 1, so generations run from 1 to 255.
    slot->generation = uint8_t(slot->generation + 1) ? uint8_t(slot->generation + 1) : 1;
    FreeSlots().push_back(uint32_t(slot - Slots().data()));
}

}  // namespace

// Returns null for a null object or a full table, and the object is then freed with the parameter.
// A freed slot is reused before the table grows, last freed first, and keeps the generation
// Destroy gave it.
HANDLE Register(std::unique_ptr<Object> object) {
    if (!object) return nullptr;
    uint32_t index;
    if (!FreeSlots().empty()) {
        index = FreeSlots().back();
        FreeSlots().pop_back();
    } else {
        // The last index handed out is kIndexLimit - 2, so index plus one still fits its 20 bits
        // and cannot carry into the generation.
        if (Slots().size() + 1 >= kIndexLimit) return nullptr;
        Slots().emplace_back();
        index = uint32_t(Slots().size() - 1);
    }
    Slot& slot = Slots()[index];
    // The kind is read before the move, which leaves object null.
    Kind kind = object->kind;
    slot.object = std::move(object);
    return reinterpret_cast<HANDLE>(Encode(index, slot.generation, kind));
}

Object* LookupAny(HANDLE handle) {
    Slot* slot = Decode(handle);
    return slot ? slot->object.get() : nullptr;
}

Object* Lookup(HANDLE handle, Kind kind) {
    Object* o = LookupAny(handle);
    return o && o->kind == kind ? o : nullptr;
}

void Release(HANDLE handle) { Destroy(handle); }

// Must be paired with Deselected for the same handle: a missing Deselected keeps the count above
// zero, and a later DeleteObject would stay pending. A handle that doesn't decode is ignored.
void Selected(HGDIOBJ h) {
    if (Object* o = LookupAny(h)) ++o->selections;
}

// Carries out a deletion that DeleteObject put off. With an object selected twice, the first call
// takes the count from 2 to 1 and keeps it; the second reaches 0 and destroys it if deletePending
// was set.
void Deselected(HGDIOBJ h) {
    Object* o = LookupAny(h);
    if (!o) return;
    if (o->selections > 0) --o->selections;
    if (o->selections == 0 && o->deletePending && !o->stock) Destroy(h);
}

// ---- stock objects ----

namespace {

HGDIOBJ MakeStockPen(int style, COLORREF colour) {
    auto pen = std::make_unique<Pen>();
    pen->stock = true;
    pen->log.lopnStyle = UINT(style);
    pen->log.lopnWidth.x = 1;
    pen->log.lopnColor = colour;
    return Register(std::move(pen));
}

HGDIOBJ MakeStockBrush(UINT style, COLORREF colour) {
    auto brush = std::make_unique<Brush>();
    brush->stock = true;
    brush->style = style;
    brush->colour = colour;
    return Register(std::move(brush));
}

HGDIOBJ MakeStockFont(const char* face, int height, int pitch) {
    LOGFONTA lf{};
    lf.lfHeight = height;
    lf.lfWeight = FW_NORMAL;
    lf.lfCharSet = DEFAULT_CHARSET;
    lf.lfPitchAndFamily = BYTE(pitch);
    // Copies one character less than the field holds; since lf starts zeroed, the last byte
    // remains the terminator even for a long face name.
    std::strncpy(lf.lfFaceName, face, LF_FACESIZE - 1);
    auto font = MakeFont(lf);
    font->stock = true;
    return Register(std::move(font));
}

}  // namespace

// Brushes and pens are made together on the first call, whatever the index. Indexes inside the
// table that nothing fills give null, like those outside it. Handles that share a font are equal:
// SYSTEM_FONT and DEVICE_DEFAULT_FONT return the same one.
HGDIOBJ StockObject(int index) {
    static HGDIOBJ table[DEFAULT_GUI_FONT + 1] = {};
    static bool made = false;
    if (!made) {
        made = true;
        table[WHITE_BRUSH] = MakeStockBrush(BS_SOLID, RGB(255, 255, 255));
        table[LTGRAY_BRUSH] = MakeStockBrush(BS_SOLID, RGB(192, 192, 192));
        table[GRAY_BRUSH] = MakeStockBrush(BS_SOLID, RGB(128, 128, 128));
        table[DKGRAY_BRUSH] = MakeStockBrush(BS_SOLID, RGB(64, 64, 64));
        table[BLACK_BRUSH] = MakeStockBrush(BS_SOLID, RGB(0, 0, 0));
        table[NULL_BRUSH] = MakeStockBrush(BS_NULL, 0);
        table[WHITE_PEN] = MakeStockPen(PS_SOLID, RGB(255, 255, 255));
        table[BLACK_PEN] = MakeStockPen(PS_SOLID, RGB(0, 0, 0));
        table[NULL_PEN] = MakeStockPen(PS_NULL, 0);
    }
    if (index < 0 || index > DEFAULT_GUI_FONT) return nullptr;
    // Each stock font is made when it is first asked for: making a font finds and opens its
    // face, which the fixed-pitch fonts rarely need.
    switch (index) {
    case OEM_FIXED_FONT:
    case ANSI_FIXED_FONT:
    case SYSTEM_FIXED_FONT:
        // One entry is tested for the whole group because the three are assigned together. If
        // Register failed, the entries stay null and the next request tries again.
        if (!table[OEM_FIXED_FONT])
            table[OEM_FIXED_FONT] = table[ANSI_FIXED_FONT] = table[SYSTEM_FIXED_FONT] =
                MakeStockFont("Courier New", 12, FIXED_PITCH | FF_MODERN);
        break;
    case ANSI_VAR_FONT:
    case DEFAULT_GUI_FONT:
        if (!table[ANSI_VAR_FONT])
            table[ANSI_VAR_FONT] = table[DEFAULT_GUI_FONT] =
                MakeStockFont("Arial", 13, VARIABLE_PITCH | FF_SWISS);
        break;
    case SYSTEM_FONT:
    case DEVICE_DEFAULT_FONT:
        if (!table[SYSTEM_FONT])
            table[SYSTEM_FONT] = table[DEVICE_DEFAULT_FONT] =
                MakeStockFont("Arial", 16, VARIABLE_PITCH | FF_SWISS);
        break;
    default:
        break;
    }
    return table[index];
}

// Made once, on first use. The surface points into the bitmap's own storage, so that vector must
// not be resized afterwards; moving the unique_ptr into the table leaves the Bitmap and its bytes
// in place.
HBITMAP StockBitmap() {
    static HBITMAP stock = [] {
        auto bm = std::make_unique<Bitmap>();
        bm->stock = true;
        bm->storage.assign(2, 0);
        bm->surface = Surface{bm->storage.data(), 2, 1, 1, 1, nullptr};
        return static_cast<HBITMAP>(Register(std::move(bm)));
    }();
    return stock;
}

// The bitmap owns dibBits, which must therefore come from malloc or its relatives; null is fine
// for free. The pointer GetObjectA reports in bmBits is dead once the bitmap is destroyed.
Bitmap::~Bitmap() { std::free(dibBits); }

}  // namespace gdi

using namespace gdi;

HGDIOBJ GetStockObject(int index) { return StockObject(index); }

DWORD GetObjectType(HGDIOBJ object) {
    Object* o = LookupAny(object);
    if (!o) return 0;
    switch (o->kind) {
        case Kind::Pen: return OBJ_PEN;
        case Kind::Brush: return OBJ_BRUSH;
        case Kind::Font: return OBJ_FONT;
        case Kind::Bitmap: return OBJ_BITMAP;
        case Kind::Region: return OBJ_REGION;
        case Kind::DC: return static_cast<DC*>(o)->memory ? OBJ_MEMDC : OBJ_DC;
        case Kind::None: break;
    }
    return 0;
}

// Success doesn't mean the object is gone. A stock object is left alone, and a selected one is
// only marked: its handle goes on decoding until the last Deselected. DCs are refused here.
BOOL DeleteObject(HGDIOBJ object) {
    Object* o = LookupAny(object);
    if (!o || o->kind == Kind::DC) return FALSE;
    if (o->stock) return TRUE;
    if (o->selections > 0) {
        o->deletePending = true;
        return TRUE;
    }
    Release(object);
    return TRUE;
}

int GetObjectA(HGDIOBJ object, int size, LPVOID buffer) {
    Object* o = LookupAny(object);
    if (!o || size < 0) return 0;
    // With no buffer the result is the full size of the structure, so a caller can ask first and
    // allocate after. Otherwise the copy is cut to size bytes and that count is returned, so a
    // short buffer gets a partial structure.
    auto put = [&](const void* data, int n) {
        if (!buffer) return n;
        n = std::min(n, size);
        std::memcpy(buffer, data, size_t(n));
        return n;
    };
    switch (o->kind) {
        case Kind::Pen: return put(&static_cast<Pen*>(o)->log, sizeof(LOGPEN));
        case Kind::Brush: {
            auto* b = static_cast<Brush*>(o);
            LOGBRUSH lb{b->style, b->colour, reinterpret_cast<ULONG_PTR>(b->source)};
            return put(&lb, sizeof lb);
        }
        case Kind::Font: return put(&static_cast<FontObject*>(o)->log, sizeof(LOGFONTA));
        case Kind::Bitmap: {
            auto* b = static_cast<Bitmap*>(o);
            DIBSECTION ds{};
            ds.dsBm.bmWidth = b->surface.width;
            ds.dsBm.bmHeight = b->surface.height;
            ds.dsBm.bmPlanes = 1;
            ds.dsBm.bmBitsPixel = WORD(b->surface.bpp);
            if (b->isDib) {
                ds.dsBm.bmWidthBytes = DibStride(b->surface.width, b->surface.bpp);
                ds.dsBm.bmBits = b->dibBits;
                ds.dsBmih = b->dib;
                if (b->surface.bpp == 16) {
                    // These masks describe 16-bit pixels with five bits per channel: red in bits
                    // 10 to 14, green in 5 to 9, blue in 0 to 4.
                    ds.dsBitfields[0] = 0x7C00;
                    ds.dsBitfields[1] = 0x03E0;
                    ds.dsBitfields[2] = 0x001F;
                }
                // The full DIBSECTION goes only to a buffer that can hold it. A smaller buffer, or
                // a null one, falls through to the BITMAP answer, so a size query on a DIB reports
                // sizeof(BITMAP).
                if (buffer && size >= int(sizeof(DIBSECTION))) return put(&ds, sizeof ds);
            } else {
                ds.dsBm.bmWidthBytes = DdbStride(b->surface.width, b->surface.bpp);
            }
            return put(&ds.dsBm, sizeof(BITMAP));
        }
        default: return 0;
    }
}

// ---- pens, brushes, regions ----

HPEN CreatePen(int style, int width, COLORREF colour) {
    LOGPEN lp{UINT(style), {width, 0}, colour};
    return CreatePenIndirect(&lp);
}

HPEN CreatePenIndirect(const LOGPEN* log) {
    // The style is checked under the mask and then stored masked, so flag bits above it are
    // dropped rather than refused.
    if (!log || (log->lopnStyle & PS_STYLE_MASK) > PS_INSIDEFRAME) return nullptr;
    auto pen = std::make_unique<Pen>();
    pen->log = *log;
    pen->log.lopnStyle &= PS_STYLE_MASK;
    pen->log.lopnWidth.y = 0;
    // A width of -3 is kept as 3.
    if (pen->log.lopnWidth.x < 0) pen->log.lopnWidth.x = -pen->log.lopnWidth.x;
    return static_cast<HPEN>(Register(std::move(pen)));
}

HBRUSH CreateSolidBrush(COLORREF colour) {
    LOGBRUSH lb{BS_SOLID, colour, 0};
    return CreateBrushIndirect(&lb);
}

HBRUSH CreatePatternBrush(HBITMAP bitmap) {
    LOGBRUSH lb{BS_PATTERN, 0, reinterpret_cast<ULONG_PTR>(bitmap)};
    return CreateBrushIndirect(&lb);
}

// Styles other than solid, null and pattern are refused. An early return frees the half-built
// brush, as nothing is registered until the end.
HBRUSH CreateBrushIndirect(const LOGBRUSH* log) {
    if (!log) return nullptr;
    auto brush = std::make_unique<Brush>();
    brush->style = log->lbStyle;
    brush->colour = log->lbColor & 0xFFFFFF;
    switch (log->lbStyle) {
        case BS_SOLID:
        case BS_NULL: break;
        case BS_PATTERN: {
            // the brush keeps its own copy of the pattern, as the bitmap may go away
            HBITMAP source = reinterpret_cast<HBITMAP>(log->lbHatch);
            const Bitmap* bm = Get<Bitmap>(source);
            if (!bm || bm->surface.width <= 0 || bm->surface.height <= 0) return nullptr;
            const Surface& s = bm->surface;
            // Kept only as a value for GetObjectA to report in lbHatch; painting reads the copied
            // pattern.
            brush->source = source;
            brush->patternWidth = s.width;
            brush->patternHeight = s.height;
            // A one-bit bitmap without a palette has no colours of its own, so its cells are
            // stored as 0 or 1 and Paint::At turns them into the DC's text or background colour.
            // Other patterns store 24-bit colours.
            brush->patternMono = s.bpp == 1 && !s.palette;
            brush->pattern.resize(size_t(s.width) * size_t(s.height));
            for (int y = 0; y < s.height; ++y)
                for (int x = 0; x < s.width; ++x) {
                    uint32_t p = s.Get(x, y);
                    brush->pattern[size_t(y) * s.width + x] =
                        brush->patternMono ? (p & 0xFFFFFF ? 1u : 0u) : (p & 0xFFFFFF);
                }
            break;
        }
        default: return nullptr;
    }
    return static_cast<HBRUSH>(Register(std::move(brush)));
}

// Corners may come in either order: (10, 8, 2, 4) is stored as left 2, top 4, right 10, bottom 8.
// GetRgnBox relies on this ordering to recognise an empty region.
HRGN CreateRectRgn(int left, int top, int right, int bottom) {
    auto rgn = std::make_unique<Region>();
    rgn->rect = {std::min(left, right), std::min(top, bottom), std::max(left, right),
                 std::max(top, bottom)};
    return static_cast<HRGN>(Register(std::move(rgn)));
}

HRGN CreateRectRgnIndirect(const RECT* r) {
    return r ? CreateRectRgn(r->left, r->top, r->right, r->bottom) : nullptr;
}

BOOL SetRectRgn(HRGN region, int left, int top, int right, int bottom) {
    Region* r = Get<Region>(region);
    if (!r) return FALSE;
    r->rect = {std::min(left, right), std::min(top, bottom), std::max(left, right),
               std::max(top, bottom)};
    return TRUE;
}

int GetRgnBox(HRGN region, LPRECT rect) {
    Region* r = Get<Region>(region);
    if (!r || !rect) return ERROR;
    // Equal edges enclose nothing, as right and bottom are exclusive. A region made from (5, 0, 5,
    // 10) thus reports NULLREGION and an all-zero box, not its stored edges.
    bool empty = r->rect.left >= r->rect.right || r->rect.top >= r->rect.bottom;
    *rect = empty ? RECT{0, 0, 0, 0} : r->rect;
    return empty ? NULLREGION : SIMPLEREGION;
}
