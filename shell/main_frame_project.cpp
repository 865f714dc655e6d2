// The frame's project commands: Save, Save As, the host's file at start and the window title.
#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>

#include "model/screen_record.h"
#include "model/shell_services.h"
#include "model/title_files.h"
#include "model/title_model.h"
#include "platform/afx/file_dialog.h"
#include "platform/win/kernel.h"
#include "render/frame_canvas.h"
#include "shell/main_frame.h"
#include "shell/shell_globals.h"
#include "shell/title_wnd.h"

namespace {

// Loads and saves whole projects (.lst) or single screens (.acg), choosing the format by looking
// for the extension in the upper-cased path. m_projectFile holds the project's path; while it is
// still the unnamed one, Save turns into Save As. A successful project save sets m_changeCount to
// 0, and a failed one leaves it alone. After a load, UpdateProjectTitle(0) also drops the
// selection, undo and clipboard state of the former project.
constexpr char kUnnamedProject[] = "Noname.lst";

std::string Upper(const char* path) {
    std::string s(path);
    // The cast matters for double-byte names: toupper is undefined for the negative values a plain
    // char can give.
    for (char& c : s) c = char(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

bool Contains(const std::string& text, const char* part) { return text.find(part) != std::string::npos; }

void CopyName(char* to, size_t size, const std::string& from) {
    // Needs a size of at least 1. Longer names are cut: with a size of 8, ten characters become
    // seven and a zero. The rest of the field is zeroed.
    const size_t n = std::min(from.size(), size - 1);
    std::memcpy(to, from.data(), n);
    std::memset(to + n, 0, size - n);
}

// The wait cursor while a file is read.
struct WaitCursor {
    HCURSOR old = ::SetCursor(::LoadCursorA(nullptr, IDC_WAIT));
    // The destructor puts the old cursor back on whichever way the block is left.
    ~WaitCursor() { ::SetCursor(old); }
};

}  // namespace

void CMainFrame::UpdateProjectTitle(int keepView) {
    char title[128];
    GetPrivateProfileStringA("Zol_CG", "OEM_FrameWnd_Title", "Quib字幕 2.84", title, sizeof title, "Zol_CG.ini");
    SetWindowText(title);
    SetWindowText((std::string(title) + "   " + m_projectFile).c_str());
    // A nonzero keepView changes the caption only, as after Save As, where the same project stays
    // open.
    if (keepView != 0) return;
    g_currentScreen = 0;
    g_currentItem = 0;
    g_currentSubItem = 0;
    g_selectedUnit = -1;
    // Undo steps recorded for the former project must not be applied to the one just loaded.
    m_undoNext = m_undoRedoCount = 0;
    m_clipboardIndex = -1;
    m_undoGroupSlot = 0;
    RedrawTitleWindow();
    ShowScreen(g_currentScreen, 0);
}

bool CMainFrame::OpenScreenFile(const char* path, int screen) {
    // The range test comes before the load, and the load before the switch, so a bad number or an
    // unreadable file leaves the current screen showing.
    if (screen < 0 || screen >= kMaxScreens || !LoadScreenFile(path, screen)) return false;
    SwitchScreen(g_currentScreen, screen);
    DeselectInTitleWindow();
    RedrawTitleWindow();
    ShowScreen(screen, 0);
    return true;
}

LRESULT CMainFrame::OnOpenHostFile(WPARAM, LPARAM) {
    if (g_hostNewTitle == 1 || g_hostFilePath[0] == 0) return 0;
    g_selectedUnit = -1;
    char copy[sizeof g_hostFilePath];
    std::memcpy(copy, g_hostFilePath, sizeof copy);
    copy[sizeof copy - 1] = 0;
    const std::string upper = Upper(copy);
    if (Contains(upper, ".LST")) {
        WaitCursor wait;
        // The project name changes only after a successful load; otherwise the old project keeps
        // its name.
        if (LoadProject(copy) == 1) {
            CopyName(m_projectFile, sizeof m_projectFile, copy);
            UpdateProjectTitle(0);
        }
    } else if (Contains(upper, ".ACG")) {
        WaitCursor wait;
        // The count serves as the index behind the last screen: with screens 0 to 2 in use, the
        // file goes into 3. When the table is full, OpenScreenFile refuses the number.
        OpenScreenFile(copy, ComputeScreenCount());
    }
    return 0;
}

void CMainFrame::OnFileSave() {
    // Text still open in the box has to reach its unit first, or the file would lack it.
    CommitTextBox();
    if (std::strcmp(m_projectFile, kUnnamedProject) == 0) {
        OnFileSaveAs();
        return;
    }
    if (SaveProject(m_projectFile)) m_changeCount = 0;
}

void CMainFrame::OnFileSaveAs() {
    if (g_frameCanvas) g_frameCanvas->SetDeviceOutput(2);
    // SaveAsDispatch returns early in several places, so the output mode is set and reset out
    // here, where the reset is reached after each of them.
    SaveAsDispatch(g_hostDialog ? 4 : 0);
    if (g_frameCanvas) g_frameCanvas->SetDeviceOutput(0);
    if (g_titleWnd && g_backgroundImage)
        g_titleWnd->RenderBackground(g_frameWidth, g_frameHeight, g_backgroundImage, g_currentScreen, 1);
    RedrawTitleWindow();
}

void CMainFrame::SaveAsDispatch(int mode) {
    static const char kTypes[] =
        "Title Files  (*.lst)|*.lst|Targa Files(32 bits)(*.tga)|*.tga|Bmp Files(24 bits)(*.bmp)|*.bmp|"
        "Bmp Files(32 bits)(*.bmp)|*.bmp|Avi Files(24 bits)(*.avi)|*.avi|Avi Files(32 bits)(*.avi)|*.avi|"
        "Targa Sequence Files(32 bits)(*.tga)|*.tga|";
    std::string filter = kTypes;
    if (mode == 4) {
        filter += "All Files (*.*)|*.*||";
    } else {
        switch (g_currentScreenKind) {
        case 1:
            filter += "Noneditable Crawl Files(*.vic)|*.vic|Animation Title Files  (*.acg)|*.acg|All Files (*.*)|*.*||";
            break;
        case 2:
            filter += "Noneditable Scroll Files(*.vis)|*.vis|Animation Title Files  (*.acg)|*.acg|All Files (*.*)|*.*||";
            break;
        case 5:
            // The common list already ends in one bar; this second one closes the filter.
            filter += "|";
            break;
        default:
            filter += "Animation Title Files  (*.acg)|*.acg|All Files (*.*)|*.*||";
            break;
        }
    }
    CFileDialog dialog(FALSE, "lst", "noname", OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, filter.c_str(), this);
    if (dialog.DoModal() != IDOK) return;
    const CString chosen = dialog.GetPathName();
    const std::string path(static_cast<LPCSTR>(chosen));
    const std::string upper = Upper(path.c_str());
    // The index counts from 1, and the seven common types come first in every filter, so 7 is the
    // sequence entry throughout. The extension could not tell, as single images use .tga too.
    if (dialog.m_ofn.nFilterIndex == 7) return;  // image sequences come with the makers
    if (Contains(upper, ".LST")) {
        // a project that could not be written keeps its old name and its changes
        char previous[sizeof m_projectFile];
        std::memcpy(previous, m_projectFile, sizeof previous);
        CopyName(m_projectFile, sizeof m_projectFile, path);
        if (!SaveProject(m_projectFile)) {
            std::memcpy(m_projectFile, previous, sizeof previous);
            return;
        }
        m_changeCount = 0;
        UpdateProjectTitle(1);
        CopyName(g_hostFilePath, sizeof g_hostFilePath, upper);
        // 25 frames per 1000 units of play time, rounded to the nearest with halves going down:
        // 1020 gives 25999 / 1000 = 25, and 1021 gives 26. The 64-bit product keeps long times
        // from overflowing.
        g_hostFrameCount = int32_t((int64_t(GetScreenPlayTime(g_currentScreen)) * 25 + 499) / 1000);
    } else if (Contains(upper, ".DPT") || Contains(upper, ".AVI")) {
        return;  // written by the makers
    } else if (Contains(upper, ".ACG")) {
        // Writes one screen only, so the project's name and change count stay as they are.
        SaveScreenFile(path.c_str(), g_currentScreen);
    }
}
