/*
 * Wraps the common file and colour dialogs. The constructors fill the dialog records once, with
 * pointers into the object's own buffers, so those members must keep their place for as long as
 * the record is used. DoModal runs the dialog on that record, and the path getters then read the
 * answer out of m_file, using nFileOffset to tell one full path from a folder followed by names.
 */
#include "platform/afx/file_dialog.h"

#include <cstring>

CFileDialog::CFileDialog(BOOL openFileDialog, LPCSTR defExt, LPCSTR fileName, DWORD flags, LPCSTR filter, CWnd* parent)
    : m_bOpenFileDialog(openFileDialog) {
    if (filter) {
        // "a|b|c|d||" becomes "a\0b\0c\0d\0\0"
        m_filter = filter;
        for (char& c : m_filter)
            if (c == '|') c = '\0';
        // Two more terminators close the list with an empty string even when the filter lacks its
        // final bars.
        m_filter.push_back('\0');
        m_filter.push_back('\0');
    }
    if (defExt) m_defExt = defExt;
    if (fileName) {
        size_t n = std::min<size_t>(std::strlen(fileName), sizeof m_file - 1);
        std::memcpy(m_file, fileName, n);
        m_file[n] = 0;
    }
    m_ofn.lStructSize = sizeof m_ofn;
    m_ofn.hwndOwner = parent ? parent->m_hWnd : nullptr;
    m_ofn.lpstrFilter = filter ? m_filter.data() : nullptr;
    m_ofn.nFilterIndex = 1;
    m_ofn.lpstrFile = m_file;
    m_ofn.nMaxFile = sizeof m_file;
    m_ofn.lpstrFileTitle = m_fileTitle;
    m_ofn.nMaxFileTitle = sizeof m_fileTitle;
    m_ofn.lpstrDefExt = defExt ? m_defExt.c_str() : nullptr;
    m_ofn.Flags = flags | OFN_EXPLORER;
}

INT_PTR CFileDialog::DoModal() {
    for (;;) {
        BOOL ok = m_bOpenFileDialog ? ::GetOpenFileNameA(&m_ofn) : ::GetSaveFileNameA(&m_ofn);
        // The dialog functions return zero on an error as well as on Cancel, so both reach the
        // caller as IDCANCEL.
        if (!ok) return IDCANCEL;
        if (!OnFileNameOK()) return IDOK;
    }
}

CString CFileDialog::GetPathName() const {
    if ((m_ofn.Flags & OFN_ALLOWMULTISELECT) && m_ofn.nFileOffset > 0 && m_file[m_ofn.nFileOffset - 1] == '\0') {
        void* pos = GetStartPosition();
        return GetNextPathName(pos);
    }
    return CString(m_file);
}

CString CFileDialog::GetFileName() const {
    CString path = GetPathName();
    LPCSTR p = path;
    LPCSTR slash = std::strrchr(p, '\\');
    return CString(slash ? slash + 1 : p);
}

CString CFileDialog::GetFileExt() const {
    CString name = GetFileName();
    LPCSTR dot = std::strrchr(LPCSTR(name), '.');
    return CString(dot ? dot + 1 : "");
}

CString CFileDialog::GetFileTitle() const {
    std::string name = LPCSTR(GetFileName());
    size_t dot = name.find_last_of('.');
    return CString(name.substr(0, dot).c_str());
}

void* CFileDialog::GetStartPosition() const { return m_file[0] ? const_cast<char*>(m_file) : nullptr; }

CString CFileDialog::GetNextPathName(void*& position) const {
    const char* p = static_cast<const char*>(position);
    if (!p) return CString("");
    bool multiple = m_ofn.nFileOffset > 0 && m_file[m_ofn.nFileOffset - 1] == '\0';
    if (!multiple) {
        position = nullptr;
        return CString(m_file);
    }
    // With "C:\pics", NUL, "a.bmp", NUL, "b.bmp", NUL, NUL, nFileOffset is 8: the first call skips
    // the folder and gives "C:\pics\a.bmp", the second starts at 14, and the empty name at 20 ends
    // the walk with a null position.
    if (p == m_file) p = m_file + m_ofn.nFileOffset;
    std::string full = std::string(m_file) + "\\" + p;
    const char* next = p + std::strlen(p) + 1;
    position = (next < m_file + sizeof m_file && *next) ? const_cast<char*>(next) : nullptr;
    return CString(full.c_str());
}

CColorDialog::CColorDialog(COLORREF initial, DWORD flags, CWnd* parent) {
    m_cc.lStructSize = sizeof m_cc;
    m_cc.hwndOwner = parent ? parent->m_hWnd : nullptr;
    m_cc.rgbResult = initial;
    // The custom colours live in the object, so they last from one DoModal to the next.
    m_cc.lpCustColors = m_custom;
    m_cc.Flags = flags | CC_RGBINIT;
}

INT_PTR CColorDialog::DoModal() { return ::ChooseColorA(&m_cc) ? IDOK : IDCANCEL; }
