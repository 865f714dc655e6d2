// CImageBrowser: the texture page's thumbnails of one folder's pictures and animations, a grid
// of columns x visible rows over a sheet drawn once per listing. Up to 255 items are listed,
// TGA, BMP, FLS, WMF and JPEG in that order. A click selects an item; a drag of 8 pixels or
// more from the press puts its path into g_textureFile ("--sysimagepath--" + the rest under
// the program's images folder, lower case) and starts a library drag at the main frame: an
// animation (".fls") as 210, any other picture as 203. A path that does not fit a fill layer
// (125 bytes) is refused with a message and the last texture kept.
//
// BMP bytes are checked before they are drawn; a file that fails the check, or any picture
// that cannot be loaded, leaves an empty cell.
#pragma once

#include <string>
#include <vector>

#include "platform/afx/controls.h"
#include "platform/afx/dc.h"
#include "platform/afx/gdi_object.h"

class CImageBrowser : public CButton {
public:
    static constexpr int kMaxItems = 255;
    static constexpr int kScrollBarWidth = 16;
    static constexpr int kDragDistance2 = 64;
    static constexpr size_t kMaxLayerPath = 125;
    static constexpr UINT kSelectedLabel = 18156;
    static constexpr UINT kBmpLabel = 18155;
    static constexpr UINT kOtherLabel = 18160;
    enum Kind { kTga = 1, kBmp = 2, kFls = 3, kWmf = 4, kJpeg = 5 };

    struct Item {
        int kind;
        std::string name;  // lower case
    };

    CImageBrowser();
    ~CImageBrowser() override;

    void SetGrid(int columns, int rows);
    // Lists the folder (a path ending with a backslash) and draws the sheet; the bar is shown
    // with its range when the items need more rows than are visible, else hidden.
    void ListFolder(const char* folder, CScrollBar* bar);
    // Moves the band of the sheet shown; repaints only on a change.
    void SetScrollOffset(int offset);

    void DrawItem(LPDRAWITEMSTRUCT item) override;

    const std::string& Folder() const { return m_folder; }
    const std::vector<Item>& Items() const { return m_items; }
    int Selected() const { return m_selected; }
    int ScrollOffset() const { return m_scrollOffset; }
    int SheetHeight() const { return m_sheetHeight; }
    int CellWidth() const { return m_cellWidth; }
    int CellHeight() const { return m_cellHeight; }
    // The picture area of item n on the sheet.
    RECT PictureRect(int n) const;
    RECT LabelRect(int n) const;

protected:
    afx_msg void OnLButtonDown(UINT flags, CPoint point);
    afx_msg void OnLButtonDblClk(UINT flags, CPoint point);
    afx_msg void OnMouseMove(UINT flags, CPoint point);
    afx_msg void OnLButtonUp(UINT flags, CPoint point);
    afx_msg void OnRButtonUp(UINT flags, CPoint point);
    afx_msg BOOL OnEraseBkgnd(CDC* dc);
    DECLARE_MESSAGE_MAP()

private:
    void FreeSheet();
    void DrawThumbnail(int n);
    void DrawLabel(int n, bool selected, bool focus);
    void DrawBmp(const std::string& path, const RECT& area);
    void DrawLoaded(const std::string& path, const RECT& area);
    // The drag's path into g_textureFile; false, after a message, when it does not fit.
    bool FormTextureFile(const Item& item);

    std::string m_folder;
    std::vector<Item> m_items;
    int m_selected = 0;
    bool m_pressed = false;
    CPoint m_pressPoint{0, 0};
    int m_columns = 3;
    int m_rows = 3;
    int m_cellWidth = 0;
    int m_cellHeight = 0;
    int m_sheetHeight = 0;
    int m_scrollOffset = 0;
    CDC m_sheetDC;
    CBitmap m_sheetBitmap;
    HGDIOBJ m_oldSheet = nullptr;
    CFont m_font;
    HGDIOBJ m_oldFont = nullptr;
};
