/*
 * Lets the user browse drives and folders for a picture and applies the chosen texture to a fill
 * layer. Control runs downwards: the drive combo sets the folder tree, the tree's selection fills
 * the image browser, and the scroll bar moves the browser. The two toggles change g_textureFlags,
 * and OnApply combines those flags with g_textureFile and g_fillLayer from the shared style state.
 * The page never sets the file name itself, so OnApply uses whatever is there when it runs.
 */
#include "pages/texture_page.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>

#include "model/fill_layer.h"
#include "model/title_model.h"
#include "model/title_unit.h"
#include "pages/control_colour.h"
#include "pages/style_state.h"
#include "platform/win/commctrl.h"
#include "platform/win/kernel.h"
#include "platform/win/user.h"
#include "resources/texture_page_ids.h"

namespace {

// Places of the controls in the page, in pixels.
constexpr struct {
    UINT id;
    // Left, top, right and bottom, not sizes: {2, 4, 36, 20} is moved to a control 34 wide and 16
    // high. The scroll bar's rectangle covers the right 16 pixels of the browser's.
    RECT place;
} kLayout[] = {
    {IDC_TEXTURE_DRIVE_LABEL, {2, 4, 36, 20}},  {IDC_TEXTURE_DRIVES, {38, 2, 218, 22}},
    {IDC_TEXTURE_SINGLE, {2, 24, 56, 44}},      {IDC_TEXTURE_TILE, {60, 24, 114, 44}},
    {IDC_TEXTURE_TREE, {2, 48, 218, 148}},      {IDC_TEXTURE_BROWSER, {2, 152, 218, 338}},
    {IDC_TEXTURE_SCROLL, {202, 152, 218, 338}},
};

}  // namespace

IMPLEMENT_DYNCREATE(CTexturePage, CPropertyPage)

BEGIN_MESSAGE_MAP(CTexturePage, CPropertyPage)
    ON_CONTROL(CBN_SELCHANGE, IDC_TEXTURE_DRIVES, OnDriveChanged)
    ON_NOTIFY(TVN_SELCHANGED, IDC_TEXTURE_TREE, OnFolderChanged)
    ON_WM_VSCROLL()
    ON_BN_CLICKED(IDC_TEXTURE_SINGLE, OnSingleMulti)
    ON_BN_CLICKED(IDC_TEXTURE_TILE, OnTileScale)
    ON_WM_CTLCOLOR()
END_MESSAGE_MAP()

CTexturePage::CTexturePage() : CPropertyPage(IDD_TEXTURE_PAGE) { g_textureFlags = 3; }

BOOL CTexturePage::OnInitDialog() {
    CPropertyPage::OnInitDialog();
    m_driveLabel.SubclassDlgItem(IDC_TEXTURE_DRIVE_LABEL, this);
    m_drives.SubclassDlgItem(IDC_TEXTURE_DRIVES, this);
    m_single.SubclassDlgItem(IDC_TEXTURE_SINGLE, this);
    m_tile.SubclassDlgItem(IDC_TEXTURE_TILE, this);
    m_tree.SubclassDlgItem(IDC_TEXTURE_TREE, this);
    m_browser.SubclassDlgItem(IDC_TEXTURE_BROWSER, this);
    m_scroll.SubclassDlgItem(IDC_TEXTURE_SCROLL, this);
    for (const auto& c : kLayout)
        if (CWnd* w = GetDlgItem(c.id))
            w->MoveWindow(c.place.left, c.place.top, c.place.right - c.place.left, c.place.bottom - c.place.top, FALSE);
    m_driveLabel.SetText("磁盘");

    // 1: grid and options
    m_browser.SetGrid(3, 3);
    m_single.SetBitmaps(IDB_TEXTURE_OPTION_PRESSED, IDB_TEXTURE_OPTION_NORMAL, IDB_TEXTURE_OPTION_HOVER,
                        CBmpButton::kToggleDown);
    m_tile.SetBitmaps(IDB_TEXTURE_OPTION_PRESSED, IDB_TEXTURE_OPTION_NORMAL, IDB_TEXTURE_OPTION_HOVER,
                      CBmpButton::kToggleDown);
    // These must agree with the 3 the constructor puts into g_textureFlags, because each toggle
    // changes its field and its bit separately.
    m_singleMulti = 1;
    m_tileScale = 0;
    m_single.SetText("单元");
    m_tile.SetText("平铺");

    // 2: drives
    ListDrives();

    // 3: the first folder
    char folder[300];
    std::snprintf(folder, sizeof folder, "%s\\images\\effect", g_programDir);
    m_tree.ShowFolder(folder, true);
    // Called directly, so the first listing does not depend on a selection notice from the tree.
    ShowSelectedFolder();

    // 4: the combo item of its drive
    if (folder[0] && folder[1] == ':') {
        // Upper case to match the letters ListDrives puts into the combo, since the search below
        // is case-sensitive.
        const char root[3] = {char(std::toupper(static_cast<unsigned char>(folder[0]))), ':', 0};
        for (int i = 0; i < m_drives.GetCount(); ++i) {
            CString text;
            m_drives.GetLBText(i, text);
            // Starting at the second character skips nothing useful: a fixed drive without a label
            // reads " C:", with the root at index 1.
            if (text.GetLength() > 1 && std::strstr(LPCSTR(text) + 1, root)) {
                m_drives.SetCurSel(i);
                break;
            }
        }
    }
    return TRUE;
}

// Every text that is not empty ends with the two-character root, and OnDriveChanged depends on
// this to recover the drive. Label and root fit the buffer, so the end is not cut off.
CString CTexturePage::DriveText(const char* root) {
    char text[64] = "";
    switch (GetDriveTypeA(root)) {
        case DRIVE_REMOVABLE: std::snprintf(text, sizeof text, "软盘  %s", root); break;
        case DRIVE_FIXED: {
            char withSlash[8], label[20] = "";
            // The volume query needs a root with a trailing backslash, "C:\" for "C:".
            std::snprintf(withSlash, sizeof withSlash, "%s\\", root);
            // A failed query, as for an unformatted volume, still lists the drive, only without a
            // label.
            if (!GetVolumeInformationA(withSlash, label, sizeof label, nullptr, nullptr, nullptr, nullptr, 0))
                label[0] = 0;
            std::snprintf(text, sizeof text, "%s %s", label, root);
            break;
        }
        case DRIVE_REMOTE: std::snprintf(text, sizeof text, "网络  %s", root); break;
        case DRIVE_CDROM: std::snprintf(text, sizeof text, "CD_ROM %s", root); break;
        default: break;
    }
    return CString(text);
}

void CTexturePage::ListDrives() {
    m_drives.ResetContent();
    for (char letter = 'A'; letter <= 'Z'; ++letter) {
        const char root[3] = {letter, ':', 0};
        const CString text = DriveText(root);
        if (!text.IsEmpty()) m_drives.AddString(text);
    }
}

void CTexturePage::ShowSelectedFolder() {
    // With no folder selected the browser keeps what it shows.
    if (const char* path = m_tree.GetSelectedPath()) m_browser.ListFolder(path, &m_scroll);
}

void CTexturePage::OnDriveChanged() {
    const int chosen = m_drives.GetCurSel();
    if (chosen < 0) return;
    CString text;
    m_drives.GetLBText(chosen, text);
    if (text.GetLength() < 2) return;
    // The last two characters are the root, so "CD_ROM E:" gives "E:". Only the tree is changed
    // here; the pictures follow through OnFolderChanged when its selection changes.
    const CString root = text.Right(2);
    m_tree.ShowFolder(root, false);
}

void CTexturePage::OnFolderChanged(NMHDR*, LRESULT* result) {
    ShowSelectedFolder();
    if (result) *result = 0;
}

void CTexturePage::OnVScroll(UINT code, UINT pos, CScrollBar* bar) {
    // A null bar is handled as the page's own; any other bar is ignored.
    if (bar && bar->m_hWnd != m_scroll.m_hWnd) return;
    int low = 0, high = 0;
    m_scroll.GetScrollRange(&low, &high);
    int at = m_scroll.GetScrollPos();
    switch (code) {
        case SB_LINEUP:
        case SB_PAGEUP: at -= kScrollStep; break;
        case SB_LINEDOWN:
        case SB_PAGEDOWN: at += kScrollStep; break;
        case SB_THUMBTRACK: at = int(pos); break;
        case SB_TOP: at = low; break;
        case SB_BOTTOM: at = high; break;
        default: return;
    }
    // From 3 a line up gives -2 and becomes low; with high at 100, a line down from 98 gives 103
    // and becomes 100. The browser and the bar then receive the same value.
    if (at < 0) at = low;
    at = std::min(at, high);
    m_browser.SetScrollOffset(at);
    m_scroll.SetScrollPos(at);
}

void CTexturePage::OnSingleMulti() {
    m_singleMulti = !m_singleMulti;
    // Bit 0 follows the field: the first click takes the flags from 3 to 2 and leaves bit 1 alone.
    if (m_singleMulti) g_textureFlags |= 1;
    else g_textureFlags &= uint8_t(~1u);
    m_single.SetText(m_singleMulti ? "单元" : "多元");
}

void CTexturePage::OnTileScale() {
    m_tileScale = !m_tileScale;
    // The sense is reversed against the other toggle: m_tileScale 1 clears bit 1, so the first
    // click takes the flags from 3 to 1.
    if (m_tileScale) g_textureFlags &= uint8_t(~2u);
    else g_textureFlags |= 2;
    m_tile.SetText(m_tileScale ? "缩放" : "平铺");
}

BOOL CTexturePage::OnApply() {
    // TRUE is returned even when there is no unit or layer to write, so a missing target does not
    // count as a refused apply.
    if (!g_templateUnit || g_fillLayer < 0 || g_fillLayer > 3) return TRUE;
    FillLayer& layer = g_templateUnit->m_fill[g_fillLayer];
    layer.fillKind = 3;
    layer.option = int16_t(int8_t(g_textureFlags));
    const size_t length = strnlen(g_textureFile, sizeof g_textureFile);
    // Kind and option are already written at this point, so a name that is too long changes those
    // two and keeps the old picture.
    if (length <= CImageBrowser::kMaxLayerPath) {
        // Cleared in full first, so that a short name leaves no tail of a longer earlier one
        // behind it.
        std::memset(layer.pictureFile, 0, sizeof layer.pictureFile);
        std::memcpy(layer.pictureFile, g_textureFile, length);
    }
    return TRUE;
}

HBRUSH CTexturePage::OnCtlColor(CDC* dc, CWnd* wnd, UINT kind) {
    return PageCtlColor(dc, kind, CPropertyPage::OnCtlColor(dc, wnd, kind));
}
