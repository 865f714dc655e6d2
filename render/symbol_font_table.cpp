/*
 * Turns an index into a GDI font, adding the entry's file to the system font table first so that
 * its face name can resolve. SelectFont begins with Release, so a table holds at most one font and
 * one added file. ResizeFont replaces just the font, relying on the index SelectFont stored.
 */
#include "render/symbol_font_table.h"

#include <cstdio>

#include "model/title_model.h"

namespace {

struct SymbolFont {
    const char* file;
    const char* face;  // passed to the font mapper exactly as written
};

// A row's position is the n callers pass (3 gives Charting.ttf), so reordering changes what
// existing numbers select; with fewer rows than kFontCount the last names would be null.
constexpr SymbolFont kSymbolFonts[CSymbolFontTable::kFontCount] = {
    {"Amslan.ttf", "Amslan"},
    {"Animals1.ttf", "Animals 1"},
    {"Animals2.ttf", "Animals 2"},
    {"Charting.ttf", "Charting"},
    {"Weather.ttf", "Weather"},
    {"Business.ttf", "Business&Government"},
    {"Electron.ttf", "Electronics"},
    {"Computer.ttf", "Computers"},
    {"Geograph.ttf", "GeographicSymbols"},
    {"Sportsfi.ttf", "Sportsfigures"},
    {"Sports&H.ttf", "Sports&Hobbies"},
    {"Zapfding.ttf", "ZapfDingBats BT"},
    {"Military.ttf", "Military"},
    {"People.ttf", "People"},
    {"KidNap.ttf", "KidNap"},
    {"Musical.ttf", "MusicalSymbols"},
    {"Food.ttf", "Food"},
    {"Balloons.ttf", "Balloons"},
    {"Arrows1.ttf", "Arrows1"},
    {"Arrows2.ttf", "Arrows2"},
    {"Building.ttf", "Buildings"},
    {"Festive.ttf", "Festive"},
    {"Furnitur.ttf", "furniture"},
    {"Houshol.ttf", "Houshold"},
    {"Plants.ttf", "Plants"},
    {"Science.ttf", "Science"},
    {"Stars1.ttf", "Stars1"},
    {"Technolo.ttf", "TechnoloGY"},
    {"Tools.ttf", "Tools"},
    {"Transpor.ttf", "Transportation"},
};

HFONT MakeFont(const SymbolFont& entry, int height, int width) {
    return CreateFontA(height, width, 0, 0, 400, 0, 0, 0, SYMBOL_CHARSET, 0, 0, PROOF_QUALITY, 0, entry.face);
}

}  // namespace

CSymbolFontTable::~CSymbolFontTable() { Release(); }

// Leaves m_selected as it is; a second call finds null and false and does nothing.
void CSymbolFontTable::Release() {
    // the font goes whether or not its file was added, so a missing file leaks no font
    if (m_font) DeleteObject(m_font);
    m_font = nullptr;
    if (m_installed) RemoveFontResourceA(m_installedPath);
    m_installed = false;
    m_installedPath[0] = 0;
}

bool CSymbolFontTable::SelectFont(int n, int height, int width) {
    // Tested before Release, so a bad index keeps the current font.
    if (n < 0 || n >= kFontCount) return false;
    Release();
    const SymbolFont& entry = kSymbolFonts[n];
    // the program folder and the longest file name fit the path
    std::snprintf(m_installedPath, sizeof m_installedPath, "%.*s\\symbol\\%s",
                  static_cast<int>(sizeof g_programDir), g_programDir, entry.file);
    // The call returns the number of fonts added, 0 on failure.
    m_installed = AddFontResourceA(m_installedPath) > 0;
    m_font = MakeFont(entry, height, width);
    m_selected = n;
    return true;
}

bool CSymbolFontTable::ResizeFont(int height, int width) {
    if (m_selected < 0) return false;
    // Handles obtained earlier from GetFont become invalid here, so callers must fetch the new
    // one.
    if (m_font) DeleteObject(m_font);
    m_font = MakeFont(kSymbolFonts[m_selected], height, width);
    return true;
}
