// CToolOptionBar: the tool bar whose buttons follow the drawing tool of the title window. Each
// tool has a layout of its own: a picture (one image per button) and the buttons' commands,
// as a group of which one is down, or as plain push buttons.
#pragma once

#include "platform/afx/control_bar.h"

class CToolOptionBar : public CToolBar {
public:
    static constexpr int kButtonPitch = 28;
    static constexpr int kLeftEdge = 4;  // the bar's border before its first button and after its last
    static constexpr int kMaxButtons = 100;

    CToolOptionBar();
    // A visible bar on top with a bottom border, fly-by help and tool tips, id 0xE800, showing
    // the current layout (at first the select tool's) with its first button down.
    BOOL CreateBar(CWnd* parent);
    // Loads the layout of tool 0..11; other values do nothing.
    void SetTool(int tool);
    // The bar's normal size: its left edge plus 28 pixels per button, one row high.
    CSize CalcFixedLayout(BOOL stretch, BOOL horizontal) override;

    UINT BitmapId() const { return m_bitmapId; }
    int ButtonCount() const { return m_buttonCount; }
    UINT Command(int i) const { return i >= 0 && i < kMaxButtons ? m_commands[i] : 0; }

private:
    // The buttons of the current layout, checkGroup true with the first one down.
    void ShowLayout(bool checkGroup);

    UINT m_bitmapId = 142;
    int m_buttonCount = 3;
    UINT m_commands[kMaxButtons];
    CSize m_sizeNormal;
};
