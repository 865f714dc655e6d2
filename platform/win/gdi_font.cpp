// The font calls: creating fonts, their metrics and glyph outlines, and the enumeration of
// installed faces.
#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>

#include "platform/win/font_engine.h"
#include "platform/win/paths.h"

using namespace gdi;

namespace {

// Null for a bad DC handle as well as for a DC without a valid font, so callers need a single test
// for both.
FontObject* SelectedFont(HDC hdc) {
    DC* dc = GetDC(hdc);
    return dc ? Get<FontObject>(dc->state.font) : nullptr;
}

}  // namespace

HFONT CreateFontIndirectA(const LOGFONTA* log) {
    if (!log) return nullptr;
    // Register takes over the font; from here on it is reached and released through its handle.
    return static_cast<HFONT>(Register(MakeFont(*log)));
}

HFONT CreateFontA(int height, int width, int escapement, int orientation, int weight,
                  DWORD italic, DWORD underline, DWORD strikeOut, DWORD charSet,
                  DWORD outPrecision, DWORD clipPrecision, DWORD quality, DWORD pitchAndFamily,
                  LPCSTR faceName) {
    LOGFONTA lf{};
    lf.lfHeight = height;
    lf.lfWidth = width;
    lf.lfEscapement = escapement;
    lf.lfOrientation = orientation;
    lf.lfWeight = weight;
    lf.lfItalic = BYTE(italic);
    lf.lfUnderline = BYTE(underline);
    lf.lfStrikeOut = BYTE(strikeOut);
    lf.lfCharSet = BYTE(charSet);
    lf.lfOutPrecision = BYTE(outPrecision);
    lf.lfClipPrecision = BYTE(clipPrecision);
    lf.lfQuality = BYTE(quality);
    lf.lfPitchAndFamily = BYTE(pitchAndFamily);
    // Copies at most LF_FACESIZE - 1 characters into the zeroed structure, so a longer name is cut
    // and still terminated.
    if (faceName) std::strncpy(lf.lfFaceName, faceName, LF_FACESIZE - 1);
    return CreateFontIndirectA(&lf);
}

BOOL GetTextMetricsA(HDC hdc, LPTEXTMETRICA metrics) {
    FontObject* font = SelectedFont(hdc);
    if (!font || !metrics) return FALSE;
    *metrics = font->tm;
    return TRUE;
}

int GetTextFaceA(HDC hdc, int size, LPSTR faceName) {
    FontObject* font = SelectedFont(hdc);
    if (!font) return 0;
    // Bounded, so a name that fills the whole field without a terminator is not read past its end.
    const int length = int(strnlen(font->log.lfFaceName, LF_FACESIZE));
    // The size query counts the terminator, but the copy below returns the characters without it:
    // "Arial" reports 6 here, while a buffer of 4 receives "Ari" and returns 3.
    if (!faceName) return length + 1;
    if (size <= 0) return 0;
    const int n = std::min(length, size - 1);
    std::memcpy(faceName, font->log.lfFaceName, size_t(n));
    faceName[n] = '\0';
    return n;
}

DWORD GetGlyphOutlineA(HDC hdc, UINT code, UINT format, LPGLYPHMETRICS metrics, DWORD size,
                       LPVOID buffer, const MAT2* matrix) {
    FontObject* font = SelectedFont(hdc);
    if (!font) return GDI_ERROR;
    return GlyphOutline(*font, code, format, metrics, size, buffer, matrix);
}

DWORD GetGlyphIndicesA(HDC hdc, LPCSTR text, int count, LPWORD indices, DWORD flags) {
    FontObject* font = SelectedFont(hdc);
    if (!font || !text || count < 0 || !indices) return GDI_ERROR;
    const unsigned char* p = reinterpret_cast<const unsigned char*>(text);
    const unsigned char* end = p + count;
    DWORD n = 0;
    while (p < end) {
        UINT code = 0;
        // A character may take more than one byte, so the result can be smaller than count. Moving
        // on by at least one byte guarantees that the loop ends and that no more than count
        // indices are written.
        p += std::max(1, NextCode(*font, p, end, code));
        const UINT index = FaceGlyphIndex(*font, code);
        // Index 0 means the face has no such glyph; the flag turns it into 0xFFFF so that the
        // caller can tell.
        indices[n++] = WORD(index ? index : (flags & GGI_MARK_NONEXISTING_GLYPHS) ? 0xFFFF : 0);
    }
    return n;
}

// ---- enumeration ----

namespace {

// Compares byte by byte without regard to case. The casts matter because tolower is undefined for
// negative char values, which bytes above 127 can be.
bool SameName(const std::string& a, const char* b) {
    if (a.size() != std::strlen(b)) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

const char* ScriptName(BYTE charSet) {
    switch (charSet) {
        case GB2312_CHARSET: return "CHINESE_GB2312";
        case SYMBOL_CHARSET: return "Symbol";
        default: return "Western";
    }
}

// The records one face is announced with, measured at a cell of 16 pixels.
void Describe(const EnumEntry& e, ENUMLOGFONTEXA& elf, NEWTEXTMETRICEXA& ntm) {
    // Everything is zeroed first, and the name copies below rely on that for their terminators.
    elf = {};
    ntm = {};
    LOGFONTA& lf = elf.elfLogFont;
    lf.lfHeight = 16;
    lf.lfWeight = e.bold ? FW_BOLD : FW_NORMAL;
    lf.lfItalic = e.italic ? 1 : 0;
    lf.lfCharSet = e.charSet;
    lf.lfOutPrecision = OUT_STROKE_PRECIS;
    lf.lfClipPrecision = CLIP_STROKE_PRECIS;
    lf.lfQuality = DRAFT_QUALITY;
    std::memcpy(lf.lfFaceName, e.family.data(), std::min<size_t>(e.family.size(), LF_FACESIZE - 1));
    // A temporary font that exists only to be measured; it is never registered and goes away on
    // return. The requested height and the zero width in lf are then replaced by the measured
    // ones.
    std::unique_ptr<FontObject> font = MakeFont(lf);
    const TEXTMETRICA& tm = font->tm;
    lf.lfHeight = tm.tmHeight;
    lf.lfWidth = tm.tmAveCharWidth;
    // TMPF_FIXED_PITCH has the reverse sense of its name: when set, the font has variable pitch.
    // The upper four bits carry the family.
    lf.lfPitchAndFamily = BYTE(((tm.tmPitchAndFamily & TMPF_FIXED_PITCH) ? VARIABLE_PITCH : FIXED_PITCH) |
                               (tm.tmPitchAndFamily & 0xF0));
    std::string full = e.family;
    // Plain styles are left out of the full name: "Arial" with "Bold" gives "Arial Bold", with
    // "Regular" just "Arial".
    if (e.style != "Regular" && e.style != "Book" && !e.style.empty()) full += " " + e.style;
    std::memcpy(elf.elfFullName, full.data(), std::min<size_t>(full.size(), LF_FULLFACESIZE - 1));
    std::memcpy(elf.elfStyle, e.style.data(), std::min<size_t>(e.style.size(), LF_FACESIZE - 1));
    const char* script = ScriptName(e.charSet);
    std::memcpy(elf.elfScript, script, std::strlen(script));
    NEWTEXTMETRICA& n = ntm.ntmTm;
    // NEWTEXTMETRICA begins with the same fields as TEXTMETRICA, so the measured block is copied
    // whole; the character set is then replaced by that of the announced face.
    std::memcpy(&n, &tm, sizeof tm);
    n.tmCharSet = e.charSet;
    n.ntmFlags = (e.bold ? NTM_BOLD : 0) | (e.italic ? NTM_ITALIC : 0) | (!e.bold && !e.italic ? NTM_REGULAR : 0);
    // The em size is the cell height without the internal leading.
    n.ntmSizeEM = UINT(tm.tmHeight - tm.tmInternalLeading);
    n.ntmCellHeight = UINT(tm.tmHeight);
    n.ntmAvgWidth = UINT(tm.tmAveCharWidth);
    // Code page bits of the font signature: 18 for simplified Chinese, 31 for symbol fonts and 0
    // for Latin 1.
    ntm.ntmFontSig.fsCsb[0] = e.charSet == GB2312_CHARSET ? 1u << 18 : e.charSet == SYMBOL_CHARSET ? 1u << 31 : 1u;
}

// One call per family (no name given) or per style of the named family, among the faces of
// the character set asked (DEFAULT_CHARSET: all); perCharset names a face once per set.
int Enumerate(const char* family, int charSet, bool perCharset, FONTENUMPROCA proc,
              LPARAM lParam) {
    if (!proc) return 0;
    // A local list, so a callback that adds or removes fonts does not disturb the loop.
    std::vector<EnumEntry> faces = ListFaces();
    std::vector<std::string> seen;
    // Stays 1 when no face matches, so an empty enumeration differs from one that the callback
    // stopped with 0.
    int result = 1;
    for (const EnumEntry& e : faces) {
        if (charSet != DEFAULT_CHARSET && e.charSet != charSet) continue;
        std::string key;
        // An empty name counts as no name and lists the families.
        if (family && *family) {
            if (!SameName(e.family, family)) continue;
            key = e.style;
        } else {
            key = e.family;
        }
        // With the set in the key, a family present in two character sets is announced twice;
        // without it, only the first face found is.
        if (perCharset) key += '\n' + std::string(1, char(e.charSet));
        if (std::find(seen.begin(), seen.end(), key) != seen.end()) continue;
        seen.push_back(key);
        ENUMLOGFONTEXA elf;
        NEWTEXTMETRICEXA ntm;
        Describe(e, elf, ntm);
        // elfLogFont is the first member of its record, so the callback can cast the pointer back
        // to the full ENUMLOGFONTEXA. Both records live only for this pass, so a callback that
        // wants to keep them must copy them.
        result = proc(&elf.elfLogFont, reinterpret_cast<const TEXTMETRICA*>(&ntm), TRUETYPE_FONTTYPE, lParam);
        if (result == 0) break;
    }
    return result;
}

}  // namespace

int EnumFontFamiliesA(HDC hdc, LPCSTR family, FONTENUMPROCA proc, LPARAM lParam) {
    if (!GetDC(hdc)) return 0;
    return Enumerate(family, DEFAULT_CHARSET, false, proc, lParam);
}

int EnumFontFamiliesExA(HDC hdc, LPLOGFONTA font, FONTENUMPROCA proc, LPARAM lParam, DWORD) {
    if (!GetDC(hdc) || !font) return 0;
    // One byte longer than the field, so a name that fills it completely still ends in a zero.
    char name[LF_FACESIZE + 1] = {};
    std::memcpy(name, font->lfFaceName, LF_FACESIZE);
    return Enumerate(name, font->lfCharSet, true, proc, lParam);
}

// ---- fonts added at run time ----

int AddFontResourceA(LPCSTR fileName) {
    if (!fileName || !*fileName) return 0;
    // only a regular file is read: a FIFO at the name would hold the caller
    const std::string path = MapWindowsPath(fileName);
    struct stat st;
    // stat follows symbolic links, so a link to a regular file is accepted, while a directory or a
    // missing file adds nothing and returns 0.
    if (stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return 0;
    return AddFontFile(path);
}

BOOL RemoveFontResourceA(LPCSTR fileName) {
    if (!fileName || !*fileName) return FALSE;
    // Maps the name in the same way as AddFontResourceA, so the same argument leads to the same
    // path.
    return RemoveFontFile(MapWindowsPath(fileName)) ? TRUE : FALSE;
}
