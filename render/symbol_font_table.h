// The 30 symbol fonts that the system carries as TrueType files in the program folder's
// "symbol" folder, and the one font made from them. The selected entry's file is added to the
// font table only while it is in use: selecting another entry, or destroying the table, removes
// it again. Symbol units and the text page's symbol picker each use a table of their own.
#pragma once

#include "platform/win/gdi.h"

class CSymbolFontTable {
public:
    static constexpr int kFontCount = 30;

    CSymbolFontTable() = default;  // selects and installs nothing
    CSymbolFontTable(const CSymbolFontTable&) = delete;
    CSymbolFontTable& operator=(const CSymbolFontTable&) = delete;
    ~CSymbolFontTable();

    // Makes entry n the selected font at the given character height and width: deletes the
    // previous font and removes the previous font file, adds "<program folder>\symbol\<file>"
    // of entry n and creates the font (symbol character set, proof quality) by the entry's face
    // name, also when the file could not be added (the font mapper then substitutes a face).
    // An n outside 0..29 changes nothing and gives false.
    bool SelectFont(int n, int height, int width);

    // Makes the selected entry's font again at another size; the font file stays added. False
    // when no entry is selected.
    bool ResizeFont(int height, int width);

    HFONT GetFont() const { return m_font; }  // owned; null until a font is selected
    bool IsInstalled() const { return m_installed; }
    int GetSelected() const { return m_selected; }  // -1 none

private:
    void Release();

    HFONT m_font = nullptr;
    bool m_installed = false;
    int m_selected = -1;
    // the file that was added, removed by this very name even if the program folder changes
    char m_installedPath[MAX_PATH] = {};
};
