// The title window's text tool: a click or a dragged box makes a text unit in the current
// style and opens the in-place box over it; the keys that end the box commit or cancel its
// text, and Enter after a click opens the next line.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "model/shell_services.h"
#include "model/template_style.h"
#include "model/title_model.h"
#include "model/title_unit.h"
#include "platform/afx/win_app.h"
#include "platform/win/gdi.h"
#include "platform/win/paths.h"
#include "shell/inplace_edit.h"
#include "shell/main_frame.h"
#include "shell/shell_globals.h"
#include "shell/shell_messages.h"
#include "shell/title_wnd.h"

namespace {

constexpr int kMinDraggedBox = 4;  // a smaller box counts as a click

// Half the current style's character height, at least 8: the half height of a box placed by a
// click.
int HalfCharHeight() {
    const int height = g_templateUnit ? g_templateUnit->m_charHeight : 0;
    return std::max(height / 2, 8);
}

RECT ClickBox(int x, int y) {
    const int h = HalfCharHeight();
    return RECT{x, y - h, x + 2 * h, y + h};
}

}  // namespace

int CTitleWnd::ScreenEditFlags(int screen) {
    const int kind = screen >= 0 && screen < kMaxScreens ? g_screenTable[screen].kind : SK_TITLE;
    return kind == SK_CRAWL ? 128 : kind == SK_ROLL ? 256 : 64;
}

// ---- text tool ----

// The in-place box takes the colour under the window's top edge, read from the memory copy.
COLORREF CTitleWnd::EditBackground() const { return g_titleMemDC ? GetPixel(g_titleMemDC, 152, 2) : 0; }

void CTitleWnd::TextToolPress(int x, int y) {
    if (g_inplaceEdit) g_inplaceEdit->SendMessage(WM_CHAR, 10, 1);
    const int hit = HitTestUnit(x + g_viewOriginX, y + g_viewOriginY);
    g_selectedUnit = std::max(hit, -1);
    CTitleUnit* unit = hit >= 0 && hit < g_unitCount ? g_unitTable[hit] : nullptr;
    if (unit && unit->IsTextEditable()) {
        m_textUnit = hit;
        m_nextLine = 0;
        g_selectedUnit = -1;
        // the release does nothing: the box takes the press, and the mouse
        m_buttonState = 0;
        ::ReleaseCapture();
        if (m_dc) SetROP2(m_dc, m_savedDrawMode);
        unit->BeginTextEdit(EditBackground(), ScreenEditFlags(g_currentScreen) + kEditCommitCode);
        if (g_inplaceEdit) {
            POINT p{x, y};
            ::MapWindowPoints(m_hWnd, g_inplaceEdit->m_hWnd, &p, 1);
            g_inplaceEdit->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(p.x, p.y));
        }
        return;
    }
    m_x0 = m_x1 = x;
    m_y0 = m_y1 = y;
    m_dragCode = 1;
    DrawTextBoxFeedback();
    RenewTitleDC();
}

void CTitleWnd::TextToolRelease() {
    ::ReleaseCapture();
    m_dragCode = 0;
    DrawTextBoxFeedback();
    RenewTitleDC();
    // from here on the rubber band is in scene coordinates, normalised
    m_x0 += g_viewOriginX, m_x1 += g_viewOriginX;
    m_y0 += g_viewOriginY, m_y1 += g_viewOriginY;
    const int x1 = m_x1, y1 = m_y1;
    if (m_x0 > m_x1) std::swap(m_x0, m_x1);
    if (m_y0 > m_y1) std::swap(m_y0, m_y1);
    RECT box{m_x0, m_y0, m_x1, m_y1};
    if (m_x1 - m_x0 >= kMinDraggedBox && m_y1 - m_y0 >= kMinDraggedBox) {
        m_nextLine = 0;
    } else {
        // a click: the next line opens under the point where the button came up
        m_x0 = m_x1 = x1;
        m_y0 = m_y1 = y1;
        box = ClickBox(x1, y1);
        m_nextLine = 1;
    }
    AddTextUnit(box, ScreenEditFlags(g_currentScreen) + (m_nextLine ? kEditAddMinWidth + 2 : 2));
}

void CTitleWnd::AddTextUnit(const RECT& box, UINT flags) {
    if (!RoomForUnit()) return;
    SendOwner(WM_RECORD_UNDO, UNDO_UNIT_ADDED, g_unitCount);
    const int index = g_unitCount++;
    auto* unit = new CTitleUnit(this, &g_fontTemplate, box.left, box.top, box.right, box.bottom);
    g_unitTable[index] = unit;
    ApplyTemplateStyle(index);
    m_textUnit = index;
    g_selectedUnit = -1;
    unit->BeginTextEdit(EditBackground(), flags);
}

// A new text unit left empty goes again, and the frame takes back the step that recorded it.
void CTitleWnd::DiscardTextUnit(int index) {
    if (g_mainFrame && g_mainFrame->m_hWnd == m_owner)
        g_mainFrame->DiscardNewUnit(index);
    else
        RemoveUnitAt(index);
}

LRESULT CTitleWnd::OnEndTextEdit(WPARAM key, LPARAM code) {
    CInplaceEdit* box = g_inplaceEdit;
    if (!box) return 0;
    const int index = m_textUnit;
    CTitleUnit* unit = index >= 0 && index < g_unitCount ? g_unitTable[index] : nullptr;
    if (key == 27) {
        if (unit && unit->m_text[0] == '\0') DiscardTextUnit(index);
    } else if (key == 10 || key == 13 || key == 33 || key == 34) {
        char text[1024] = {};
        box->GetWindowText(text, sizeof text);
        size_t n = std::strlen(text);
        // the line break the box may end with
        if (n >= 2 && text[n - 2] == '\r' && text[n - 1] == '\n') text[n -= 2] = '\0';
        if (unit && n > 0) {
            if (code == 1) SendOwner(WM_RECORD_UNDO, UNDO_UNIT_CHANGED, index);
            CopyWholeChars(std::string(text, n), unit->m_text, sizeof unit->m_text);
            unit->Relayout();
            unit->Render(0);
            UpdateScrollRange();
        } else if (unit && code == 1) {
            SendOwner(WM_RECORD_UNDO, UNDO_UNIT_DELETED, index);
            RemoveUnitAt(index);
        } else if (unit) {
            DiscardTextUnit(index);
        }
    }
    // the box is forgotten before it goes, so that its last focus commit finds none; it is
    // deleted once its own handler, which sent this, has returned
    g_inplaceEdit = nullptr;
    box->Close();
    ::SetCursor(LoadCursorA(nullptr, IDC_ARROW));
    m_textUnit = -1;
    g_selectedUnit = -1;
    Redraw(0);
    SendOwner(WM_MODEL_CHANGED, code == 1 ? UNDO_UNIT_CHANGED : UNDO_UNIT_ADDED);
    if (key == 33 || key == 34) {
        SendMessage(WM_KEYDOWN, key);
        key = 13;
        m_y1 = m_y0;
    }
    if (code != 1 && key == 13 && m_nextLine == 1) OpenNextTextLine();
    return 0;
}

void CTitleWnd::OpenNextTextLine() {
    if (g_currentScreen < 0 || g_currentScreen >= kMaxScreens || g_screenTable[g_currentScreen].kind == SK_CRAWL)
        return;
    const int h = HalfCharHeight();
    const int spacing = g_templateUnit ? g_templateUnit->m_lineSpacing : 0;
    m_y1 = int(std::clamp<int64_t>(int64_t(m_y1) + spacing + 2 * h, INT32_MIN / 2, INT32_MAX / 2));
    if (g_screenTable[g_currentScreen].kind == SK_ROLL && int64_t(m_y1) - g_viewOriginY > g_frameHeight) {
        g_viewOriginY += g_frameHeight / 2;
        Redraw(0);
    }
    AddTextUnit(ClickBox(m_x1, m_y1), ScreenEditFlags(g_currentScreen) + kEditAddMinWidth + 2);
}
