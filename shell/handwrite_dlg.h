// CHandwriteDlg: the stroke editor of a handwriting unit (play mode 207), dialog 872. The unit
// stands at rest on the shared frame canvas in the dialog's top 720 x 576; the operator draws
// strokes over it with a round pen (width, speed, colour, transparency), previews them through
// the play engine, removes the last one, and OK stores them in the unit.
//
// Strokes are held in dialog client coordinates and stored relative to the unit's rectangle.
// Cancel gives the unit back the strokes it had when the dialog opened, also after a preview
// stored the drawn ones.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/afx/controls.h"
#include "platform/afx/dialog.h"

class CTitleUnit;

class CHandwriteDlg : public CDialog {
public:
    static constexpr int kMaxStrokes = 100;
    static constexpr int kMaxPoints = 300000;
    static constexpr int kMaxOpenPoints = 3000;
    static constexpr int kMaxPenWidth = 80;
    static constexpr int kDrawHeight = 576;  // the drawing area is the client above this row
    static constexpr int kSampleSize = 80;
    static constexpr int kSwatchHeight = 20;
    static constexpr uint32_t kPalette[10] = {0xFFFFFF, 0x0000FF, 0x00FF00, 0xFF0000, 0x000080,
                                             0x008000, 0x800000, 0x808080, 0x00FFFF, 0xFFFF00};

    CHandwriteDlg(CWnd* parent, CTitleUnit* unit);
    ~CHandwriteDlg() override;

    BOOL OnInitDialog() override;

    // The drawn strokes into the unit, replacing its arrays: points relative to its rectangle,
    // the transparency when key output is on, else -1.
    void StoreStrokes();
    // The width x width disc of the pen colour at the transparency; then the pen sample.
    void BuildBrush();
    // The 80 x 80 pen sample, composed over its background (drawn when dc is given).
    void ComposePenSample();
    // Brush steps along the segment: mode 0 a passing stamp, 1 erases, 2 a lasting stamp.
    void DrawSegment(int x1, int y1, int x2, int y2, int mode);
    // Closes the open stroke as the right button does: fewer than 2 points drop it.
    void EndOpenStroke();
    void RemoveLastStroke();
    void Preview();

    // ---- fields ----
    CTitleUnit* m_unit;
    // committed strokes, in client coordinates
    int m_strokeCount = 0;
    int m_totalPoints = 0;
    int m_strokePoints[kMaxStrokes] = {};
    int m_strokeSpeed[kMaxStrokes] = {};
    int m_strokeWidth[kMaxStrokes] = {};
    std::vector<int32_t> m_x, m_y;
    // the open stroke
    std::vector<POINT> m_open;
    bool m_drawing = false;
    POINT m_first{0, 0};
    POINT m_current{0, 0};
    bool m_rubber = false;  // a passing segment from the open stroke's end to m_current shows
    // the pen
    int m_penWidth = 10;
    int m_speed = 1;
    int m_alpha = 100;
    int m_keyOutput = 0;
    uint32_t m_colour = 0x202080;  // COLORREF
    std::vector<uint32_t> m_brush;
    // palette and sample geometry (client pixels)
    int m_paletteLeft = 0, m_paletteTop = 0, m_paletteWidth = 0;
    POINT m_samplePos{0, 0};
    std::vector<uint32_t> m_sampleBack;  // 80 x 80 ARGB
    std::vector<uint32_t> m_sample;
    bool m_busy = false;
    bool m_stored = false;  // the unit holds the dialog's strokes (a preview stored them)
    bool m_damaged = false;  // the unit's strokes failed their checks and are not shown
    static bool s_markerShown;
    POINT m_marker{0, 0};

protected:
    void DoDataExchange(CDataExchange* dx) override;
    void OnOK() override;
    void OnCancel() override;
    afx_msg void OnPaint();
    afx_msg void OnLButtonDown(UINT flags, CPoint point);
    afx_msg void OnLButtonUp(UINT flags, CPoint point);
    afx_msg void OnRButtonUp(UINT flags, CPoint point);
    afx_msg void OnMouseMove(UINT flags, CPoint point);
    afx_msg void OnHScroll(UINT code, UINT pos, CScrollBar* bar);
    afx_msg void OnPreview();
    afx_msg void OnRemoveLast();
    afx_msg void OnWidthEdited();
    afx_msg void OnSpeedEdited();
    afx_msg void OnAlphaEdited();
    afx_msg void OnKeyOutput();
    afx_msg void OnSliderReleased(NMHDR* header, LRESULT* result);
    DECLARE_MESSAGE_MAP()

private:
    struct UnitStrokes {  // what the unit held when the dialog opened
        int16_t count = 0;
        int16_t word = -1;
        int32_t total = 0;
        int32_t table[2][kMaxStrokes] = {};
        std::vector<int32_t> arrays[3];
    };
    bool ReadUnitStrokes();
    void PutUnitStrokes(const UnitStrokes& s);
    void LayOutControls();
    void RebuildCanvas();
    void DrawCommittedStrokes();
    void PresentCanvas(int x, int y, int w, int h);
    void DrawPenSample(HDC dc);
    void SetSliders();
    void ReadEdit(int id, int& value, int lo, int hi, int bar);
    void SliderToValue(int bar, int pos);
    void AddPoint(POINT p);
    UnitStrokes m_original;
    bool m_filling = false;  // our own writes of the edits are no operator's edits
};
