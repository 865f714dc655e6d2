/*
 * Dropping the list creates the sample window at the place PlaceSample worked out, drawing a
 * highlighted item hands its face to that window, and closing the list destroys it. The sample
 * draws from its own copies of text and face, and its setters do not repaint, so a change shows
 * only once the window is invalidated. The place is taken from the combo's position when it is
 * attached and does not follow a later move of the combo.
 */
#include "widgets/font_combo.h"

#include <cstring>

#include "model/shell_services.h"
#include "model/unit_record.h"

namespace {

constexpr UINT kSampleCode = 0xCBCE;  // GBK 宋: a face that has it can show Chinese text

}  // namespace

void CFontSampleButton::SetSampleText(const char* text) { CopyTextField(m_text, text ? text : "", sizeof m_text); }

void CFontSampleButton::SetFace(const char* face) { CopyTextField(m_face, face ? face : "", sizeof m_face); }

void CFontSampleButton::DrawItem(LPDRAWITEMSTRUCT item) {
    if (!item) return;
    CDC* dc = CDC::FromHandle(item->hDC);
    // a window that shows no sample shows the plain button face, not the last face's sample
    ::FillRect(item->hDC, &item->rcItem, ::GetSysColorBrush(COLOR_BTNFACE));
    if (!m_face[0]) return;
    // Yellow fills the rectangle behind the text. Brush and font are both deselected below,
    // because a GDI object cannot be deleted while a device context holds it.
    CBrush yellow(RGB(255, 255, 0));
    CFont font;
    font.CreateFont(32, 16, 0, 0, 400, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, m_face);
    HGDIOBJ oldBrush = dc->SelectObject(yellow.m_hObject);
    HGDIOBJ oldFont = dc->SelectObject(font.m_hObject);
    GLYPHMETRICS gm{};
    const MAT2 identity{{0, 1}, {0, 0}, {0, 0}, {0, 1}};
    // the face itself must have the character; drawing would borrow it from another face
    WORD index = 0xFFFF;
    const char sample[] = {char(kSampleCode >> 8), char(kSampleCode & 0xFF)};
    const bool has = ::GetGlyphIndicesA(dc->m_hDC, sample, 2, &index, GGI_MARK_NONEXISTING_GLYPHS) == 1 &&
                     index != 0xFFFF;
    const DWORD got = ::GetGlyphOutlineA(dc->m_hDC, kSampleCode, GGO_METRICS, &gm, 0, nullptr, &identity);
    // The metrics must be plausible too: a glyph box outside 1 to 1024 by 1 to 800 leaves the
    // plain button face.
    if (has && got != GDI_ERROR && gm.gmBlackBoxX >= 1 && gm.gmBlackBoxX <= 1024 && gm.gmBlackBoxY >= 1 &&
        gm.gmBlackBoxY <= 800) {
        CRect client;
        GetClientRect(&client);
        dc->SelectStockObject(BLACK_PEN);
        dc->Rectangle(&client);
        dc->SetBkMode(TRANSPARENT);
        dc->SetTextColor(RGB(0, 0, 0));
        dc->TextOut(0, client.Height() / 8, m_text, int(std::strlen(m_text)));
    }
    dc->SelectObject(oldFont);
    dc->SelectObject(oldBrush);
}

BEGIN_MESSAGE_MAP(CFontCombo, CComboBox)
    ON_CONTROL_REFLECT(CBN_DROPDOWN, OnDropDown)
    ON_CONTROL_REFLECT(CBN_CLOSEUP, OnCloseUp)
END_MESSAGE_MAP()

CFontCombo::CFontCombo() = default;

void CFontCombo::PlaceSample() {
    // Attaching puts the text back to "Test", so an owner's own text has to be set after Create or
    // SubclassDlgItem.
    SetSampleText("Test");
    if (!m_hWnd) return;  // not attached: no place to take
    CRect r;
    GetWindowRect(&r);
    if (m_owner) m_owner->ScreenToClient(&r);
    // A combo from x 10 to 110 with its bottom at 30 gives a sample from 10 to 134 across and 190
    // to 234 down.
    m_sampleRect = CRect(r.left, r.bottom + 160, r.right + 24, r.bottom + 204);
}

BOOL CFontCombo::Create(CWnd* owner, const RECT& rect, UINT id) {
    m_owner = owner;
    m_subclassed = FALSE;
    CComboBox::Create(WS_VISIBLE | CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | CBS_HASSTRINGS, rect, owner,
                      id);
    PlaceSample();
    return 1;
}

BOOL CFontCombo::SubclassDlgItem(CWnd* owner, UINT id, BOOL subclass) {
    if (subclass) CWnd::SubclassDlgItem(id, owner);
    m_owner = owner;
    m_subclassed = subclass;
    PlaceSample();
    return 1;
}

void CFontCombo::SetSampleText(const char* text) { CopyTextField(m_sampleText, text ? text : "", sizeof m_sampleText); }

void CFontCombo::OnDropDown() {
    // Converts a copy: m_sampleRect stays in the owner's coordinates, so the next drop starts from
    // the same place.
    CRect r = m_sampleRect;
    CWnd* parent = m_owner;
    CWnd* frame = g_mainFrameWnd ? CWnd::FromHandle(g_mainFrameWnd) : nullptr;
    if (m_subclassed && frame && m_owner) {
        m_owner->ClientToScreen(&r);
        frame->ScreenToClient(&r);
        parent = frame;
    }
    if (m_sample.m_hWnd) m_sample.DestroyWindow();
    if (!parent) return;
    m_sample.Create("", WS_VISIBLE | BS_OWNERDRAW, r, parent, CFontSampleButton::kId);
    m_sample.SetFace("");
    m_sample.SetSampleText(m_sampleText);
}

void CFontCombo::OnCloseUp() {
    if (m_sample.m_hWnd) m_sample.DestroyWindow();
}

void CFontCombo::DrawItem(LPDRAWITEMSTRUCT item) {
    // every item is drawn: the font list holds up to 800 faces
    if (!item || int(item->itemID) < 0 || int(item->itemID) >= GetCount()) return;
    CDC* dc = CDC::FromHandle(item->hDC);
    CString text;
    GetLBText(int(item->itemID), text);
    const bool highlighted = (item->itemState & (ODS_SELECTED | ODS_FOCUS)) != 0;
    CBrush brush(highlighted ? RGB(0, 0, 255) : RGB(255, 255, 255));
    if (highlighted) {
        dc->SetTextColor(RGB(255, 255, 255));
        // Only 31 bytes are compared because the sample keeps no more; a longer name would
        // otherwise differ at every draw and repaint the sample each time.
        if (m_sample.m_hWnd && std::strncmp(text, m_sample.Face(), 31) != 0) {
            m_sample.SetFace(text);
            m_sample.Invalidate();
        }
        dc->SetBkColor(RGB(0, 0, 255));
    } else {
        dc->SetTextColor(RGB(0, 0, 0));
    }
    dc->FillRect(&item->rcItem, &brush);
    dc->TextOut(item->rcItem.left, item->rcItem.top, text, text.GetLength());
    // A plain item sets no background colour of its own, so the blue must not stay in the device
    // context.
    dc->SetBkColor(RGB(255, 255, 255));
}
