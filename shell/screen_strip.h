// CScreenStrip: the strip of screens at the main frame's left edge (control 3204), a film of
// thumbnails with a scroll bar (3202). A click selects a screen, a drag moves it elsewhere
// (with Ctrl: copies its units into a new screen there), the right-click menu inserts a
// screen of any kind before the current one or deletes the current one; '-' and '.' do the
// same for a title screen and the deletion.
//
// It also owns the two table operations through which every screen is inserted and deleted:
// they shift g_screenTable and renumber the units' screen indexes, hidden units' too.
//
// Slot i is drawn into the strip bitmap at rows 47 i + 1 .. 47 i + 47, columns 1 .. 62: a
// frame picture (the lit one for the current screen) and the screen's thumbnail at
// (8, 47 i + 4), 49 x 43. The window shows the bitmap from row 8 x scroll position.
#pragma once

#include <cstdint>
#include <vector>

#include "model/screen_record.h"
#include "platform/afx/controls.h"
#include "platform/afx/dc.h"
#include "platform/afx/gdi_object.h"
#include "platform/afx/wnd.h"

class CScreenStrip : public CWnd {
public:
    static constexpr int kSlotHeight = 47;
    static constexpr int kMinSlots = 10;
    static constexpr int kStripWidth = 63;
    static constexpr int kVisibleHeight = 474;
    static constexpr int kThumbWidth = 180, kThumbHeight = 144;

    CScreenStrip();
    ~CScreenStrip() override;

    // A new screen of kind code % 100 (crawling right above 100) at index after + 1; the later
    // screens and their units move up one. False, with nothing changed, when all screens are
    // in use or the index is outside the table.
    bool InsertScreen(int after, int code);
    // Removes screen s: later screens and their units move down one; each unit of s is
    // recorded (UNDO_UNIT_DELETED) and destroyed. Returns the number of units destroyed.
    int DeleteScreen(int s);
    // Whether a screen can be inserted at index after + 1; when not, the operator is told.
    // Callers ask before they record the insertion.
    bool RoomForScreen(int after);
    // A new screen of that kind code where the current one is, which moves down one; the new
    // one becomes current. Recorded for undo.
    void InsertBeforeCurrent(int code);
    // The record of screen s as the last DeleteScreen removed it, into out, once; false when
    // the last deletion was of another screen or a screen was inserted since.
    bool TakeDeletedScreen(int s, ScreenRecord* out);

    // The slots after a change of the table: mode 0 all (thumbnails rendered when screen is
    // not negative), 1 after an insert at screen, 2 after a delete at screen.
    void Rebuild(int mode, int screen);
    // The screen's still into the thumbnail bitmap.
    void RenderThumbnail(int screen);
    // A slot's frame and, when asked, the thumbnail bitmap in it.
    void DrawSlot(int screen, int withThumbnail);
    // The visible part of the strip bitmap into the window.
    void Present();
    // DrawSlot (screen, 1), then Present.
    void RefreshScreen(int screen);

    // The slot under a client point for a press, or for a release; -1 for none.
    int PressSlot(CPoint point) const;
    int ReleaseSlot(CPoint point) const;

    int SlotCount() const { return m_slotCount; }
    int ScrollPos() const { return m_scrollPos; }
    int ScrollMax() const { return m_scrollMax; }
    int DragSource() const { return m_dragSource; }
    CScrollBar* ScrollBar() const { return m_scrollBar; }

protected:
    afx_msg int OnCreate(LPCREATESTRUCT cs);
    afx_msg void OnDestroy();
    afx_msg void OnPaint();
    afx_msg void OnVScroll(UINT code, UINT pos, CScrollBar* bar);
    afx_msg void OnLButtonDown(UINT flags, CPoint point);
    afx_msg void OnMouseMove(UINT flags, CPoint point);
    afx_msg void OnLButtonUp(UINT flags, CPoint point);
    afx_msg void OnRButtonDown(UINT flags, CPoint point);
    afx_msg void OnRButtonUp(UINT flags, CPoint point);
    afx_msg void OnChar(UINT ch, UINT repeat, UINT flags);
    afx_msg void OnInsertTitle();
    afx_msg void OnInsertLyrics();
    afx_msg void OnInsertCrawl();
    afx_msg void OnInsertRoll();
    afx_msg void OnInsertAnimation();
    afx_msg void OnInsertKaraoke();
    afx_msg void OnInsertRightCrawl();
    afx_msg void OnDeleteScreen();
    afx_msg void OnUpdateInsertKaraoke(CCmdUI* ui);
    DECLARE_MESSAGE_MAP()

private:
    // The drop of a dragged screen s on slot j: moved there, or with copy a new screen of its
    // kind there holding copies of its units.
    void DropScreen(int s, int j, bool copy);
    int SlotAt(CPoint point, int top) const;
    void ReleaseBitmaps();

    CScrollBar* m_scrollBar = nullptr;
    int m_slotCount = kMinSlots;
    int m_scrollPos = 0;
    int m_scrollMax = 0;
    CBitmap m_stripBitmap;
    CDC m_stripDC;
    HGDIOBJ m_stripOld = nullptr;
    CBitmap m_thumbBitmap;
    CDC m_thumbDC;
    HGDIOBJ m_thumbOld = nullptr;
    CBitmap m_frames;  // the four frame pictures, loaded at creation
    CDC m_framesDC;
    HGDIOBJ m_framesOld = nullptr;
    int m_frameWidth = 0, m_frameHeight = 0;  // of one picture
    int m_dragSource = -1;                    // -1 none, -2 after a right press, else the screen
    std::vector<uint32_t> m_still;            // a screen at frame size, for its thumbnail

    ScreenRecord m_deleted{};
    int m_deletedIndex = -1;
};

// The frame's strip while its window exists, else null.
extern CScreenStrip* g_screenStrip;
