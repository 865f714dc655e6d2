/*
 * Runs three jobs on an animation page: converting numbered TGA files into an .fls, playing an
 * .fls into the title DC, and handing its path to the main frame. Make and Preview let messages
 * through while they work, so other handlers of the page, and even its destruction, can happen in
 * the middle. For that reason m_running keeps a second job out, BusyScope marks the editor busy,
 * and a shared flag tells the handler whether the page still exists when it regains control.
 */
#include "pages/def_ani.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "effects/ani_source.h"
#include "model/shell_services.h"
#include "pages/control_colour.h"
#include "pages/style_state.h"
#include "platform/afx/dc.h"
#include "platform/afx/gdi_object.h"
#include "platform/win/kernel.h"
#include "platform/win/user.h"
#include "playout/play_engine.h"
#include "playout/play_state.h"
#include "render/image_util.h"
#include "resources/def_ani_ids.h"
#include "widgets/vt_file_dlg.h"

namespace {

constexpr char kCaption[] = "动画文件";

// The frame counts as busy while a job of the page pumps messages.
class BusyScope {
public:
    // The mode returned by SetEditorBusy is put back on leaving the scope, so each early return is
    // covered. The object uses nothing of the page and still works after the page is gone.
    explicit BusyScope(int mode) : m_before(SetEditorBusy(mode)) {}
    ~BusyScope() { SetEditorBusy(m_before); }
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;

private:
    int m_before;
};

// A first name must carry the sequence number in the four characters before its first '.'.
bool HasFourDigitNumber(const char* path) {
    // Moves past the last separator, so that a dot in a folder name is not taken for the one that
    // ends the number.
    const char* base = path;
    for (const char* p = path; *p; ++p)
        if (*p == '\\' || *p == '/') base = p + 1;
    const char* dot = std::strchr(base, '.');
    // The first dot counts. In "run0001.tga" it is at 7, and characters 3 to 6, "0001", are
    // checked; "run.0001.tga" leaves only "run" before it and fails for being too short.
    const size_t length = dot ? size_t(dot - base) : std::strlen(base);
    if (length < 4) return false;
    for (size_t i = length - 4; i < length; ++i)
        if (base[i] < '0' || base[i] > '9') return false;
    return true;
}

}  // namespace

void PaintPageBackground(CWnd* page, UINT bitmapId) {
    // Created before the early returns because it validates the update region; without it a
    // missing bitmap would make WM_PAINT come again and again.
    CPaintDC dc(page);
    CBitmap picture;
    if (!picture.LoadBitmap(bitmapId)) return;
    BITMAP size{};
    picture.GetBitmap(&size);
    CDC memory;
    if (!memory.CreateCompatibleDC(&dc)) return;
    HGDIOBJ old = memory.SelectObject(picture.m_hObject);
    CRect client;
    page->GetClientRect(&client);
    dc.BitBlt(0, 0, client.Width(), client.Height(), &memory, 0, 0, SRCCOPY);
    memory.SelectObject(old);
}

IMPLEMENT_DYNCREATE(CDefAni, CPropertyPage)

BEGIN_MESSAGE_MAP(CDefAni, CPropertyPage)
    ON_BN_CLICKED(IDC_ANI_TGA_BROWSE, OnBrowseTga)
    ON_BN_CLICKED(IDC_ANI_FLS_BROWSE, OnBrowseFls)
    ON_BN_CLICKED(IDC_ANI_PREVIEW, OnPreview)
    ON_BN_CLICKED(IDC_ANI_MAKE, OnMake)
    ON_BN_CLICKED(IDC_ANI_USE, OnUse)
    ON_WM_PAINT()
    ON_WM_CTLCOLOR()
END_MESSAGE_MAP()

CDefAni::CDefAni() : CPropertyPage(IDD_DEF_ANI) {}

// The flag is cleared for a handler that is still on the stack: it holds its own shared_ptr, so
// the flag outlives the page and can be read there.
CDefAni::~CDefAni() {
    *m_alive = false;
    if (m_hWnd) DestroyWindow();
}

void CDefAni::DoDataExchange(CDataExchange* dx) {
    CPropertyPage::DoDataExchange(dx);
    DDX_Control(dx, IDC_ANI_PREVIEW, m_preview);
    DDX_Control(dx, IDC_ANI_MAKE, m_make);
    DDX_Control(dx, IDC_ANI_USE, m_use);
    DDX_Text(dx, IDC_ANI_TGA_FILE, m_tgaPath);
    DDV_MaxChars(dx, m_tgaPath, kPathChars);
    DDX_Text(dx, IDC_ANI_FLS_FILE, m_flsPath);
    DDV_MaxChars(dx, m_flsPath, kPathChars);
}

BOOL CDefAni::OnInitDialog() {
    CPropertyPage::OnInitDialog();
    m_preview.SetBitmaps(IDB_ANI_PREVIEW_PRESSED, IDB_ANI_PREVIEW_NORMAL, IDB_ANI_PREVIEW_HOVER, CBmpButton::kToggleUp);
    m_make.SetBitmaps(IDB_ANI_MAKE_PRESSED, IDB_ANI_MAKE_NORMAL, IDB_ANI_MAKE_HOVER, CBmpButton::kToggleUp);
    m_use.SetBitmaps(IDB_ANI_USE_PRESSED, IDB_ANI_USE_NORMAL, IDB_ANI_USE_HOVER, CBmpButton::kToggleUp);
    return TRUE;
}

// The fallback size 240 x 180 lands at (240, 198). A picture larger than the frame gets a negative
// origin, so a width of 800 starts at x = -40.
POINT CDefAni::PreviewOrigin(int width, int height) { return POINT{(720 - width) / 2, (576 - height) / 2}; }

void CDefAni::CheckOnly(UINT id) {
    for (CBmpButton* b : {&m_preview, &m_make, &m_use})
        if (b->m_hWnd && UINT(b->GetDlgCtrlID()) != id) b->SetCheck(false);
}

void CDefAni::Report(const char* text) { ::MessageBoxA(m_hWnd, text, kCaption, MB_OK | MB_ICONWARNING); }

void CDefAni::OnBrowseTga() {
    VtFileDlg dialog(TRUE, "tga", nullptr, OFN_FILEMUSTEXIST, "TGA 序列文件(*.tga)|*.tga||", this);
    if (dialog.DoModal() != IDOK) return;
    m_tgaPath = dialog.GetPathName();
    // only the picked field is shown again: a name typed into the other one stays
    SetDlgItemText(IDC_ANI_TGA_FILE, m_tgaPath);
}

void CDefAni::OnBrowseFls() {
    VtFileDlg dialog(FALSE, "fls", nullptr, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, "动画文件(*.fls)|*.fls||", this);
    if (dialog.DoModal() != IDOK) return;
    m_flsPath = dialog.GetPathName();
    SetDlgItemText(IDC_ANI_FLS_FILE, m_flsPath);
}

void CDefAni::OnMake() {
    CheckOnly(IDC_ANI_MAKE);
    if (m_running || !UpdateData(TRUE)) return;
    char text[700];
    if (m_flsPath.IsEmpty()) {
        Report("请先指定要写入的动画文件 (.fls)。");
        return;
    }
    if (m_tgaPath.IsEmpty()) {
        Report("请先选择 TGA 序列的第一个文件。");
        return;
    }
    if (!HasFourDigitNumber(m_tgaPath)) {
        std::snprintf(text, sizeof text, "%s 的文件名在 '.' 前没有四位数字的序号, 不能作为 TGA 序列。",
                      static_cast<LPCSTR>(m_tgaPath));
        Report(text);
        return;
    }
    // A copy on the stack, since the page and its m_alive member may be destroyed during the
    // conversion. After it only locals may be touched until the flag has been checked.
    const std::shared_ptr<bool> alive = m_alive;
    m_running = true;
    // the conversion's progress window pumps messages while it runs
    BusyScope busy(2);
    auto* source = new CAniSource(m_flsPath);
    // The text is copied out of the source, which is deleted before the message is shown.
    std::string failure = source->m_failure;
    if (failure.empty()) {
        source->ConvertTgaSequence(m_tgaPath, 0, 0);
        failure = source->m_failure;
    }
    delete source;
    // m_running and Report belong to the page, so this test has to come before both.
    if (!*alive) return;
    m_running = false;
    if (!failure.empty()) Report(failure.c_str());
}

void CDefAni::OnPreview() {
    CheckOnly(IDC_ANI_PREVIEW);
    if (m_running) return;
    // These values are the defaults handed to GetFlsInfo by reference, and the origin is computed
    // from whatever they hold afterwards.
    int width = kFallbackWidth, height = kFallbackHeight;
    CImageUtil::GetFlsInfo(m_flsPath, width, height);
    const POINT at = PreviewOrigin(width, height);
    m_lastOrigin = at;
    // Cleared before the first return below, so a file without frames reports 0 frames and not the
    // result of the preview before it.
    m_lastFrames = 0;
    m_lastStopped = false;
    std::unique_ptr<CAniSource> source(new CAniSource(m_flsPath, at.x, at.y, at.x + width, at.y + height));
    const int count = source->GetFrameCount();
    if (count <= 0) return;
    const std::shared_ptr<bool> alive = m_alive;
    m_running = true;
    BusyScope busy(1);
    CPlayEngine engine;
    engine.TakeEscape();
    // A finished preview leaves this at 1, which would stop the new one at its first frame.
    g_previewStop = 0;
    const DWORD start = GetTickCount();
    bool stopped = false;
    int shown = 0;
    for (int i = 0; i < count && !stopped; ++i) {
        int x = 0, y = 0, w = 0, h = 0;
        const uint32_t* pixels = source->GetFlsFrame(i, &x, &y, &w, &h);
        // a record that does not fit its file ends the preview: no later frame can be shown
        if (!pixels && source->GetFrameCount() < 0) break;
        // A frame without pixels, or with no title DC, is not drawn but still takes its time slot
        // and is counted.
        if (pixels && g_titleDC) engine.DrawImageToDC(CDC::FromHandle(g_titleDC), x, y, w, h, pixels);
        ++shown;
        // each frame stands for its 40 ms of the program clock; ESC ends the preview at once
        const DWORD due = start + DWORD(i + 1) * kFrameMs;
        // The due time is measured from the start and not from the frame before, so one slow frame
        // does not delay the rest: frame index 2 ends 120 ms after the start. Messages are pumped
        // at least once per frame, even when it is already late.
        for (;;) {
            engine.PumpMessages();
            // Pumping may have destroyed the page, so nothing of it is touched here; the source
            // and the busy mode are locals and clean up by themselves.
            if (!*alive) return;
            if (engine.TakeEscape() || g_previewStop) {
                stopped = true;
                break;
            }
            // The signed difference stays right when the tick count wraps: at tick 0xFFFFFFF0 with
            // due 0x10 it is -32, so the loop goes on waiting.
            if (int32_t(GetTickCount() - due) >= 0) break;
            cgclock::WaitField();
        }
    }
    g_previewStop = 1;
    m_running = false;
    m_lastFrames = shown;
    m_lastStopped = stopped;
}

void CDefAni::OnUse() {
    CheckOnly(IDC_ANI_USE);
    if (m_running) return;
    CString path = m_flsPath;
    path.MakeLower();
    // A path exactly as long as the buffer is refused too, because one byte must remain for the
    // closing zero.
    if (size_t(path.GetLength()) >= sizeof g_textureFile) {
        Report("动画文件的路径太长, 不能使用。");
        return;
    }
    g_textureFlags = 1;
    // The copy below brings no closing zero; it comes from this clearing.
    std::memset(g_textureFile, 0, sizeof g_textureFile);
    std::memcpy(g_textureFile, static_cast<LPCSTR>(path), size_t(path.GetLength()));
    // The message names only the kind of drag, so the path and the flags must already be in the
    // globals.
    if (g_mainFrameWnd) ::SendMessageA(g_mainFrameWnd, WM_BEGIN_LIBRARY_DRAG, DRAG_ANIMATION_FILE, 0);
}

void CDefAni::OnPaint() { PaintPageBackground(this, IDB_DEF_ANI_BACK); }

HBRUSH CDefAni::OnCtlColor(CDC* dc, CWnd* wnd, UINT kind) {
    return PageCtlColor(dc, kind, CPropertyPage::OnCtlColor(dc, wnd, kind));
}
