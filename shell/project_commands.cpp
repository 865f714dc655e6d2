// The frame's project commands: New, Open, Save, Save As with its dispatch by file kind, the
// host's file at start and the window title.
//
// A file that cannot be read, and a save that cannot be written, is said in one message box
// naming the file; the project, its name, its change counter and the view then stay as they
// were. Kinds of file whose readers and writers the editor does not have say so the same way
// and change nothing.
#include "shell/project_commands.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "model/screen_record.h"
#include "model/shell_services.h"
#include "model/title_files.h"
#include "model/title_model.h"
#include "model/title_unit.h"
#include "platform/afx/file_dialog.h"
#include "platform/afx/win_app.h"
#include "platform/win/kernel.h"
#include "platform/win/paths.h"
#include "playout/avi_play_page.h"
#include "render/frame_canvas.h"
#include "shell/inplace_edit.h"
#include "shell/main_frame.h"
#include "shell/shell_globals.h"
#include "shell/title_wnd.h"

namespace projectnames {

std::string UpperCopy(const std::string& path) {
    std::string s(path);
    for (size_t i = 0; i < s.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        if (IsGbkLead(c))
            ++i;  // the pair stays whole
        else if (c >= 'a' && c <= 'z')
            s[i] = char(c - 'a' + 'A');
    }
    return s;
}

bool Holds(const std::string& upper, const char* text) { return upper.find(text) != std::string::npos; }

std::string NameRefusal(const std::string& path, size_t limit) {
    if (path.empty()) return "没有文件名";
    if (path.size() > limit) return "文件名太长";
    if (path.find_first_of("?*\"<>|") != std::string::npos || Utf8ToGbk(GbkToUtf8(path)) != path)
        return "文件名含有无法识别的字符";
    return std::string();
}

DpsNames DpsSequenceNames(const std::string& path) {
    const std::string upper = UpperCopy(path);
    // the last separator that is a character of its own, and the first '.' after it
    size_t lastSlash = std::string::npos;
    for (size_t i = 0; i < path.size(); ++i) {
        if (IsGbkLead(static_cast<unsigned char>(path[i])))
            ++i;
        else if (path[i] == '\\')
            lastSlash = i;
    }
    const size_t leafStart = lastSlash == std::string::npos ? 0 : lastSlash;
    const size_t dot = path.find('.', leafStart);
    DpsNames names;
    names.sequenceBase = path.substr(0, dot) + ".DPS" + (lastSlash == std::string::npos ? "\\" + path
                                                                                        : path.substr(lastSlash));
    names.video = path;
    // the upper-cased copy has the same bytes at the same places
    const size_t folder = upper.find("P:\\TGA\\");
    if (folder != std::string::npos) names.video.replace(folder, 7, "P:\\DPS\\");
    const size_t extension = UpperCopy(names.video).find(".TGA");
    if (extension != std::string::npos) names.video.replace(extension, 4, ".DPS");
    return names;
}

}  // namespace projectnames

using namespace projectnames;

namespace {

constexpr char kUnnamedProject[] = "Noname.lst";
// A project's name is kept whole in the frame (256 bytes) and handed to the host (260 bytes).
constexpr size_t kProjectNameLimit = 255;
constexpr char kUnnamedImage[] = "Noname.tga";
constexpr int kAviPlayPage = 4;  // of the bottom strip's play pages
constexpr char kNotYetOpened[] = "暂不能打开此类文件：\n";
constexpr char kNotYetWritten[] = "暂不能写出此类文件：\n";
constexpr int kAddMedia = 1;  // the host's selector that adds a clip to its media
constexpr char kProjectNotSaved[] = "工程存盘失败，文件未能写出：\n";

// The wait cursor while a file is read.
struct WaitCursor {
    HCURSOR old = ::SetCursor(::LoadCursorA(nullptr, IDC_WAIT));
    ~WaitCursor() { ::SetCursor(old); }
};

// One message box to the operator, with the application's title as its caption.
void Tell(HWND owner, const std::string& text) {
    const CWinApp* app = AfxGetApp();
    ::MessageBoxA(owner, text.c_str(), app && app->m_pszAppName ? app->m_pszAppName : nullptr,
                  MB_OK | MB_ICONEXCLAMATION);
}

// Only a project's name is kept; any other name may be as long as the system takes it.
size_t NameLimit(const std::string& upper) {
    return Holds(upper, ".LST") ? kProjectNameLimit : std::string::npos;
}

// Why a title file was not read, for a message naming it.
std::string WhyNotRead(int status, bool project, const std::string& path) {
    switch (status) {
    case SFS_CANNOT_OPEN:
        return "无法打开文件：\n" + path;
    case SFS_NOT_TITLE:
        return (project ? "不是字幕工程文件：\n" : "不是动画字幕文件：\n") + path;
    default:
        return "文件已损坏或不完整，未能读入：\n" + path;
    }
}

void CopyName(char* to, size_t size, const std::string& from) {
    std::memset(to, 0, size);
    CopyWholeChars(from, to, size);
}

// The chosen file's full name; empty when the dialog was cancelled.
std::string Choose(CFileDialog& dialog) {
    if (dialog.DoModal() != IDOK) return std::string();
    return std::string(static_cast<LPCSTR>(dialog.GetPathName()));
}

}  // namespace

void CMainFrame::UpdateProjectTitle(int keepView) {
    char title[128];
    GetPrivateProfileStringA("Zol_CG", "OEM_FrameWnd_Title", "Quib字幕 2.84", title, sizeof title, "Zol_CG.ini");
    SetWindowText(title);
    SetWindowText((std::string(title) + "   " + m_projectFile).c_str());
    if (keepView != 0) return;
    g_currentScreen = 0;
    g_currentItem = 0;
    g_currentSubItem = 0;
    g_selectedUnit = -1;
    g_currentUnit = g_templateUnit;  // the selected unit may be gone with its project
    m_undoNext = m_undoRedoCount = 0;
    m_clipboardIndex = -1;
    m_undoGroupSlot = 0;
    UpdateUndoButtons();
    RebuildTimeline();
    RefillUnitTree();
    m_screenStrip.Rebuild(0, 0);
    RedrawTitleWindow();
    ShowScreen(g_currentScreen, 0);
}

int CMainFrame::OpenScreenFileStatus(const char* path, int screen) {
    if (screen < 0 || screen >= kMaxScreens) return SFS_DAMAGED;
    const int status = LoadScreenFileStatus(path, screen);
    if (status != SFS_READ) return status;
    SwitchScreen(g_currentScreen, screen);
    RebuildTimeline();
    RefillUnitTree();
    DeselectInTitleWindow();
    RedrawTitleWindow();
    m_screenStrip.Rebuild(0, 0);
    ShowScreen(screen, 0);
    return SFS_READ;
}

bool CMainFrame::OpenScreenFile(const char* path, int screen) { return OpenScreenFileStatus(path, screen) == SFS_READ; }

bool CMainFrame::OpenProject(const std::string& path) {
    int status;
    {
        WaitCursor wait;
        status = LoadProjectStatus(path.c_str());
    }
    if (status != SFS_READ) {
        Tell(m_hWnd, WhyNotRead(status, true, path));
        return false;
    }
    CopyName(m_projectFile, sizeof m_projectFile, path);
    m_changeCount = 0;
    UpdateProjectTitle(0);
    return true;
}

bool CMainFrame::AppendScreenFile(const std::string& path) {
    const int screen = ComputeScreenCount();
    if (screen >= kMaxScreens) {
        Tell(m_hWnd, "工程的 300 屏都已用，不能再加入：\n" + path);
        return false;
    }
    int status;
    {
        WaitCursor wait;
        status = OpenScreenFileStatus(path.c_str(), screen);
    }
    if (status != SFS_READ) {
        Tell(m_hWnd, WhyNotRead(status, false, path));
        return false;
    }
    return true;
}

LRESULT CMainFrame::OnOpenHostFile(WPARAM, LPARAM) {
    if (g_hostNewTitle == 1 || g_hostFilePath[0] == 0) return 0;
    g_selectedUnit = -1;
    const std::string path(g_hostFilePath, strnlen(g_hostFilePath, sizeof g_hostFilePath));
    const std::string upper = UpperCopy(path);
    if (!Holds(upper, ".LST") && !Holds(upper, ".ACG")) return 0;
    const std::string refusal = NameRefusal(path, NameLimit(upper));
    if (!refusal.empty()) {
        Tell(m_hWnd, refusal + "：\n" + path);
        return 0;
    }
    if (Holds(upper, ".LST"))
        OpenProject(path);
    else
        AppendScreenFile(path);
    return 0;
}

bool CMainFrame::MayReplaceProject(const char* caption) {
    if (m_changeCount < 1) return true;
    const int answer = MessageBox("工程是否存盘？", caption, MB_YESNOCANCEL | MB_ICONQUESTION);
    if (answer == IDCANCEL) return false;
    if (answer == IDYES) {
        OnFileSave();
        // a save that was cancelled or failed keeps the project it would have lost
        if (m_changeCount >= 1) return false;
    }
    return true;
}

void CMainFrame::OnFileNew() {
    if (!MayReplaceProject("新建工程")) return;
    if (g_inplaceEdit && ::IsWindow(g_inplaceEdit->m_hWnd)) g_inplaceEdit->SendMessage(WM_CHAR, 27, 0);
    DeselectInTitleWindow();
    for (int i = 0; i < g_unitCount && i < kMaxUnits; ++i) {
        delete g_unitTable[i];
        g_unitTable[i] = nullptr;
    }
    for (ScreenRecord& screen : g_screenTable) InitScreenRecord(&screen, 0);
    CopyName(m_projectFile, sizeof m_projectFile, kUnnamedProject);
    CopyName(m_lastImageFile, sizeof m_lastImageFile, kUnnamedImage);
    g_screenCount = 0;
    g_unitCount = 0;
    m_changeCount = 0;
    UpdateProjectTitle(0);
}

void CMainFrame::OnFileOpen() {
    // the units the box edits may go with the project
    CommitTextBox();
    CFileDialog dialog(TRUE, "lst", nullptr, OFN_FILEMUSTEXIST,
                       "Title Files  (*.lst)|*.lst|Animation Title Files  (*.acg)|*.acg|"
                       "Image Files(*.bmp;*.tga;*.jpg; *.wmf)|*.bmp; *.tga; *.jpg; *.wmf|AVI Files (*.avi)|*.avi|"
                       "All Files (*.*)|*.*||",
                       this);
    const std::string path = Choose(dialog);
    if (path.empty()) return;
    const std::string upper = UpperCopy(path);
    if (Holds(upper, ".WMFTEST")) return;
    const std::string refusal = NameRefusal(path, NameLimit(upper));
    if (!refusal.empty()) {
        Tell(m_hWnd, refusal + "：\n" + path);
        return;
    }
    if (Holds(upper, ".AVI")) {
        OpenClip(path);
    } else if (Holds(upper, ".DXF")) {
        if (g_titleWnd) g_titleWnd->ImportDxf(path.c_str());
    } else if (Holds(upper, ".LST")) {
        if (MayReplaceProject("打开工程")) OpenProject(path);
    } else if (Holds(upper, ".ACG")) {
        if (AppendScreenFile(path)) ++m_changeCount;  // the project gained a screen
    } else {
        Tell(m_hWnd, kNotYetOpened + path);  // a picture unit from the file
    }
}

void CMainFrame::OpenClip(const std::string& path) {
    auto* page = dynamic_cast<VTaviplaypage*>(m_pageHost.Page(kAviPlayPage));
    if (page && page->OpenFile(g_titleWnd, path.c_str())) {
        m_pageHost.OnShowPage(kAviPlayPage, 0);
        return;
    }
    const CWinApp* app = AfxGetApp();
    ::MessageBoxA(m_hWnd, "open error  ", app ? app->m_pszAppName : nullptr, MB_OK);
}

void CMainFrame::OnFileSave() {
    CommitTextBox();
    if (std::strcmp(m_projectFile, kUnnamedProject) == 0) {
        OnFileSaveAs();
        return;
    }
    if (!SaveProject(m_projectFile)) {
        Tell(m_hWnd, kProjectNotSaved + std::string(m_projectFile));
        return;
    }
    m_changeCount = 0;
}

void CMainFrame::OnFileSaveAs() {
    CommitTextBox();  // the text typed so far is part of what is saved
    if (g_frameCanvas) g_frameCanvas->SetDeviceOutput(2);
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
    constexpr DWORD kSequenceType = 7;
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
            filter += "|";
            break;
        default:
            filter += "Animation Title Files  (*.acg)|*.acg|All Files (*.*)|*.*||";
            break;
        }
    }
    CFileDialog dialog(FALSE, "lst", "noname", OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, filter.c_str(), this);
    const std::string path = Choose(dialog);
    if (path.empty()) return;
    const std::string upper = UpperCopy(path);
    // the project's name and the host's copy of it are kept whole, never cut
    const std::string refusal = NameRefusal(path, NameLimit(upper));
    if (!refusal.empty()) {
        Tell(m_hWnd, refusal + "：\n" + path);
        return;
    }
    const DWORD type = dialog.m_ofn.nFilterIndex;
    if (type == kSequenceType) {
        if (Holds(upper, "P:\\"))
            Tell(m_hWnd, kNotYetWritten + path);  // the host's DPS video of the sequence
        else
            MakeTgaSequence(path.c_str());
        return;
    }
    if (Holds(upper, ".LST")) {
        if (!SaveProject(path.c_str())) {
            Tell(m_hWnd, kProjectNotSaved + path);
            return;
        }
        CopyName(m_projectFile, sizeof m_projectFile, path);
        m_changeCount = 0;
        UpdateProjectTitle(1);
        CopyName(g_hostFilePath, sizeof g_hostFilePath, path);
        g_hostFrameCount = int32_t((int64_t(GetScreenPlayTime(g_currentScreen)) * 25 + 499) / 1000);
    } else if (Holds(upper, ".DPT")) {
        CopyName(m_lastImageFile, sizeof m_lastImageFile, path);
        ExportDpt(path.c_str());
    } else if (Holds(upper, ".AVI")) {
        MakeAvi(path.c_str(), type == 5);
    } else if (Holds(upper, ".ACG")) {
        if (!SaveScreenFile(path.c_str(), g_currentScreen)) Tell(m_hWnd, "动画字幕文件未能写出：\n" + path);
    } else if (Holds(upper, ".RVD") || Holds(upper, ".DPS")) {
        CopyName(m_lastImageFile, sizeof m_lastImageFile, path);
        if (MakeDpsVideo(path.c_str()) && g_hostDialog && g_hostCallback)
            g_hostCallback(kAddMedia, intptr_t(path.c_str()), 0, 0, g_hostContext);
    } else if (Holds(upper, ".TGA") || Holds(upper, ".BMP")) {
        CopyName(m_lastImageFile, sizeof m_lastImageFile, path);
        SaveRegionImage(path.c_str(), 0, 0, g_frameWidth, g_frameHeight, type == 3);
    }
    // nothing writes the crawl and roll files (.vic, .vis) or any other kind
}
