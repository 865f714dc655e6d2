// The font calls: creating fonts, their metrics and glyph outlines, and the enumeration of
// installed faces.
#include <algorithm>
#include <cstring>

#include "platform/win/font_engine.h"

using namespace gdi;

namespace {

FontObject* SelectedFont(HDC hdc) {
    DC* dc = GetDC(hdc);
    return dc ? Get<FontObject>(dc->state.font) : nullptr;
}

}  // namespace

HFONT CreateFontIndirectA(const LOGFONTA* log) {
    if (!log) return nullptr;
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
    const int length = int(strnlen(font->log.lfFaceName, LF_FACESIZE));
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
