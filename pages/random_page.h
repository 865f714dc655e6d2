// CRandomPage: fill page 4 of the 2D page (template 180), the alpha of the layer g_fillLayer:
// the standard list (uniform alpha, the layer's own alpha, and generated patterns 1..42 drawn
// with levels a and b) or the custom list (the masks of libs\alphamode.pak, built once from
// the 8-bit 256 x 256 pictures of "\WipeBmp\alpha" on the program folder's drive). A pick or a
// level writes the layer; a drag sends the frame DRAG_ALPHA_PATTERN with the item.
//
// Items stand in 3 columns of 56 x 56 from (4, 100), pictures of 50 x 50, over a sheet drawn
// once per list; the scroll bar moves it in steps of 8 pixels.
#pragma once

#include <string>

#include "pages/alpha_mask_library.h"
#include "platform/afx/controls.h"
#include "platform/afx/dc.h"
#include "platform/afx/gdi_object.h"
#include "platform/afx/property_page.h"
#include "widgets/bmp_button.h"

class CRandomPage : public CPropertyPage {
    DECLARE_DYNCREATE(CRandomPage)

public:
    static constexpr int kStandardItems = 44;
    static constexpr int kColumns = 3;
    static constexpr int kStep = 56;
    static constexpr int kPicture = 50;
    static constexpr int kGridLeft = 4;
    static constexpr int kGridTop = 100;
    static constexpr int kScrollStep = 8;
    enum List { kStandard = 0, kCustom = 1 };

    CRandomPage();
    ~CRandomPage() override;

    BOOL OnInitDialog() override;
    void ApplyToTemplate();
    void LoadFromTemplate();
    // Shows a list from its start ("标准": item 2, "自定义": item 0).
    void ShowList(int list);
    void SetLevels(int a, int b);

    int ListKind() const { return m_list; }
    int ItemCount() const { return m_count; }
    int Selected() const { return m_selected; }
    int LevelA() const { return m_levelA; }
    int LevelB() const { return m_levelB; }
    int ScrollMaximum() const { return m_scrollMax; }
    int LibraryCount() const { return int(m_library.count); }
    // Item i's top-left on the page at the scroll position.
    POINT ItemOrigin(int i) const;
    RECT PreviewRect() const { return m_preview; }

protected:
    void OnOK() override {}
    void OnCancel() override {}
    afx_msg void OnStandard();
    afx_msg void OnCustom();
    afx_msg void OnSpinA(NMHDR* header, LRESULT* result);
    afx_msg void OnSpinB(NMHDR* header, LRESULT* result);
    afx_msg void OnEditA();
    afx_msg void OnEditB();
    afx_msg void OnVScroll(UINT code, UINT pos, CScrollBar* bar);
    afx_msg void OnPaint();
    afx_msg void OnLButtonDown(UINT flags, CPoint point);
    afx_msg void OnMouseMove(UINT flags, CPoint point);
    afx_msg void OnLButtonUp(UINT flags, CPoint point);
    afx_msg HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT kind);
    afx_msg void OnSize(UINT type, int cx, int cy);
    DECLARE_MESSAGE_MAP()

private:
    void OpenLibrary();
    // The view from the client size; a change makes the sheet again.
    void Measure();
    void MakeBitmaps();
    int SheetHeight() const;
    void ClearSheet();
    void FreeBitmaps();
    // Items [first, first + count) into the sheet; count -1 draws the selected item into the
    // preview.
    void DrawItems(int first, int count);
    void DrawItem(CDC& dc, int item, int x, int y, int w, int h);
    void FillCustomCache();
    void LevelChanged();
    void SetScroll();
    int EditNumber(UINT id) const;

    std::string m_path;
    AlphaLibraryInfo m_library;
    int m_list = kStandard;
    int m_count = kStandardItems;
    int m_selected = 0;
    int m_drag = 0;  // 1 armed from a cell, 2 from the preview
    int m_levelA = 0;
    int m_levelB = 255;
    int m_viewWidth = 0;
    int m_viewHeight = 0;
    RECT m_preview{};
    int m_scrollPos = 0;
    int m_scrollMax = 0;
    bool m_ready = false;
    bool m_cacheFilled = false;
    CScrollBar m_scroll;
    CSpinButtonCtrl m_spinA;
    CSpinButtonCtrl m_spinB;
    CBmpButton m_standard;
    CBmpButton m_custom;
    CDC m_previewDC, m_sheetDC, m_cacheDC;
    CBitmap m_previewBitmap, m_sheetBitmap, m_cacheBitmap;
    HGDIOBJ m_oldPreview = nullptr, m_oldSheet = nullptr, m_oldCache = nullptr;
};
