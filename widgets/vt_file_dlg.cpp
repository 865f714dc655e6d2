/*
 * Vetoes a chosen file name by drive and file type. On confirmation, OnFileNameOK asks
 * CheckDriveRule, which compares the normalised path with the pattern of the selected filter
 * entry, so the entry decides the type, not the typed extension.
 */
#include "widgets/vt_file_dlg.h"

#include <cstring>
#include <string>

#include "platform/afx/exception.h"
#include "platform/win/paths.h"

namespace {

constexpr size_t kPatternBytes = 60;

std::string Lower(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return s;
}

// The pattern of the n-th type (1-based) of a filter "text\0pattern\0...\0\0", at most
// kPatternBytes of it.
std::string FilterPattern(const char* filter, DWORD n) {
    // With "A\0*.tga\0B\0*.bmp\0\0", n = 2 skips one pair and returns "*.bmp"; an n of 0 or past
    // the last pair returns "".
    if (!filter || n == 0) return "";
    const char* p = filter;
    for (DWORD type = 1; *p; ++type) {
        const char* pattern = p + std::strlen(p) + 1;
        if (type == n) return std::string(pattern, strnlen(pattern, kPatternBytes));
        // An empty pattern may be the list's end, so stepping past it could read beyond the
        // buffer.
        if (!*pattern) break;
        p = pattern + std::strlen(pattern) + 1;
    }
    return "";
}

}  // namespace

VtFileDlg::VtFileDlg(BOOL openFileDialog, LPCSTR defExt, LPCSTR fileName, DWORD flags, LPCSTR filter, CWnd* parent)
    : CFileDialog(openFileDialog, defExt, fileName, flags | OFN_EXPLORER, filter, parent) {}

BOOL VtFileDlg::CheckDriveRule() {
    // the name as the file layer sees it, so that a folder under drives/p counts as P:
    const CString chosen = GetPathName();
    const std::string path = Lower(WindowsNameForPath(MapWindowsPath(chosen)));
    const std::string pattern = Lower(FilterPattern(m_ofn.lpstrFilter, m_ofn.nFilterIndex));
    const bool onP = path.find("p:\\") != std::string::npos;
    const bool dps = pattern.find(".dps") != std::string::npos;
    if (!onP) {
        if (!dps) return TRUE;
        AfxMessageBox("视频素材必须存在P:盘!!!", MB_OK);
        return FALSE;
    }
    // An empty pattern matches none of these, so it is refused on P: but accepted elsewhere.
    if (dps || pattern.find(".tga") != std::string::npos || pattern.find(".bmp") != std::string::npos) return TRUE;
    AfxMessageBox("该文件不能存在P:盘!!!", MB_OK);
    return FALSE;
}

BOOL VtFileDlg::OnFileNameOK() {
    // The senses are opposite: TRUE here keeps the dialog open.
    if (!CheckDriveRule()) return TRUE;
    return CFileDialog::OnFileNameOK();
}
