// The common file and colour dialogs: answered from the tests' queue on the null display, or
// run as dialogs of ours on a real one.
#include "platform/win/commdlg.h"

#include <strings.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <deque>

#include "platform/win/commctrl.h"
#include "platform/win/display.h"
#include "platform/win/kernel.h"
#include "platform/win/template_format.h"
#include "platform/win/user_internal.h"

namespace {

// One scripted outcome for Run. Empty names stand for a cancel; several names are cut to the first
// unless the caller set OFN_ALLOWMULTISELECT.
struct FileAnswer {
    std::vector<std::string> names;
    DWORD filterIndex;  // 0: the type the dialog opened with
};
// Used front first. An answer that fails the checks is used up too, so a test can queue a bad name
// followed by a good one.
std::deque<FileAnswer> g_fileAnswers;
// When first is false the dialog counts as cancelled and the colour is ignored.
std::deque<std::pair<bool, COLORREF>> g_colorAnswers;
std::vector<cgtest::FileDialogRecord> g_fileDialogs;
// Run clears it on entry, so FALSE with 0 here means a cancel, while a nonzero value means a
// failure.
DWORD g_lastError = 0;

// The folder argument may be null, and it is written only when the name is found.
bool Exists(const std::string& name, bool* folder) {
    WIN32_FIND_DATAA fd;
    HANDLE h = FindFirstFileA(name.c_str(), &fd);
    if (h == INVALID_HANDLE_VALUE) return false;
    FindClose(h);
    if (folder) *folder = (fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    return true;
}

// Keeps no trailing slash, so "C:\a.txt" gives "C:", a case callers test for with size() == 2. A
// bare file name gives an empty string.
std::string FolderOf(const std::string& name) {
    size_t slash = name.find_last_of("\\/");
    return slash == std::string::npos ? std::string() : name.substr(0, slash);
}

std::string LeafOf(const std::string& name) {
    size_t slash = name.find_last_of("\\/");
    return slash == std::string::npos ? name : name.substr(slash + 1);
}

// A leaf that carries its own drive or starts at the root replaces the folder. Otherwise one
// separator is put between them: "C:\" and "a" give "C:\a", "C:\d" and "a" give "C:\d\a".
std::string Joined(const std::string& folder, const std::string& leaf) {
    if (folder.empty()) return leaf;
    if (leaf.size() > 1 && leaf[1] == ':') return leaf;  // already full
    if (!leaf.empty() && (leaf[0] == '\\' || leaf[0] == '/')) return leaf;  // from the machine's root
    return folder.back() == '\\' ? folder + leaf : folder + "\\" + leaf;
}

std::string CurrentFolder() {
    char buffer[MAX_PATH] = "";
    GetCurrentDirectoryA(sizeof buffer, buffer);
    return buffer;
}

// The name with the default extension when it has none.
std::string WithExtension(const std::string& name, LPCSTR defExt) {
    // Only the leaf is searched for a dot, so one in a folder name does not count: "C:\v1.2\map"
    // with "txt" becomes "C:\v1.2\map.txt".
    std::string leaf = LeafOf(name);
    if (!defExt || !*defExt || leaf.find('.') != std::string::npos) return name;
    return name + "." + defExt;
}

// The checks of the flags; false keeps the dialog open.
bool Acceptable(HWND owner, const std::string& name, DWORD flags, bool save) {
    // This skips the folder test and the overwrite question as well, not just the existence
    // checks.
    if (flags & OFN_NOVALIDATE) return true;
    bool folder = false;
    bool exists = Exists(name, &folder);
    // A folder cannot be the result; it is refused without a message.
    if (exists && folder) return false;
    std::string dir = FolderOf(name);
    bool dirFolder = true;
    // OFN_FILEMUSTEXIST checks the path too, so a missing folder is reported before a missing
    // file. A bare drive, which is what FolderOf gives for "C:\a.txt", is not looked up, so files
    // in a root pass this step.
    if ((flags & (OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST)) && !dir.empty() && !(dir.size() == 2 && dir[1] == ':') &&
        (!Exists(dir, &dirFolder) || !dirFolder)) {
        MessageBoxA(owner, ("路径不存在。\n" + dir).c_str(), save ? "另存为" : "打开", MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    if ((flags & OFN_FILEMUSTEXIST) && !exists) {
        MessageBoxA(owner, (LeafOf(name) + "\n找不到文件。\n请检查文件名是否正确。").c_str(), save ? "另存为" : "打开",
                    MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    // Answering No returns false: the real dialog stays open, and in the queued case Run goes on
    // to the next answer.
    if (save && exists && (flags & OFN_OVERWRITEPROMPT)) {
        int answer = MessageBoxA(owner, (LeafOf(name) + " 已存在。\n要替换它吗?").c_str(), "另存为",
                                 MB_YESNO | MB_ICONEXCLAMATION);
        if (answer != IDYES) return false;
    }
    return true;
}

// Writes the result into the caller's record; false when its buffer is too small.
bool Store(LPOPENFILENAMEA ofn, const std::vector<std::string>& names) {
    std::string out;
    WORD offset = 0, extension = 0;
    if (names.size() == 1) {
        out = names[0];
        out.push_back('\0');
        std::string leaf = LeafOf(names[0]);
        // For "C:\d\a.txt" the leaf has 5 of the 10 characters, so offset is 5. The dot is at 1 in
        // the leaf, so extension is 5 + 1 + 1 = 7, the first "t".
        offset = WORD(names[0].size() - leaf.size());
        size_t dot = leaf.find_last_of('.');
        // Without a dot the extension offset points at the terminating NUL.
        extension = dot == std::string::npos ? WORD(names[0].size()) : WORD(offset + dot + 1);
    } else {
        // Several names are laid out as folder, NUL, then each leaf with its NUL: "C:\d", "a.txt",
        // "b.txt", with offset 5 at the first leaf. The folder comes from the first name alone, so
        // the names are expected to share it.
        std::string dir = FolderOf(names[0]);
        out = dir;
        out.push_back('\0');
        offset = WORD(dir.size() + 1);
        for (const std::string& n : names) {
            out += LeafOf(n);
            out.push_back('\0');
        }
    }
    // The extra NUL ends the list and is counted for a single name too: a path of 10 characters
    // needs nMaxFile of at least 12.
    out.push_back('\0');
    if (!ofn->lpstrFile || out.size() > ofn->nMaxFile) {
        // The needed size goes into the first two bytes of the buffer as a WORD, capped at 65535,
        // hence the test for room for two bytes.
        if (ofn->lpstrFile && ofn->nMaxFile >= 2) {
            WORD need = WORD(std::min<size_t>(out.size(), 0xFFFF));
            std::memcpy(ofn->lpstrFile, &need, 2);
        }
        g_lastError = FNERR_BUFFERTOOSMALL;
        return false;
    }
    std::memcpy(ofn->lpstrFile, out.data(), out.size());
    ofn->nFileOffset = offset;
    ofn->nFileExtension = extension;
    // A title that is too long is cut silently; nMaxFileTitle includes the NUL, so at most one
    // character less is copied.
    if (ofn->lpstrFileTitle && ofn->nMaxFileTitle > 0) {
        std::string title = LeafOf(names[0]);
        size_t n = std::min<size_t>(title.size(), ofn->nMaxFileTitle - 1);
        std::memcpy(ofn->lpstrFileTitle, title.data(), n);
        ofn->lpstrFileTitle[n] = 0;
    }
    return true;
}

// ---- the dialog on a display ----

struct FileDialogState {
    // The caller's record. The state itself lives on Run's stack, which is enough because the
    // dialog is modal and the window keeps just a pointer to it.
    LPOPENFILENAMEA ofn;
    bool save;
    std::string folder;
    std::vector<std::string> patterns;  // of the chosen filter
    // Filled just before the dialog ends with IDOK; this dialog yields a single name.
    std::vector<std::string> chosen;
};

// Shared by FileDialogTemplate, which creates the controls, and FileDialogProc and Fill, which
// address them.
constexpr int kFolderText = 201, kList = 202, kName = 203, kTypes = 204;

// Splits the Win32 filter list, label and pattern strings each ended by NUL with an empty string
// closing the list. A label without a pattern is dropped. The result is never empty, which the
// clamp in ChooseFilter relies on.
std::vector<std::pair<std::string, std::string>> Filters(LPCSTR filter) {
    std::vector<std::pair<std::string, std::string>> out;
    for (LPCSTR p = filter; p && *p;) {
        std::string label = p;
        p += label.size() + 1;
        if (!*p) break;
        std::string spec = p;
        p += spec.size() + 1;
        out.emplace_back(label, spec);
    }
    if (out.empty()) out.emplace_back("*.*", "*.*");
    return out;
}

// Rebuilds the list from s.folder and s.patterns, so it must run again after either changes.
// Folders come first, in brackets and whatever the filter; the brackets are how FileDialogProc
// tells them from files. ".." is kept as the way up.
void Fill(HWND dialog, FileDialogState& s) {
    SetDlgItemTextA(dialog, kFolderText, s.folder.c_str());
    HWND list = GetDlgItem(dialog, kList);
    SendMessageA(list, LB_RESETCONTENT, 0, 0);
    WIN32_FIND_DATAA fd;
    HANDLE h = FindFirstFileA(Joined(s.folder, "*.*").c_str(), &fd);
    std::vector<std::string> folders, files;
    if (h != INVALID_HANDLE_VALUE) {
        do {
            std::string n = fd.cFileName;
            if (n == ".") continue;
            if (fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) folders.push_back("[" + n + "]");
            else files.push_back(n);
        } while (FindNextFileA(h, &fd));
        FindClose(h);
    }
    for (const std::string& f : folders) SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(f.c_str()));
    for (const std::string& f : files) {
        // A flag rather than an immediate add, so a file that fits two patterns is listed once.
        bool match = false;
        for (const std::string& p : s.patterns) {
            // one pattern at a time through the finder: it knows the wildcards
            if (p == "*.*" || p == "*") match = true;
            else if (p.size() > 1 && p[0] == '*') {
                // "*.map" is reduced to ".map" and compared with the end of the name, ignoring
                // case, so "A.MAP" fits. A pattern without a leading star has to equal the whole
                // name.
                std::string ext = p.substr(1);
                match |= f.size() >= ext.size() && strcasecmp(f.c_str() + f.size() - ext.size(), ext.c_str()) == 0;
            } else {
                match |= strcasecmp(f.c_str(), p.c_str()) == 0;
            }
        }
        if (match) SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(f.c_str()));
    }
}

void ChooseFilter(HWND dialog, FileDialogState& s, int index) {
    auto filters = Filters(s.ofn->lpstrFilter);
    // Covers the -1 of a combo box without a selection and an nFilterIndex beyond the list.
    index = std::clamp(index, 0, int(filters.size()) - 1);
    s.patterns.clear();
    std::string spec = filters[size_t(index)].second;
    // Splits at semicolons and skips empty pieces. For "*.a;*.b" the first pass takes 0 to 3, the
    // second 4 to 7, and a = 8 then passes the size of 7 and ends the loop.
    for (size_t a = 0; a <= spec.size();) {
        size_t b = spec.find(';', a);
        if (b == std::string::npos) b = spec.size();
        if (b > a) s.patterns.push_back(spec.substr(a, b - a));
        a = b + 1;
    }
    Fill(dialog, s);
}

INT_PTR CALLBACK FileDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    // Set by WM_INITDIALOG from the pointer Run passes in.
    auto* s = reinterpret_cast<FileDialogState*>(GetWindowLongPtrA(dialog, DWLP_USER));
    switch (message) {
        case WM_INITDIALOG: {
            s = reinterpret_cast<FileDialogState*>(lParam);
            SetWindowLongPtrA(dialog, DWLP_USER, lParam);
            HWND types = GetDlgItem(dialog, kTypes);
            for (auto& [label, spec] : Filters(s->ofn->lpstrFilter))
                SendMessageA(types, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(label.c_str()));
            // nFilterIndex counts from 1, while the combo box counts from 0; 0 falls back to the
            // first type.
            int index = s->ofn->nFilterIndex ? int(s->ofn->nFilterIndex) - 1 : 0;
            SendMessageA(types, CB_SETCURSEL, WPARAM(index), 0);
            if (s->ofn->lpstrFile && *s->ofn->lpstrFile) SetDlgItemTextA(dialog, kName, LeafOf(s->ofn->lpstrFile).c_str());
            ChooseFilter(dialog, *s, index);
            // the name box has the focus with its text selected, so that a typed name replaces it
            HWND name = GetDlgItem(dialog, kName);
            SetFocus(name);
            SendMessageA(name, EM_SETSEL, 0, -1);
            // FALSE tells the dialog manager to leave the focus where it was just put.
            return FALSE;
        }
        case WM_COMMAND: {
            int id = LOWORD(wParam), code = HIWORD(wParam);
            if (id == kTypes && code == CBN_SELCHANGE) {
                ChooseFilter(dialog, *s, int(SendDlgItemMessageA(dialog, kTypes, CB_GETCURSEL, 0, 0)));
                return TRUE;
            }
            std::string picked;
            // A single click only copies a file name into the name box; a double click goes on
            // below as if the entry had been typed and confirmed.
            if (id == kList && (code == LBN_SELCHANGE || code == LBN_DBLCLK)) {
                int i = int(SendDlgItemMessageA(dialog, kList, LB_GETCURSEL, 0, 0));
                char text[MAX_PATH] = "";
                // With no selection or an entry too long for the buffer, text stays empty and
                // nothing is picked.
                if (i >= 0 && SendDlgItemMessageA(dialog, kList, LB_GETTEXTLEN, WPARAM(i), 0) < MAX_PATH)
                    SendDlgItemMessageA(dialog, kList, LB_GETTEXT, WPARAM(i), reinterpret_cast<LPARAM>(text));
                std::string entry = text;
                bool folder = entry.size() > 2 && entry.front() == '[';
                if (!folder) SetDlgItemTextA(dialog, kName, entry.c_str());
                if (code != LBN_DBLCLK) return TRUE;
                // Takes the brackets off again: "[maps]" has 6 characters, so 4 are taken from
                // position 1.
                picked = folder ? entry.substr(1, entry.size() - 2) : entry;
            } else if (id == IDOK) {
                char text[MAX_PATH] = "";
                GetDlgItemTextA(dialog, kName, text, sizeof text);
                picked = text;
            } else if (id == IDCANCEL) {
                EndDialog(dialog, IDCANCEL);
                return TRUE;
            } else {
                return FALSE;
            }
            if (picked.empty()) return TRUE;
            if (picked == "..") {
                // From "C:\d" the parent is "C:", which becomes "C:\" so that it names the root
                // and not the drive's current folder. From "C:\" the same step gives "C:\" again,
                // so going up stops there.
                std::string up = FolderOf(s->folder);
                if (!up.empty()) s->folder = up.size() == 2 && up[1] == ':' ? up + "\\" : up;
                Fill(dialog, *s);
                return TRUE;
            }
            std::string full = Joined(s->folder, picked);
            bool folder = false;
            // Tested before the default extension is added, since a folder name without a dot
            // would otherwise get one and not be found.
            if (Exists(full, &folder) && folder) {
                s->folder = full;
                Fill(dialog, *s);
                return TRUE;
            }
            full = WithExtension(full, s->ofn->lpstrDefExt);
            // The dialog is the owner here, so messages appear over it; a refusal leaves it open
            // for another try.
            if (!Acceptable(dialog, full, s->ofn->Flags, s->save)) return TRUE;
            s->chosen = {full};
            EndDialog(dialog, IDOK);
            return TRUE;
        }
        default: return FALSE;
    }
}

// The fields are written in the fixed order of the template format, so none can be moved or left
// out.
std::vector<uint8_t> FileDialogTemplate(const std::string& title, bool save) {
    TemplateWriter t;
    t.Magic(kDialogMagic);
    t.U32(uint32_t(WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_CENTER | DS_SETFONT));
    t.U32(WS_EX_DLGMODALFRAME);
    t.U16(0), t.U16(0), t.U16(280), t.U16(190);
    t.U16(9), t.U16(FW_NORMAL);
    t.Str(title), t.Str("宋体"), t.Str(""), t.Str("");
    // The number of controls; it has to match the calls of control below.
    t.U16(9);
    auto control = [&](int id, DWORD style, int x, int y, int cx, int cy, const char* cls, const std::string& s) {
        t.U32(uint32_t(id)), t.U32(uint32_t(style | WS_CHILD | WS_VISIBLE)), t.U32(0);
        t.U16(uint16_t(x)), t.U16(uint16_t(y)), t.U16(uint16_t(cx)), t.U16(uint16_t(cy));
        t.Str(cls), t.Str(s);
    };
    control(-1, SS_LEFT, 8, 8, 50, 10, "Static", save ? "保存在:" : "查找范围:");
    // SS_NOPREFIX shows an "&" in a folder name as it is instead of underlining the next letter.
    control(kFolderText, SS_LEFT | SS_NOPREFIX | SS_SUNKEN, 60, 7, 212, 12, "Static", "");
    // LBS_NOTIFY is what makes the list send the click messages FileDialogProc handles. LBS_SORT
    // is left out, so folders stay ahead of files as Fill adds them.
    control(kList, LBS_NOTIFY | WS_BORDER | WS_VSCROLL | WS_TABSTOP, 8, 24, 264, 110, "ListBox", "");
    control(-1, SS_LEFT, 8, 142, 50, 10, "Static", "文件名:");
    control(kName, ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, 60, 140, 150, 13, "Edit", "");
    control(-1, SS_LEFT, 8, 162, 50, 10, "Static", "文件类型:");
    control(kTypes, CBS_DROPDOWNLIST | WS_TABSTOP, 60, 160, 150, 14, "ComboBox", "");
    control(IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP, 218, 139, 54, 14, "Button", save ? "保存(&S)" : "打开(&O)");
    control(IDCANCEL, BS_PUSHBUTTON | WS_TABSTOP, 218, 159, 54, 14, "Button", "取消");
    return t.bytes;
}

// Both file dialogs come through here: the request is recorded, names come from the queue or the
// real dialog, and Store writes them to the caller's record.
BOOL Run(LPOPENFILENAMEA ofn, bool save) {
    g_lastError = 0;
    if (!ofn || ofn->lStructSize == 0) {
        g_lastError = CDERR_STRUCTSIZE;
        return FALSE;
    }
    std::string title = ofn->lpstrTitle ? ofn->lpstrTitle : (save ? "另存为" : "打开");
    // The length is bounded by nMaxFile, so a buffer without a terminator is not read past its
    // end.
    std::string initial = ofn->lpstrFile ? std::string(ofn->lpstrFile, strnlen(ofn->lpstrFile, ofn->nMaxFile)) : "";
    std::string filter;
    // Flattens the NUL-separated list for the record: the strings "Maps" and "*.map" become
    // "Maps|*.map|".
    for (LPCSTR p = ofn->lpstrFilter; p && *p; p += std::strlen(p) + 1) filter += std::string(p) + "|";
    // Recorded before an answer is known, so cancelled dialogs appear in the record too.
    g_fileDialogs.push_back(cgtest::FileDialogRecord{title, save, initial, filter});
    // The caller's initial folder comes first, then that of the proposed name, then the current
    // folder.
    std::string folder = ofn->lpstrInitialDir && *ofn->lpstrInitialDir ? ofn->lpstrInitialDir : FolderOf(initial);
    if (folder.empty()) folder = CurrentFolder();
    std::vector<std::string> chosen;
    // Queued answers win even on a real display.
    if (user::TheDisplay().Real() && g_fileAnswers.empty()) {
        FileDialogState s{ofn, save, folder, {}, {}};
        std::vector<uint8_t> tmpl = FileDialogTemplate(title, save);
        if (DialogBoxIndirectParamA(nullptr, tmpl.data(), ofn->hwndOwner, FileDialogProc, reinterpret_cast<LPARAM>(&s)) !=
            IDOK)
            return FALSE;
        chosen = s.chosen;
    } else {
        for (;;) {
            // Also reached when the last queued answer was refused; the real dialog is not opened
            // in its place.
            if (g_fileAnswers.empty()) return FALSE;  // the operator cancels
            std::vector<std::string> answer = g_fileAnswers.front().names;
            const DWORD filterIndex = g_fileAnswers.front().filterIndex;
            g_fileAnswers.pop_front();
            if (filterIndex) ofn->nFilterIndex = filterIndex;
            if (answer.empty()) return FALSE;
            if (answer.size() > 1 && !(ofn->Flags & OFN_ALLOWMULTISELECT)) answer.resize(1);
            bool ok = true;
            for (std::string& name : answer) {
                name = WithExtension(Joined(folder, name), ofn->lpstrDefExt);
                // After the first refused name the others are still completed but no longer
                // checked, so one answer shows at most one refusal. The answer is then dropped as
                // a whole.
                ok = ok && Acceptable(ofn->hwndOwner, name, ofn->Flags, save);
            }
            if (ok) {
                chosen = answer;
                break;
            }
        }
    }
    if (chosen.empty() || !Store(ofn, chosen)) return FALSE;
    if (!(ofn->Flags & OFN_NOCHANGEDIR)) {
        // the system's own dialogs left the current folder where the file was chosen; so do we
        std::string dir = FolderOf(chosen[0]);
        // "C:" alone would mean the current folder of that drive, so the backslash is added to
        // reach the root.
        if (!dir.empty()) SetCurrentDirectoryA(dir.size() == 2 && dir[1] == ':' ? (dir + "\\").c_str() : dir.c_str());
    }
    return TRUE;
}

INT_PTR CALLBACK ColorProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    // The caller's record itself, not a copy; it is changed only on a valid OK, so a cancel leaves
    // the colour as it was.
    auto* cc = reinterpret_cast<CHOOSECOLORA*>(GetWindowLongPtrA(dialog, DWLP_USER));
    if (message == WM_INITDIALOG) {
        SetWindowLongPtrA(dialog, DWLP_USER, lParam);
        cc = reinterpret_cast<CHOOSECOLORA*>(lParam);
        SetDlgItemInt(dialog, 301, GetRValue(cc->rgbResult), FALSE);
        SetDlgItemInt(dialog, 302, GetGValue(cc->rgbResult), FALSE);
        SetDlgItemInt(dialog, 303, GetBValue(cc->rgbResult), FALSE);
        return TRUE;
    }
    if (message == WM_COMMAND && LOWORD(wParam) == IDOK) {
        BOOL ok[3];
        UINT r = GetDlgItemInt(dialog, 301, &ok[0], FALSE), g = GetDlgItemInt(dialog, 302, &ok[1], FALSE),
             b = GetDlgItemInt(dialog, 303, &ok[2], FALSE);
        // GetDlgItemInt returns 0 on failure, so the ok flags are what tells an empty box from a
        // typed 0. A bad value leaves the dialog open.
        if (!ok[0] || !ok[1] || !ok[2] || r > 255 || g > 255 || b > 255) {
            MessageBoxA(dialog, "请输入 0 到 255 之间的整数。", "颜色", MB_OK | MB_ICONEXCLAMATION);
            return TRUE;
        }
        cc->rgbResult = RGB(r, g, b);
        EndDialog(dialog, IDOK);
        return TRUE;
    }
    if (message == WM_COMMAND && LOWORD(wParam) == IDCANCEL) {
        EndDialog(dialog, IDCANCEL);
        return TRUE;
    }
    (void)lParam;
    return FALSE;
}

}  // namespace

BOOL WINAPI GetOpenFileNameA(LPOPENFILENAMEA ofn) { return Run(ofn, false); }
BOOL WINAPI GetSaveFileNameA(LPOPENFILENAMEA ofn) { return Run(ofn, true); }
// Reports on the latest file dialog; ChooseColorA does not touch the value.
DWORD WINAPI CommDlgExtendedError() { return g_lastError; }

BOOL WINAPI ChooseColorA(LPCHOOSECOLORA cc) {
    if (!cc) return FALSE;
    if (!user::TheDisplay().Real() || !g_colorAnswers.empty()) {
        if (g_colorAnswers.empty()) return FALSE;
        // Copied out by value, because pop_front destroys the entry.
        auto [chosen, colour] = g_colorAnswers.front();
        g_colorAnswers.pop_front();
        // Keeps the low 24 bits that hold red, green and blue: 0xFF102030 is stored as 0x102030.
        if (chosen) cc->rgbResult = colour & 0xFFFFFF;
        return chosen;
    }
    TemplateWriter t;
    t.Magic(kDialogMagic);
    t.U32(uint32_t(WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_CENTER | DS_SETFONT));
    t.U32(WS_EX_DLGMODALFRAME);
    t.U16(0), t.U16(0), t.U16(150), t.U16(80);
    t.U16(9), t.U16(FW_NORMAL);
    t.Str("颜色"), t.Str("宋体"), t.Str(""), t.Str("");
    // Three labels, three boxes and two buttons; change it together with the calls below.
    t.U16(8);
    auto control = [&](int id, DWORD style, int x, int y, int cx, int cy, const char* cls, const char* s) {
        t.U32(uint32_t(id)), t.U32(uint32_t(style | WS_CHILD | WS_VISIBLE)), t.U32(0);
        t.U16(uint16_t(x)), t.U16(uint16_t(y)), t.U16(uint16_t(cx)), t.U16(uint16_t(cy));
        t.Str(cls), t.Str(s);
    };
    const char* labels[] = {"红:", "绿:", "蓝:"};
    for (int i = 0; i < 3; ++i) {
        control(-1, SS_LEFT, 8, 10 + i * 18, 24, 10, "Static", labels[i]);
        // The ids 301 to 303 are the ones ColorProc reads as red, green and blue. ES_NUMBER keeps
        // typing to digits but still lets 999 in, so the range is checked there.
        control(301 + i, ES_NUMBER | WS_BORDER | WS_TABSTOP, 34, 8 + i * 18, 40, 13, "Edit", "");
    }
    control(IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP, 90, 8, 50, 14, "Button", "确定");
    control(IDCANCEL, BS_PUSHBUTTON | WS_TABSTOP, 90, 28, 50, 14, "Button", "取消");
    // Anything but IDOK, including a dialog that could not be created, comes back as FALSE.
    return DialogBoxIndirectParamA(nullptr, t.bytes.data(), cc->hwndOwner, ColorProc, reinterpret_cast<LPARAM>(cc)) ==
           IDOK;
}

namespace cgtest {

// A filterIndex of 0 leaves the caller's nFilterIndex alone; other values count from 1.
void QueueFileDialogAnswer(const std::vector<std::string>& names, DWORD filterIndex) {
    g_fileAnswers.push_back(FileAnswer{names, filterIndex});
}
void QueueColorDialogAnswer(bool chosen, COLORREF colour) { g_colorAnswers.emplace_back(chosen, colour); }
// Refers to the live record: later dialogs add to it and ClearCommonDialogs empties it, so copy
// what has to outlast them.
const std::vector<FileDialogRecord>& FileDialogs() { return g_fileDialogs; }
// Answers left in a queue would be taken by the next dialog that opens, so tests that share a
// process need this between them.
void ClearCommonDialogs() {
    g_fileAnswers.clear();
    g_colorAnswers.clear();
    g_fileDialogs.clear();
}

}  // namespace cgtest
