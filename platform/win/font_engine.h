// Internals of the font side of the GDI stand-in: font objects over FreeType faces, face
// matching through our name table and fontconfig, character codes, glyph outlines and
// grey images. Not part of the platform's interface; gdi.h states the conventions.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/win/gdi_internal.h"

namespace gdi {

struct FaceEntry;  // one FreeType face of a font file, shared by the fonts that use it

// Where a LOGFONTA lands.
struct FaceChoice {
    std::string path;  // UTF-8 file name
    int index = 0;     // face in a collection
    bool fakeBold = false;    // set by MakeFont from the face's own style
    bool fakeItalic = false;
};

// How the A calls' character codes are read for a font.
enum class CodePage { Gbk, Latin, Symbol };

struct FontObject : Object {
    static constexpr Kind kKind = Kind::Font;
    FontObject() : Object(kKind) {}
    LOGFONTA log{};
    FaceEntry* face = nullptr;  // null: no usable face was found (every glyph call fails)
    FaceChoice choice;
    CodePage codePage = CodePage::Gbk;
    double emY = 0;    // em height in pixels
    double emX = 0;    // em width in pixels (lfWidth scales it)
    double angle = 0;  // escapement in radians, counter-clockwise on screen
    TEXTMETRICA tm{};
};

std::unique_ptr<FontObject> MakeFont(const LOGFONTA& log);

// GetGlyphOutlineA on a font (formats, sizes and results as gdi.h says).
DWORD GlyphOutline(FontObject& font, UINT code, UINT format, GLYPHMETRICS* gm, DWORD size,
                   void* buffer, const MAT2* matrix);

// The glyph index of a character in the font's own face, without the fallback faces that
// drawing uses; 0 when the face lacks it.
UINT FaceGlyphIndex(FontObject& font, UINT code);
// A glyph's grey image for drawing text: levels 0..64, rows top-down of `pitch` bytes.
struct GlyphImage {
    GLYPHMETRICS gm{};
    int advance = 0;  // along the baseline, unrotated, in pixels
    int pitch = 0;
    const uint8_t* levels = nullptr;  // null for an empty glyph
};
bool RenderGlyph(FontObject& font, UINT code, GlyphImage& out);

// Reads the next character of an A string under the font's code page; returns the byte count.
int NextCode(const FontObject& font, const unsigned char* p, const unsigned char* end,
             UINT& code);

// Character codes to Unicode (0 when the code has no character).
uint32_t GbkToUnicode(UINT code);
uint32_t Cp1252ToUnicode(UINT code);
std::string GbkNameToUtf8(const char* gbk);
bool Utf8NameToGbk(const std::string& utf8, std::string& gbk);  // false: not representable

// Face matches kept between runs (font_match_store.cpp), asked and given only while no font
// is added at run time. The key is MatchFace's; FaceChoice's path and index are kept.
bool StoredMatch(const std::string& key, FaceChoice& out);
void StoreMatch(const std::string& key, const FaceChoice& choice);
// Records what fontconfig's configuration was read from; called once it is loaded.
void NoteFontconfigLoaded();

// Face matching and the fonts added at run time (font_match.cpp).
bool MatchFace(const LOGFONTA& log, FaceChoice& out);
int AddFontFile(const std::string& path);  // faces added; 0 when the file holds none
bool RemoveFontFile(const std::string& path);

// One enumerated face for EnumFontFamilies.
struct EnumEntry {
    std::string family;  // GBK
    std::string style;   // GBK
    BYTE charSet = ANSI_CHARSET;
    bool bold = false;
    bool italic = false;
};
std::vector<EnumEntry> ListFaces();

// Coverage of a flattened outline in a w x h image (x right, y down, pixel units), written as
// levels 0..64 in rows of `pitch` bytes, padding zeroed (font_raster.cpp).
struct CoverageRaster {
    void Reset(int w, int h);
    void Line(double x0, double y0, double x1, double y1);
    void Quad(double x0, double y0, double cx, double cy, double x1, double y1);
    void Cubic(double x0, double y0, double c1x, double c1y, double c2x, double c2y, double x1,
               double y1);
    void Finish(uint8_t* out, int pitch);  // also clears the raster for the next glyph
    int width = 0, height = 0, stride = 0;
    std::vector<float> acc;
};

// Face loading (font_engine.cpp).
FaceEntry* OpenFace(const std::string& path, int index);
// Family name, charsets and styles of a face file, for the enumeration of added fonts.
bool FaceHasSymbolMap(FaceEntry* face);
// Whether the face maps a Unicode character to a glyph.
bool FaceHasChar(FaceEntry* face, uint32_t unicode);

// An installed face other than `face` that has the Unicode character, by fontconfig's
// coverage, in the requested style where such a face has it; null when none has it
// (font_match.cpp). Answers are kept per face, style and block of 256 characters.
FaceEntry* FallbackFace(FaceEntry* face, uint32_t unicode, bool bold, bool italic);

}  // namespace gdi
