// Fonts over FreeType: faces (mapped from their files once and shared), font objects with
// GDI's sizing rules, and glyph outlines, metrics and grey images.
//
// A font is a FreeType size of em width emX and em height emY (lfWidth scales x), then, in
// glyph space with y up, a synthetic slant, the escapement's rotation and the caller's MAT2.
// Outlines are loaded unhinted and without embedded bitmaps, so the native outline and the grey
// image of a glyph come from the same points and agree. FreeType sizes and glyphs (outline,
// native records, grey image) are kept for every font of the same face, size and turn, since
// callers ask for the size and then the data of each format, and the text layout and the unit
// renderer make new fonts for every pass over the same characters.
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include FT_TRUETYPE_TABLES_H
#include FT_SIZES_H
#include FT_BBOX_H

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <list>
#include <map>
#include <tuple>
#include <unordered_map>

#include "platform/win/font_engine.h"

namespace gdi {

struct FaceEntry {
    std::string path;
    int index = 0;
    FT_Face face = nullptr;
    void* map = nullptr;
    size_t mapSize = 0;
    FT_CharMap unicode = nullptr;
    FT_CharMap symbol = nullptr;
    bool cjk = false;
    bool fixedPitch = false;
    bool bold = false;
    bool italic = false;
    int upem = 0;
    int winAscent = 0;
    int winDescent = 0;
    int externalLeading = 0;
    int avgWidth = 0;
    int maxAdvance = 0;
};

namespace {

FT_Library Library() {
    static FT_Library lib = [] {
        FT_Library l = nullptr;
        if (FT_Init_FreeType(&l) != 0) l = nullptr;
        return l;
    }();
    return lib;
}

constexpr double kItalicSlant = 0.36397;  // tan 20 degrees, the slant the text layout allows for
// What makes one glyph image: the face at a size, its synthetic styles and turn, the glyph.
struct GlyphKey {
    const FaceEntry* face;
    long emX64, emY64;
    int escapement;
    bool bold, italic;
    FT_UInt index;
    MAT2 matrix;
    bool operator==(const GlyphKey& o) const {
        return face == o.face && emX64 == o.emX64 && emY64 == o.emY64 &&
               escapement == o.escapement && bold == o.bold && italic == o.italic &&
               index == o.index && std::memcmp(&matrix, &o.matrix, sizeof matrix) == 0;
    }
};

struct GlyphKeyHash {
    size_t operator()(const GlyphKey& k) const {
        size_t h = std::hash<const void*>()(k.face);
        auto mix = [&h](uint64_t v) { h ^= v + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2); };
        mix(uint64_t(k.emX64));
        mix(uint64_t(k.emY64));
        mix(uint64_t(uint32_t(k.escapement)) << 2 | uint64_t(k.bold) << 1 | uint64_t(k.italic));
        mix(k.index);
        uint64_t m[2];
        std::memcpy(m, &k.matrix, sizeof m);
        mix(m[0]);
        mix(m[1]);
        return h;
    }
};

struct CachedGlyph {
    GlyphKey key{};
    FT_Outline outline{};  // over the three arrays below, which keep their room between glyphs
    std::vector<FT_Vector> points;
    std::vector<char> tags;
    std::vector<short> contours;
    GLYPHMETRICS gm{};
    int advance = 0;
    bool nativeDone = false;
    std::vector<uint8_t> native;
    bool greyDone = false;
    std::vector<uint8_t> grey;  // 0..64, rows padded to 4 bytes
};

void Clear(CachedGlyph& g) {
    g.nativeDone = g.greyDone = false;
    g.outline = FT_Outline{};
    g.native.clear();
    g.grey.clear();
}

// The glyphs last used, most recent first; a full cache reuses its oldest entry's storage.
// Kept small: a larger cache makes every new glyph slower through memory that has gone cold.
constexpr size_t kGlyphCacheSize = 64;
struct GlyphCache {
    std::list<CachedGlyph> order;
    std::unordered_map<GlyphKey, std::list<CachedGlyph>::iterator, GlyphKeyHash> index;
};
GlyphCache& Glyphs() {
    static GlyphCache cache;
    return cache;
}

// FreeType sizes by face and em size; dropped all at once when too many pile up.
constexpr size_t kSizeCacheSize = 64;
FT_Size SizeFor(FaceEntry* face, long emX64, long emY64) {
    static std::map<std::tuple<FaceEntry*, long, long>, FT_Size> sizes;
    auto key = std::make_tuple(face, emX64, emY64);
    auto it = sizes.find(key);
    if (it != sizes.end()) return it->second;
    if (sizes.size() >= kSizeCacheSize) {
        for (auto& entry : sizes) FT_Done_Size(entry.second);
        sizes.clear();
    }
    FT_Size size = nullptr;
    if (FT_New_Size(face->face, &size) != 0) return nullptr;
    FT_Activate_Size(size);
    FT_Size_RequestRec req{FT_SIZE_REQUEST_TYPE_NOMINAL, emX64, emY64, 0, 0};
    if (FT_Request_Size(face->face, &req) != 0) {
        FT_Done_Size(size);
        return nullptr;
    }
    sizes.emplace(key, size);
    return size;
}

void CopyOutline(const FT_Outline& src, CachedGlyph& g) {
    g.points.assign(src.points, src.points + src.n_points);
    g.tags.assign(src.tags, src.tags + src.n_points);
    g.contours.assign(src.contours, src.contours + src.n_contours);
    g.outline.n_points = src.n_points;
    g.outline.n_contours = src.n_contours;
    g.outline.points = g.points.data();
    g.outline.tags = g.tags.data();
    g.outline.contours = g.contours.data();
    g.outline.flags = src.flags & ~FT_OUTLINE_OWNER;
}

}  // namespace

FaceEntry* OpenFace(const std::string& path, int index) {
    static std::map<std::pair<std::string, int>, std::unique_ptr<FaceEntry>> faces;
    auto key = std::make_pair(path, index);
    auto it = faces.find(key);
    if (it != faces.end()) return it->second.get();
    if (!Library()) return nullptr;

    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return nullptr;
    struct stat st {};
    void* map = MAP_FAILED;
    if (fstat(fd, &st) == 0 && st.st_size > 0)
        map = mmap(nullptr, size_t(st.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
    close(fd);
    if (map == MAP_FAILED) return nullptr;

    auto entry = std::make_unique<FaceEntry>();
    entry->path = path;
    entry->index = index;
    entry->map = map;
    entry->mapSize = size_t(st.st_size);
    if (FT_New_Memory_Face(Library(), static_cast<const FT_Byte*>(map), FT_Long(st.st_size),
                           index, &entry->face) != 0 ||
        !FT_IS_SCALABLE(entry->face)) {
        if (entry->face) FT_Done_Face(entry->face);
        munmap(map, entry->mapSize);
        return nullptr;
    }
    FT_Face f = entry->face;
    for (int i = 0; i < f->num_charmaps; ++i) {
        FT_CharMap cm = f->charmaps[i];
        if (cm->encoding == FT_ENCODING_MS_SYMBOL) entry->symbol = cm;
    }
    if (FT_Select_Charmap(f, FT_ENCODING_UNICODE) == 0) entry->unicode = f->charmap;
    if (entry->unicode)
        entry->cjk = FT_Get_Char_Index(f, 0x4E00) != 0 && FT_Get_Char_Index(f, 0x5B8B) != 0;
    entry->fixedPitch = FT_IS_FIXED_WIDTH(f);
    entry->bold = (f->style_flags & FT_STYLE_FLAG_BOLD) != 0;
    entry->italic = (f->style_flags & FT_STYLE_FLAG_ITALIC) != 0;
    entry->upem = f->units_per_EM > 0 ? f->units_per_EM : 1000;
    const TT_OS2* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(f, FT_SFNT_OS2));
    if (os2 && os2->version != 0xFFFF && os2->usWeightClass >= FW_SEMIBOLD) entry->bold = true;
    const TT_HoriHeader* hhea =
        static_cast<const TT_HoriHeader*>(FT_Get_Sfnt_Table(f, FT_SFNT_HHEA));
    if (os2 && os2->version != 0xFFFF && os2->usWinAscent + os2->usWinDescent > 0) {
        entry->winAscent = os2->usWinAscent;
        entry->winDescent = os2->usWinDescent;
    } else {
        entry->winAscent = f->ascender;
        entry->winDescent = -f->descender;
    }
    if (entry->winAscent + entry->winDescent <= 0) {
        entry->winAscent = entry->upem * 4 / 5;
        entry->winDescent = entry->upem / 5;
    }
    if (hhea) {
        int gap = hhea->Line_Gap -
                  ((entry->winAscent + entry->winDescent) - (hhea->Ascender - hhea->Descender));
        entry->externalLeading = std::max(0, gap);
    }
    // Chinese faces measure their average width as half the em, the width of a Latin letter
    // beside a Chinese character; the layout's character boxes rely on it.
    if (entry->cjk || !os2 || os2->version == 0xFFFF || os2->xAvgCharWidth <= 0)
        entry->avgWidth = entry->upem / 2;
    else
        entry->avgWidth = os2->xAvgCharWidth;
    entry->maxAdvance = f->max_advance_width > 0 ? f->max_advance_width : entry->upem;

    FaceEntry* raw = entry.get();
    faces.emplace(key, std::move(entry));
    return raw;
}

bool FaceHasSymbolMap(FaceEntry* face) { return face && face->symbol; }

bool FaceHasChar(FaceEntry* face, uint32_t unicode) {
    if (!face || !face->unicode) return false;
    FT_Set_Charmap(face->face, face->unicode);
    return FT_Get_Char_Index(face->face, unicode) != 0;
}

std::unique_ptr<FontObject> MakeFont(const LOGFONTA& log) {
    auto font = std::make_unique<FontObject>();
    font->log = log;
    font->log.lfFaceName[LF_FACESIZE - 1] = '\0';
    const LOGFONTA& lf = font->log;
    font->codePage = lf.lfCharSet == SYMBOL_CHARSET  ? CodePage::Symbol
                     : lf.lfCharSet == ANSI_CHARSET ? CodePage::Latin
                                                    : CodePage::Gbk;
    if (MatchFace(lf, font->choice)) font->face = OpenFace(font->choice.path, font->choice.index);
    FaceEntry* face = font->face;
    if (face) {
        // styles the face itself lacks are made from its outlines
        font->choice.fakeBold = lf.lfWeight >= FW_SEMIBOLD && !face->bold;
        font->choice.fakeItalic = lf.lfItalic && !face->italic;
    }

    const double upem = face ? face->upem : 1000;
    const double cell = face ? face->winAscent + face->winDescent : 1200;
    // Heights beyond any sane frame are cut, so that a bad record cannot ask FreeType for
    // gigantic bitmaps.
    const double kLimit = 4096;
    double emY = lf.lfHeight < 0   ? -double(lf.lfHeight)
                 : lf.lfHeight > 0 ? lf.lfHeight * upem / cell
                                   : 16 * upem / cell;
    emY = std::clamp(emY, 1.0, kLimit);
    double emX = emY;
    if (lf.lfWidth != 0) {
        double avg = (face ? face->avgWidth : upem / 2) * emY / upem;
        emX = std::clamp(std::abs(double(lf.lfWidth)) * emY / avg, 1.0, kLimit);
    }
    font->emY = emY;
    font->emX = emX;
    font->angle = lf.lfEscapement / 10.0 * M_PI / 180.0;

    TEXTMETRICA& tm = font->tm;
    const double sy = emY / upem, sx = emX / upem;
    tm.tmAscent = LONG(std::lround((face ? face->winAscent : 0.8 * cell) * sy));
    tm.tmDescent = LONG(std::lround((face ? face->winDescent : 0.2 * cell) * sy));
    tm.tmHeight = tm.tmAscent + tm.tmDescent;
    tm.tmInternalLeading = std::max<LONG>(0, tm.tmHeight - LONG(std::lround(emY)));
    tm.tmExternalLeading = LONG(std::lround((face ? face->externalLeading : 0) * sy));
    tm.tmAveCharWidth = lf.lfWidth != 0 ? std::abs(lf.lfWidth)
                                        : LONG(std::lround((face ? face->avgWidth : upem / 2) * sx));
    tm.tmMaxCharWidth = LONG(std::lround((face ? face->maxAdvance : upem) * sx));
    if (font->choice.fakeBold) tm.tmMaxCharWidth += std::max(1L, std::lround(emY / 24));
    tm.tmWeight = lf.lfWeight > 0 ? lf.lfWeight : FW_NORMAL;
    tm.tmDigitizedAspectX = 96;
    tm.tmDigitizedAspectY = 96;
    tm.tmFirstChar = 0x20;
    tm.tmLastChar = 0xFF;
    tm.tmDefaultChar = 0x1F;
    tm.tmBreakChar = 0x20;
    tm.tmItalic = lf.lfItalic ? 255 : 0;
    tm.tmUnderlined = lf.lfUnderline ? 255 : 0;
    tm.tmStruckOut = lf.lfStrikeOut ? 255 : 0;
    tm.tmPitchAndFamily = BYTE(((face && face->fixedPitch) ? 0 : TMPF_FIXED_PITCH) | TMPF_VECTOR |
                               TMPF_TRUETYPE | (lf.lfPitchAndFamily & 0xF0));
    tm.tmCharSet = lf.lfCharSet;
    if (lf.lfCharSet == DEFAULT_CHARSET)
        tm.tmCharSet = face && face->cjk ? GB2312_CHARSET : ANSI_CHARSET;
    return font;
}

namespace {

// Where a character's glyph comes from: a face and a glyph index in it.
struct GlyphSource {
    FaceEntry* face = nullptr;
    FT_UInt index = 0;
};

// The glyph of a code as GDI finds it: in the font's face; for a character the face lacks, in
// an installed face that has it; else the face's default glyph (index 0). False only for a
// code that names no character (or a glyph index past the face's glyphs).
bool FindGlyph(FontObject& font, UINT code, UINT format, GlyphSource& out, bool fallback = true) {
    FaceEntry* face = font.face;
    FT_Face f = face->face;
    out = {face, 0};
    if (format & GGO_GLYPH_INDEX) {
        out.index = code;
        return code < FT_UInt(f->num_glyphs);
    }
    if (font.codePage == CodePage::Symbol && face->symbol && code <= 0xFF) {
        FT_Set_Charmap(f, face->symbol);
        FT_UInt gi = FT_Get_Char_Index(f, 0xF000 + code);
        out.index = gi ? gi : FT_Get_Char_Index(f, code);
        return true;
    }
    uint32_t u;
    if (code > 0xFF)
        u = GbkToUnicode(code);
    else if (font.codePage == CodePage::Gbk)
        u = GbkToUnicode(code);
    else if (font.codePage == CodePage::Latin)
        u = Cp1252ToUnicode(code);
    else
        u = code;  // a symbol request on a face without a symbol encoding
    if (!u) return false;
    if (face->unicode) {
        if (f->charmap != face->unicode) FT_Set_Charmap(f, face->unicode);
        out.index = FT_Get_Char_Index(f, u);
        if (out.index) return true;
    }
    if (font.codePage == CodePage::Symbol || !fallback) return true;  // symbol faces stand alone
    const bool bold = font.log.lfWeight >= FW_SEMIBOLD, italic = font.log.lfItalic != 0;
    if (FaceEntry* other = FallbackFace(face, u, bold, italic)) {
        FT_Set_Charmap(other->face, other->unicode);
        if (FT_UInt gi = FT_Get_Char_Index(other->face, u)) out = {other, gi};
    }
    return true;
}

}  // namespace

UINT FaceGlyphIndex(FontObject& font, UINT code) {
    GlyphSource source;
    if (!font.face || !FindGlyph(font, code, 0, source, false)) return 0;
    return source.index;
}

namespace {

double Fixed(const FIXED& f) { return f.value + f.fract / 65536.0; }

// Loads, transforms and measures a glyph into the glyph cache.
// A glyph from another face than the font's is drawn at the font's em size, with the
// styles that face itself lacks made as for the font's own.
CachedGlyph* Load(FontObject& font, const GlyphSource& source, const MAT2& matrix) {
    FaceEntry* const face = source.face;
    const bool own = face == font.face;
    const bool fakeBold = own ? font.choice.fakeBold : font.log.lfWeight >= FW_SEMIBOLD && !face->bold;
    const bool fakeItalic = own ? font.choice.fakeItalic : font.log.lfItalic && !face->italic;
    const FT_UInt gi = source.index;
    const GlyphKey key{face,
                       std::lround(font.emX * 64),
                       std::lround(font.emY * 64),
                       int(font.log.lfEscapement),
                       fakeBold,
                       fakeItalic,
                       gi,
                       matrix};
    GlyphCache& cache = Glyphs();
    auto hit = cache.index.find(key);
    if (hit != cache.index.end()) {
        cache.order.splice(cache.order.begin(), cache.order, hit->second);
        return &*hit->second;
    }

    FT_Face f = face->face;
    FT_Size size = SizeFor(face, key.emX64, key.emY64);
    if (!size) return nullptr;
    FT_Activate_Size(size);
    if (FT_Load_Glyph(f, gi, FT_LOAD_NO_BITMAP | FT_LOAD_NO_HINTING) != 0 ||
        f->glyph->format != FT_GLYPH_FORMAT_OUTLINE)
        return nullptr;

    if (cache.order.size() >= kGlyphCacheSize) {
        cache.index.erase(cache.order.back().key);
        cache.order.splice(cache.order.begin(), cache.order, std::prev(cache.order.end()));
    } else {
        cache.order.emplace_front();
    }
    CachedGlyph& g = cache.order.front();
    Clear(g);
    g.key = key;
    cache.index.emplace(key, cache.order.begin());
    CopyOutline(f->glyph->outline, g);

    double advance = f->glyph->linearHoriAdvance / 65536.0;
    if (fakeBold && g.outline.n_points > 0) {
        FT_Pos strength = std::max<FT_Pos>(32, FT_Pos(std::lround(font.emY * 64 / 24)));
        FT_Outline_EmboldenXY(&g.outline, strength, strength / 2);
        advance += strength / 64.0;
    } else if (fakeBold) {
        advance += std::max(0.5, font.emY / 24);
    }

    // glyph space (y up): slant, then the escapement's turn, then the caller's matrix
    const double sh = fakeItalic ? kItalicSlant : 0;
    const double c = std::cos(font.angle), s = std::sin(font.angle);
    const double r[4] = {c, c * sh - s, s, s * sh + c};  // R * S
    const double m[4] = {Fixed(matrix.eM11), Fixed(matrix.eM21), Fixed(matrix.eM12),
                         Fixed(matrix.eM22)};
    const double t[4] = {m[0] * r[0] + m[1] * r[2], m[0] * r[1] + m[1] * r[3],
                         m[2] * r[0] + m[3] * r[2], m[2] * r[1] + m[3] * r[3]};
    if (t[0] != 1 || t[1] != 0 || t[2] != 0 || t[3] != 1) {
        FT_Matrix ft{FT_Fixed(std::lround(t[0] * 65536)), FT_Fixed(std::lround(t[1] * 65536)),
                     FT_Fixed(std::lround(t[2] * 65536)), FT_Fixed(std::lround(t[3] * 65536))};
        FT_Outline_Transform(&g.outline, &ft);
    }

    g.advance = int(std::lround(advance));
    g.gm.gmCellIncX = SHORT(std::lround(t[0] * advance));
    g.gm.gmCellIncY = SHORT(-std::lround(t[2] * advance));
    if (g.outline.n_points == 0) {
        g.gm.gmBlackBoxX = g.gm.gmBlackBoxY = 1;
        g.gm.gmptGlyphOrigin = {0, 0};
    } else {
        FT_BBox bb;
        FT_Outline_Get_BBox(&g.outline, &bb);
        LONG left = LONG(std::floor(bb.xMin / 64.0)), right = LONG(std::ceil(bb.xMax / 64.0));
        LONG bottom = LONG(std::floor(bb.yMin / 64.0)), top = LONG(std::ceil(bb.yMax / 64.0));
        g.gm.gmBlackBoxX = UINT(std::max<LONG>(1, right - left));
        g.gm.gmBlackBoxY = UINT(std::max<LONG>(1, top - bottom));
        g.gm.gmptGlyphOrigin = {left, top};
    }
    return &g;
}

// i % n for the indices a contour's walk takes (from 0, nearly all below 2n), without a
// division for each point.
inline int Wrap(int i, int n) { return i < n ? i : i < 2 * n ? i - n : i % n; }

// Writes 16.16 values from 26.6 ones.
// Calls f(first, n, s) for each contour of two or more points: its points are first to
// first + n - 1, and s is the contour's first on-curve point (n when none is on the curve).
template <class F>
void ForEachContour(const FT_Outline& o, F f) {
    int first = 0;
    for (int c = 0; c < o.n_contours; ++c) {
        const int last = o.contours[c];
        const int n = last - first + 1;
        if (n >= 2) {
            int s = 0;
            while (s < n && FT_CURVE_TAG(o.tags[first + s]) != FT_CURVE_TAG_ON) ++s;
            f(first, n, s);
        }
        first = last + 1;
    }
}

uint8_t* PutPoint(uint8_t* p, const FT_Vector& v) {
    const int32_t xy[2] = {int32_t(v.x * 1024), int32_t(v.y * 1024)};
    for (int32_t c : xy) {
        const FIXED f{WORD(c & 0xFFFF), SHORT(c >> 16)};
        std::memcpy(p, &f, sizeof f);
        p += sizeof f;
    }
    return p;
}

// TrueType polygons: one header per contour, then runs of lines and quadratic (or cubic)
// splines. A spline run holds its control points and ends on an on-curve point; the closing
// line back to the start is implied, a closing spline ends on the start point.
void BuildNative(CachedGlyph& g) {
    const FT_Outline& o = g.outline;
    // at most a header per contour and a record with one point per point (plus the start)
    g.native.resize(size_t(o.n_contours) * (sizeof(TTPOLYGONHEADER) + 12) + size_t(o.n_points) * 12);
    uint8_t* const base = g.native.data();
    uint8_t* p = base;
    static std::vector<std::pair<FT_Vector, char>> seq;  // points after the start, then the start
    ForEachContour(o, [&](int first, int n, int s) {
        auto pt = [&](int i) { return o.points[first + Wrap(i, n)]; };
        auto tag = [&](int i) { return char(FT_CURVE_TAG(o.tags[first + Wrap(i, n)])); };
        FT_Vector start;
        seq.clear();
        if (s < n) {
            start = pt(s);
            for (int k = 1; k < n; ++k) seq.push_back({pt(s + k), tag(s + k)});
        } else {  // no on-curve point: start between the first two controls
            start = {(pt(0).x + pt(1).x) / 2, (pt(0).y + pt(1).y) / 2};
            for (int k = 1; k <= n; ++k) seq.push_back({pt(k), tag(k)});
        }
        seq.push_back({start, char(FT_CURVE_TAG_ON)});

        uint8_t* header = p;
        p = PutPoint(p + 8, start);
        size_t i = 0;
        while (i < seq.size()) {
            const bool line = seq[i].second == FT_CURVE_TAG_ON;
            WORD type = line ? TT_PRIM_LINE
                        : seq[i].second == FT_CURVE_TAG_CUBIC ? TT_PRIM_CSPLINE
                                                              : TT_PRIM_QSPLINE;
            uint8_t* record = p;
            p += 4;
            WORD count = 0;
            if (line) {
                // the closing line to the start is implied
                while (i + 1 < seq.size() && seq[i].second == FT_CURVE_TAG_ON) {
                    p = PutPoint(p, seq[i++].first);
                    ++count;
                }
                if (count == 0) {
                    p = record;
                    ++i;
                    continue;
                }
            } else {
                while (i < seq.size() && seq[i].second != FT_CURVE_TAG_ON) {
                    p = PutPoint(p, seq[i++].first);
                    ++count;
                }
                if (i < seq.size()) {
                    p = PutPoint(p, seq[i++].first);
                    ++count;
                }
            }
            std::memcpy(record, &type, 2);
            std::memcpy(record + 2, &count, 2);
        }
        const DWORD cb = DWORD(p - header), polygon = TT_POLYGON_TYPE;
        std::memcpy(header, &cb, 4);
        std::memcpy(header + 4, &polygon, 4);
    });
    g.native.resize(size_t(p - base));
    g.nativeDone = true;
}

// The outline's contours as lines and curves, in bitmap coordinates (y down).
void WalkOutline(const FT_Outline& o, double left, double top, CoverageRaster& r) {
    auto X = [&](const FT_Vector& v) { return v.x / 64.0 - left; };
    auto Y = [&](const FT_Vector& v) { return top - v.y / 64.0; };
    ForEachContour(o, [&](int first, int n, int s) {
        auto tag = [&](int i) { return FT_CURVE_TAG(o.tags[first + Wrap(i, n)]); };
        auto pt = [&](int i) { return o.points[first + Wrap(i, n)]; };
        double sx, sy;
        int k0, k1;  // points s+k0 .. s+k1 follow the start
        if (s < n) {
            sx = X(pt(s)), sy = Y(pt(s));
            k0 = 1, k1 = n;
        } else {  // no on-curve point: start between the first two controls
            s = 0;
            sx = (X(pt(0)) + X(pt(1))) / 2, sy = (Y(pt(0)) + Y(pt(1))) / 2;
            k0 = 1, k1 = n + 1;
        }
        double cx = sx, cy = sy;
        for (int k = k0; k < k1; ++k) {
            const int i = s + k;
            const int t = tag(i);
            const double x = X(pt(i)), y = Y(pt(i));
            if (t == FT_CURVE_TAG_ON) {
                r.Line(cx, cy, x, y);
                cx = x, cy = y;
            } else if (t == FT_CURVE_TAG_CONIC) {
                // the end is the next on-curve point, or the midpoint with the next control
                const bool more = k + 1 < k1;
                const int nt = more ? tag(i + 1) : FT_CURVE_TAG_ON;
                double ex = more ? X(pt(i + 1)) : sx, ey = more ? Y(pt(i + 1)) : sy;
                if (nt == FT_CURVE_TAG_CONIC) {
                    ex = (x + ex) / 2, ey = (y + ey) / 2;
                } else if (more) {
                    ++k;
                }
                r.Quad(cx, cy, x, y, ex, ey);
                cx = ex, cy = ey;
            } else {  // cubic: two controls, then the end
                const bool more = k + 2 < k1;
                const double c2x = k + 1 < k1 ? X(pt(i + 1)) : sx, c2y = k + 1 < k1 ? Y(pt(i + 1)) : sy;
                const double ex = more ? X(pt(i + 2)) : sx, ey = more ? Y(pt(i + 2)) : sy;
                r.Cubic(cx, cy, x, y, c2x, c2y, ex, ey);
                cx = ex, cy = ey;
                k += 2;
            }
        }
        r.Line(cx, cy, sx, sy);
    });
}

void BuildGrey(CachedGlyph& g) {
    g.greyDone = true;
    if (g.outline.n_points == 0) {
        g.grey.clear();
        return;
    }
    const int w = int(g.gm.gmBlackBoxX), h = int(g.gm.gmBlackBoxY);
    const int pitch = (w + 3) & ~3;
    g.grey.resize(size_t(pitch) * size_t(h));  // every byte is written below
    static CoverageRaster raster;
    raster.Reset(w, h);
    WalkOutline(g.outline, double(g.gm.gmptGlyphOrigin.x), double(g.gm.gmptGlyphOrigin.y), raster);
    raster.Finish(g.grey.data(), pitch);
}

}  // namespace

DWORD GlyphOutline(FontObject& font, UINT code, UINT format, GLYPHMETRICS* gm, DWORD size,
                   void* buffer, const MAT2* matrix) {
    const UINT kind = format & ~UINT(GGO_GLYPH_INDEX);
    if (!gm || !matrix || !font.face) return GDI_ERROR;
    if (kind != GGO_METRICS && kind != GGO_NATIVE && kind != GGO_GRAY2_BITMAP &&
        kind != GGO_GRAY4_BITMAP && kind != GGO_GRAY8_BITMAP)
        return GDI_ERROR;
    GlyphSource source;
    if (!FindGlyph(font, code, format, source)) return GDI_ERROR;
    CachedGlyph* g = Load(font, source, *matrix);
    if (!g) return GDI_ERROR;
    *gm = g->gm;

    const bool empty = g->outline.n_points == 0;
    const DWORD w = g->gm.gmBlackBoxX, h = g->gm.gmBlackBoxY;
    DWORD need;
    switch (kind) {
        case GGO_NATIVE:
            if (!g->nativeDone) BuildNative(*g);
            need = DWORD(g->native.size());
            break;
        case GGO_METRICS: need = empty ? 0 : ((w + 31) / 32) * 4 * h; break;
        default: need = empty ? 0 : ((w + 3) & ~3u) * h; break;
    }
    if (!buffer || size == 0) return need;
    if (size < need) return GDI_ERROR;
    if (need == 0) return 0;
    if (kind == GGO_NATIVE) {
        std::memcpy(buffer, g->native.data(), need);
        return need;
    }
    if (!g->greyDone) BuildGrey(*g);
    uint8_t* out = static_cast<uint8_t*>(buffer);
    if (kind == GGO_GRAY8_BITMAP) {
        std::memcpy(out, g->grey.data(), need);
    } else if (kind == GGO_METRICS) {  // one bit a pixel, rows padded to 4 bytes
        const DWORD pitch = ((w + 31) / 32) * 4, greyPitch = (w + 3) & ~3u;
        std::memset(out, 0, need);
        for (DWORD y = 0; y < h; ++y)
            for (DWORD x = 0; x < w; ++x)
                if (g->grey[y * greyPitch + x] >= 32) out[y * pitch + x / 8] |= uint8_t(0x80 >> (x % 8));
    } else {
        const int top = kind == GGO_GRAY2_BITMAP ? 4 : 16;
        for (DWORD i = 0; i < need; ++i) out[i] = uint8_t((g->grey[i] * top + 32) / 64);
    }
    return need;
}

bool RenderGlyph(FontObject& font, UINT code, GlyphImage& out) {
    if (!font.face) return false;
    GlyphSource source;
    if (!FindGlyph(font, code, 0, source)) return false;
    static const MAT2 identity{{0, 1}, {0, 0}, {0, 0}, {0, 1}};
    CachedGlyph* g = Load(font, source, identity);
    if (!g) return false;
    if (!g->greyDone) BuildGrey(*g);
    out.gm = g->gm;
    out.advance = g->advance;
    out.pitch = int((g->gm.gmBlackBoxX + 3) & ~3u);
    out.levels = g->grey.empty() ? nullptr : g->grey.data();
    return true;
}

}  // namespace gdi
