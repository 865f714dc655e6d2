// CBcModeSet: a picker of wipe modes (dialog 5159), a scrolling sheet of 52 x 52 thumbnails of
// the BMP pictures of one category's folders under the program folder. Pointing at a cell shows
// its name, a click selects it, a drag sends its mode id to the main frame and a double click
// on a procedural effect shows that effect's page of the strip.
#pragma once

#include <string>
#include <vector>

#include "pages/bc_mode_cache.h"
#include "platform/afx/controls.h"
#include "platform/afx/dc.h"
#include "platform/afx/gdi_object.h"
#include "platform/afx/property_page.h"

class CBcModeSet : public CPropertyPage {
    DECLARE_DYNCREATE(CBcModeSet)

public:
    enum Category { kInWipes = 0, kCommon = 1, kOutWipes = 2, kArtWipes = 3 };
    static constexpr int kMarginX = 12;
    static constexpr int kMarginY = 6;
    static constexpr int kScrollStep = 4;
    static constexpr int kScrollBarStrip = 40;
    static constexpr UINT kTipTimer = 111;
    static constexpr UINT kTipDelay = 300;
    static constexpr COLORREF kTipBack = 0xDCFDFD;
    static constexpr int kDragWipeMode = 212;
    static constexpr int kDragArtWipe = 211;

    explicit CBcModeSet(int category = kCommon);
    ~CBcModeSet() override;

    BOOL OnInitDialog() override;
    // Lists the folders and draws the sheet again; rescan first deletes the common cache so
    // that its thumbnails are made again from the pictures.
    void RefreshThumbnails(bool rescan);
    // The id of the selected item, 0 when none; a common item also writes the current-style
    // unit's play mode and effect file (0, after a message, when its path does not fit).
    int GetSelectedModeId();

    // The mode id of an item name's number for the category (own items).
    static int OwnModeId(int category, int n);
    static int ScrollMaximumFor(int count, int columns, int viewHeight);
    // Text of the hover tip for an item.
    std::string TipText(int item) const;

    int Category() const { return m_category; }
    int Count() const { return int(m_items.size()); }
    int OwnCount() const { return m_ownCount; }
    const std::string& ItemName(int i) const { return m_items[size_t(i)].name; }
    bool ItemReadable(int i) const { return m_items[size_t(i)].entry >= 0; }
    int Selected() const { return m_selected; }
    int Columns() const { return m_columns; }
    int ViewHeight() const { return m_viewHeight; }
    int ScrollPosition() const { return m_scrollPos; }
    int ScrollMaximum() const { return m_scrollMax; }
    int HoverState() const { return m_hover; }
    const RECT& TipRect() const { return m_tipRect; }
    // Item i's top-left on the page at the scroll position.
    POINT CellOrigin(int i) const;
    int ItemAt(POINT p) const;  // -1 when none

protected:
    void OnOK() override {}
    void OnCancel() override {}
    afx_msg void OnPaint();
    afx_msg void OnVScroll(UINT code, UINT pos, CScrollBar* bar);
    afx_msg void OnLButtonDown(UINT flags, CPoint point);
    afx_msg void OnLButtonUp(UINT flags, CPoint point);
    afx_msg void OnLButtonDblClk(UINT flags, CPoint point);
    afx_msg void OnMouseMove(UINT flags, CPoint point);
    afx_msg void OnTimer(UINT_PTR id);
    afx_msg HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT kind);
    afx_msg void OnSize(UINT type, int cx, int cy);
    DECLARE_MESSAGE_MAP()

private:
    struct Item {
        std::string name;
        int entry = -1;
        bool common = false;
    };
    bool MeasureView();  // true when the view's size changed
    std::string OwnFolder() const;
    std::string CommonFolder() const;
    void AddFolder(const std::string& folder, bool own);
    bool MakeThumbnail(const std::string& path, bool common, std::vector<uint16_t>* pixels);
    void DrawCell(int i, const uint16_t* pixels);
    void FreeSheet();
    void Report(const std::string& text);

    int m_category;
    std::vector<Item> m_items;
    std::vector<std::vector<uint16_t>> m_thumbs;  // per item, empty when unreadable
    int m_ownCount = 0;
    int m_selected = 0;
    int m_under = -1;
    bool m_pressed = false;
    int m_pressedId = 0;
    int m_hover = 0;
    RECT m_tipRect{0, 0, 0, 0};
    int m_viewWidth = -1;
    int m_viewHeight = -1;
    int m_columns = 1;
    int m_scrollPos = 0;
    int m_scrollMax = 0;
    int m_sheetHeight = 0;
    CScrollBar m_scroll;
    CDC m_frameDC, m_sheetDC;
    CBitmap m_frameBitmap, m_sheetBitmap;
    HGDIOBJ m_oldFrame = nullptr, m_oldSheet = nullptr;
};
