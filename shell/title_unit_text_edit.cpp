// CTitleUnit::BeginTextEdit: the in-place text box over a text unit. It lives with the shell
// because the box is one of the shell's controls.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>

#include "model/shell_services.h"
#include "model/title_model.h"
#include "model/title_unit.h"
#include "shell/inplace_edit.h"
#include "shell/title_wnd.h"

void CTitleUnit::BeginTextEdit(COLORREF background, UINT flags) {
    if (!m_owner || !::IsWindow(m_owner->m_hWnd)) return;  // no title window to type in

    CHARFORMATA format{};
    format.cbSize = sizeof format;
    format.dwMask = CFM_FACE | CFM_CHARSET | CFM_SIZE | CFM_COLOR;
    const int64_t height = std::max<int64_t>(m_charHeight, 0);
    const bool western = m_text[0] == 0 || static_cast<uint8_t>(m_text[0]) < 128;
    const char* face = western ? m_faceWestern : m_faceChinese;
    std::memcpy(format.szFaceName, face, strnlen(face, sizeof m_faceWestern - 1));
    format.bCharSet = western ? m_charsetWestern : m_charsetChinese;
    format.bPitchAndFamily = western ? m_pitchWestern : m_pitchChinese;
    format.yHeight = LONG(std::min<int64_t>(height * (western ? 14 : 15), INT32_MAX));
    const int luminance = (30 * GetRValue(background) + 59 * GetGValue(background) + 11 * GetBValue(background)) / 100;
    format.crTextColor = luminance >= 150 ? RGB(0x20, 0x20, 0x20) : RGB(255, 255, 255);

    const int64_t left = int64_t(m_rect.left) - g_viewOriginX, top = int64_t(m_rect.top) - g_viewOriginY;
    const int64_t right = int64_t(m_rect.right) - g_viewOriginX, bottom = int64_t(m_rect.bottom) - g_viewOriginY;
    const int64_t wq = (int64_t(m_rect.right) - m_rect.left) / 100, hq = (int64_t(m_rect.bottom) - m_rect.top) / 100;
    auto fit = [](int64_t v) { return LONG(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); };
    const RECT box{fit(left + 4 * wq), fit(top + 4 * hq), fit(right + 12 * wq), fit(bottom + 7 * hq)};

    // one box at a time: a box still open is closed first
    if (CInplaceEdit* open = g_inplaceEdit) {
        g_inplaceEdit = nullptr;
        open->Close();
    }
    auto* edit = new CInplaceEdit;
    DWORD style = WS_CHILD | WS_VISIBLE;
    if (!(flags & kEditShiftLeft)) style |= ES_AUTOHSCROLL;
    if (!edit->Create(style, box, m_owner, CInplaceEdit::kControlId)) {
        delete edit;
        return;
    }
    // the flags first: the text set below already fits the box by them
    edit->SetFlags(flags);
    g_inplaceEdit = edit;
    edit->SetBackgroundColor(FALSE, background);
    edit->SetDefaultCharFormat(format);
    edit->SetWindowText(std::string(m_text, strnlen(m_text, sizeof m_text)).c_str());
    edit->SetFocus();
}
