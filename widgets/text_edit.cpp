/*
 * A rich edit control that streams text in and out through callbacks and starts library drags of
 * its text. The mouse handlers judge by the cursor: an I-beam means ordinary text, while another
 * shape after a press is taken as the selection and arms a drag. While armed, moves are kept from
 * the control until the drag starts or the button is released.
 */
#include "widgets/text_edit.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "model/shell_services.h"
#include "model/title_files.h"
#include "platform/afx/file.h"
#include "platform/afx/file_dialog.h"
#include "platform/win/richedit.h"

namespace {

struct LanguageFace {
    const char* face;
    BYTE charset;
};

// 細明體 is stored as its Big5 bytes, whatever the execution character set.
const LanguageFace kLanguageFaces[CTextEdit::kLanguageCount] = {
    {"System", 134},       {"Ms Gothic", 128},         {"WKTMyongjo", 0},
    {".VnArial", 0},       {"\xB2\xD3\xA9\xFA\xC5\xE9", 136}, {"Uighur Aslia", 2},
};

// The control calls this until it reports 0 bytes or returns non-zero; the cookie is the open
// CFile.
DWORD CALLBACK ReadFromFile(DWORD_PTR cookie, LPBYTE buffer, LONG count, LONG* done) {
    *done = 0;
    if (count <= 0) return 0;
    try {
        *done = LONG(reinterpret_cast<CFile*>(cookie)->Read(buffer, UINT(count)));
    } catch (CFileException* e) {
        e->Delete();
        return 1;  // what was read so far stays
    }
    return 0;
}

DWORD CALLBACK AppendToString(DWORD_PTR cookie, LPBYTE buffer, LONG count, LONG* done) {
    reinterpret_cast<std::string*>(cookie)->append(reinterpret_cast<const char*>(buffer), size_t(std::max<LONG>(count, 0)));
    *done = count;
    return 0;
}

// File kinds are chosen by name: a lower-case ".rtf" from the dialog's own filter counts too.
bool NamesRtf(std::string path) {
    // The cast matters for double-byte names: toupper is undefined for the negative values such
    // bytes have in a signed char.
    for (char& c : path) c = char(std::toupper(static_cast<unsigned char>(c)));
    return path.find(".RTF") != std::string::npos;
}

}  // namespace

BEGIN_MESSAGE_MAP(CTextEdit, CRichEditCtrl)
ON_WM_LBUTTONDOWN()
ON_WM_MOUSEMOVE()
ON_WM_LBUTTONUP()
END_MESSAGE_MAP()

BOOL CTextEdit::Create(const RECT& rect, CWnd* parent) {
    // ES_WANTRETURN lets Enter break the line when the control sits in a dialog, instead of
    // pressing the default button.
    const DWORD style = WS_CHILD | WS_VISIBLE | WS_BORDER | WS_VSCROLL | ES_MULTILINE | ES_AUTOHSCROLL |
                        ES_AUTOVSCROLL | ES_WANTRETURN;
    if (!CRichEditCtrl::Create(style, rect, parent, kControlId)) return FALSE;
    SetLanguage(kChinese);
    return TRUE;
}

void CTextEdit::SetLanguage(int language) {
    if (language < 0 || language >= kLanguageCount) return;
    CHARFORMATA format{};
    GetDefaultCharFormat(format);
    const LanguageFace& face = kLanguageFaces[language];
    std::memset(format.szFaceName, 0, sizeof format.szFaceName);
    std::strncpy(format.szFaceName, face.face, sizeof format.szFaceName - 1);
    format.bCharSet = face.charset;
    // Only face and charset are applied; size, colour and the rest of the default format stay.
    format.dwMask = CFM_FACE | CFM_CHARSET;
    SetDefaultCharFormat(format);
}

void CTextEdit::LoadText(BOOL open) {
    if (open) {
        CFileDialog dialog(TRUE, "txt", nullptr, OFN_FILEMUSTEXIST,
                           "文本文件 (*.TXT)|*.txt|RichEdit Files (*.RTF)|*.rtf||", this);
        // Cancelling, or a file that does not open, leaves the text, m_path and the modified flag
        // as they were.
        if (dialog.DoModal() != IDOK) return;
        const CString chosen = dialog.GetPathName();
        const std::string path(static_cast<LPCSTR>(chosen));
        CFile file;
        if (!file.Open(path.c_str(), CFile::modeRead | CFile::shareDenyWrite | CFile::typeBinary)) {
            MessageBox("文件打不开!", nullptr, MB_OK | MB_ICONWARNING);
            return;
        }
        m_path = path;
        EDITSTREAM stream{reinterpret_cast<DWORD_PTR>(&file), 0, ReadFromFile};
        StreamIn(NamesRtf(path) ? SF_RTF : SF_TEXT, stream);
        file.Abort();
    } else {
        m_path.clear();
        SetRedraw(FALSE);
        // 0 to -1 selects everything and the empty replacement removes it, with drawing switched
        // off so that the selection does not flash.
        SetSel(0, -1);
        ReplaceSel("");
        SetRedraw(TRUE);
        Invalidate();
    }
    SetModify(FALSE);
}

void CTextEdit::SaveText() {
    CFileDialog dialog(FALSE, "txt", nullptr, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, "文本文件 (*.TXT)|*.txt|",
                       this);
    if (dialog.DoModal() != IDOK) return;
    const CString chosen = dialog.GetPathName();
    std::string text;
    EDITSTREAM stream{reinterpret_cast<DWORD_PTR>(&text), 0, AppendToString};
    // The whole text is gathered in memory before the chosen file is touched. SF_TEXTIZED gives
    // plain text with embedded objects in text form.
    StreamOut(SF_TEXTIZED, stream);
    if (!WriteFileWhole(static_cast<LPCSTR>(chosen), text.data(), text.size())) {
        MessageBox("文件保存失败!", nullptr, MB_OK | MB_ICONWARNING);
        return;
    }
    SetModify(FALSE);
}

void CTextEdit::SelectAllAndDrag() {
    SetSel(0, -1);
    SendDrag();
}

void CTextEdit::SendDrag() {
    // The drag goes to the top-level window around the control; the message carries no text, only
    // the kind.
    const HWND frame = ::GetAncestor(m_hWnd, GA_ROOT);
    if (frame && frame != m_hWnd) ::SendMessageA(frame, WM_BEGIN_LIBRARY_DRAG, DRAG_TEXT, 0);
}

// Comparing handles works because system cursors are shared: LoadCursor gives the same handle each
// time.
bool CTextEdit::OverText() const { return ::GetCursor() == m_ibeam; }

void CTextEdit::OnLButtonDown(UINT, CPoint) {
    if (!m_ibeam) m_ibeam = LoadCursorA(nullptr, IDC_IBEAM);
    Default();
    if (!OverText()) m_dragArmed = true;  // the press fell on the selected text
}

void CTextEdit::OnMouseMove(UINT, CPoint) {
    if (!m_ibeam) m_ibeam = LoadCursorA(nullptr, IDC_IBEAM);
    if (m_dragArmed) {
        if (!OverText()) {
            m_dragArmed = false;
            SendDrag();
        }
        return;
    }
    if (OverText()) Default();
}

void CTextEdit::OnLButtonUp(UINT, CPoint) {
    Default();
    // A press released without a drag must not let a later move start one.
    m_dragArmed = false;
}
