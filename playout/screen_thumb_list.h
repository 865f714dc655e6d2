// CScreenThumbList: the film strip of the play-out control, an owner-drawn list box that
// shows one rendered thumbnail of each screen in a frame, the selected row in a lit frame.
//
// BuildThumbnails renders the screens once into one memory bitmap, a cell of the row height
// per screen; drawing a row only copies its cell.
#pragma once

#include "platform/afx/controls.h"
#include "platform/afx/dc.h"
#include "platform/afx/gdi_object.h"

class CScreenThumbList : public CListBox {
public:
    CScreenThumbList();
    ~CScreenThumbList() override;

    // Screens 0 .. rowCount - 1 (at most the screen table) rendered and shrunk into cells of
    // width x rowHeight; dc is the list's context (null: the screen's). False, with the cells
    // gone, when the sizes are unusable or memory runs out.
    bool BuildThumbnails(int width, int rowHeight, int rowCount, CDC* dc);
    int CellCount() const { return m_cells; }
    // The rendered thumbnail of a row, top-down ARGB of ThumbWidth() x ThumbHeight(); null
    // for a row without one.
    const uint32_t* Thumbnail(int row) const;
    int ThumbWidth() const { return m_thumbWidth; }
    int ThumbHeight() const { return m_thumbHeight; }

    void DrawItem(LPDRAWITEMSTRUCT item) override;
    void MeasureItem(LPMEASUREITEMSTRUCT item) override;

private:
    void Release();

    CDC m_memDC;
    CBitmap m_bitmap;
    HGDIOBJ m_oldBitmap = nullptr;
    uint32_t* m_pixels = nullptr;  // owned, m_thumbWidth x m_thumbHeight per cell
    int m_cells = 0;
    int m_width = 0;
    int m_rowHeight = 0;
    int m_thumbWidth = 0;
    int m_thumbHeight = 0;
};
