// The frame's bars, the drawing tools of the unit-tool bar, and the handlers of the font bar
// and the parameter bar.
#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "model/font_template.h"
#include "model/shell_services.h"
#include "model/title_model.h"
#include "model/title_unit.h"
#include "model/unit_record.h"
#include "pages/glyph_sample_library.h"
#include "pages/proj_mode_library.h"
#include "platform/afx/control_bar.h"
#include "playout/card_wrap.h"
#include "resources/bars_ids.h"
#include "resources/main_frame_ids.h"
#include "shell/font_bar.h"
#include "shell/main_frame.h"
#include "shell/main_tool_bar.h"
#include "shell/param_bar.h"
#include "shell/shell_globals.h"
#include "shell/shell_messages.h"
#include "shell/title_wnd.h"
#include "shell/tool_option_bar.h"

namespace {

// The unit-tool bar's commands by button, and the tool each one chooses.
const UINT kUnitTools[12] = {ID_TOOL_SELECT,  ID_TOOL_TEXT,   ID_TOOL_RECTANGLE,    ID_TOOL_ELLIPSE,
                             ID_TOOL_LINE,    ID_TOOL_CHORD,  ID_TOOL_POLYGON,      ID_TOOL_STAR,
                             ID_TOOL_MOTION_TRACK, ID_TOOL_PROJECT_CHOICE, ID_TOOL_CARD_SET,
                             ID_TOOL_NLE_PLUGINS};
const int kToolOfButton[12] = {0, 1, 4, 5, 3, 2, 6, 7, 8, 11, 10, 9};
constexpr int kButtonsPerRow = 3;
// Where a host's frame has the parameter bar: (706, 42)-(916, 74) on the screen for the frame
// at the screen's origin, whose client area starts 42 pixels down.
const RECT kHostedParamBar = {706, 0, 916, 32};

bool UsesParamBar(int tool) { return tool >= 6 && tool <= 8; }

template <typename Bar, typename... Args>
Bar* MakeBar(Args... args) {
    Bar* bar = new Bar;
    if (bar->CreateBar(args...)) return bar;
    if (bar->m_hWnd) bar->DestroyWindow();
    delete bar;
    return nullptr;
}

}  // namespace

CTitleUnit* CMainFrame::ExistingUnit(int index) {
    if (index == kGroupUnitSlot) return g_unitTable[index];
    return index >= 0 && index < std::clamp(g_unitCount, 0, kMaxUnits) ? g_unitTable[index] : nullptr;
}

bool CMainFrame::CreateBars() {
    // the top bars: main tool bar, font bar and tool option bar on one row
    m_mainToolBar = MakeBar<CMainToolBar>(static_cast<CWnd*>(this));
    m_fontBar = MakeBar<CFontBar>(static_cast<CWnd*>(this));
    m_toolOptionBar = MakeBar<CToolOptionBar>(static_cast<CWnd*>(this));
    CControlBar* previous = nullptr;
    for (CControlBar* bar : {static_cast<CControlBar*>(m_mainToolBar), static_cast<CControlBar*>(m_fontBar),
                             static_cast<CControlBar*>(m_toolOptionBar)}) {
        if (!bar) continue;
        if (previous)
            DockLeftOf(bar, previous);
        else
            DockControlBar(bar, AFX_IDW_DOCKBAR_TOP);
        previous = bar;
    }

    m_unitToolBar = new CToolBar;
    if (!m_unitToolBar->Create(this, WS_CHILD | WS_VISIBLE | CBRS_ALIGN_LEFT | CBRS_TOOLTIPS | CBRS_SIZE_FIXED,
                               IDW_UNIT_TOOLS) ||
        !m_unitToolBar->LoadToolBar(IDR_UNIT_TOOLS)) {
        if (m_unitToolBar->m_hWnd) m_unitToolBar->DestroyWindow();
        delete m_unitToolBar;
        m_unitToolBar = nullptr;
        return false;
    }
    m_unitToolBar->SetButtons(kUnitTools, 12);
    for (int i = 0; i < 12; ++i) {
        UINT style = TBBS_CHECKGROUP;
        if ((i + 1) % kButtonsPerRow == 0) style |= TBBS_WRAPPED;
        m_unitToolBar->SetButtonStyle(i, style);
    }
    m_unitToolBar->EnableDocking(CBRS_ALIGN_LEFT);
    DockControlBar(m_unitToolBar, AFX_IDW_DOCKBAR_LEFT);
    RefreshUnitTools();
    return true;
}

void CMainFrame::ReleaseBars() {
    CControlBar* bars[] = {m_paramBar, m_toolOptionBar, m_fontBar, m_mainToolBar, m_unitToolBar};
    for (CControlBar* bar : bars) {
        if (!bar) continue;
        RemoveControlBar(bar);
        if (bar->m_hWnd) bar->DestroyWindow();
        delete bar;
    }
    m_paramBar = nullptr;
    m_toolOptionBar = nullptr;
    m_fontBar = nullptr;
    m_mainToolBar = nullptr;
    m_unitToolBar = nullptr;
}

void CMainFrame::DockLeftOf(CControlBar* bar, CControlBar* neighbour) {
    if (!bar || !neighbour || !neighbour->m_hWnd) return;
    RecalcLayout(TRUE);
    CRect rect;
    neighbour->GetWindowRect(&rect);
    rect.OffsetRect(1, 0);
    const DWORD style = neighbour->GetBarStyle();
    const UINT dock = (style & CBRS_ALIGN_TOP)      ? AFX_IDW_DOCKBAR_TOP
                      : (style & CBRS_ALIGN_BOTTOM) ? AFX_IDW_DOCKBAR_BOTTOM
                      : (style & CBRS_ALIGN_LEFT)   ? AFX_IDW_DOCKBAR_LEFT
                                                    : AFX_IDW_DOCKBAR_RIGHT;
    DockControlBar(bar, dock, &rect);
}

// The modal loop of the host dialog gives the bars no idle updates, so the frame updates its
// tool bars itself: the current tool's button down, commands without a handler grey.
void CMainFrame::RefreshUnitTools() {
    for (CToolBar* bar : {static_cast<CToolBar*>(m_unitToolBar), static_cast<CToolBar*>(m_mainToolBar),
                          static_cast<CToolBar*>(m_toolOptionBar)})
        if (bar && bar->m_hWnd) bar->OnUpdateCmdUI(this, TRUE);
}

void CMainFrame::OnUpdateTool(CCmdUI* ui) {
    for (int i = 0; i < 12; ++i)
        if (kUnitTools[i] == ui->m_nID) ui->SetCheck(kToolOfButton[i] == g_currentTool);
    if (ui->m_nID == ID_TOOL_CARD_SET) ui->Enable(g_card && g_card->Ready());
}

void CMainFrame::SetTool(int tool) {
    if (g_currentTool == 1) {
        CommitTextBox();
    } else {
        DeselectInTitleWindow();
    }
    if (m_paramBar) {
        RemoveControlBar(m_paramBar);
        m_paramBar->DestroyWindow();
        delete m_paramBar;
        m_paramBar = nullptr;
    }
    g_currentTool = tool;
    g_toolSubMode = 0;
    if (m_toolOptionBar) m_toolOptionBar->SetTool(tool);
    if (UsesParamBar(tool)) {
        m_paramBar = MakeBar<CParamBar>(static_cast<CWnd*>(this), tool);
        if (m_paramBar) {
            m_paramBar->EnableDocking(CBRS_ALIGN_TOP);
            if (tool != 8) {
                m_paramBar->m_spin1.SetPos(g_starVertexCount);
                m_paramBar->m_spin2.SetPos(g_starConcavity);
            }
            if (g_hostDialog) {
                CRect place(kHostedParamBar);
                ClientToScreen(&place);
                DockControlBar(m_paramBar, AFX_IDW_DOCKBAR_TOP, &place);
            } else {
                DockLeftOf(m_paramBar, m_toolOptionBar);
            }
        }
    }
    RecalcLayout(TRUE);
    RefreshUnitTools();
}

void CMainFrame::OnToolSelect() { SetTool(0); }
void CMainFrame::OnToolText() { SetTool(1); }
void CMainFrame::OnToolChord() { SetTool(2); }
void CMainFrame::OnToolLine() { SetTool(3); }
void CMainFrame::OnToolRectangle() { SetTool(4); }
void CMainFrame::OnToolEllipse() { SetTool(5); }
void CMainFrame::OnToolPolygon() { SetTool(6); }
void CMainFrame::OnToolStar() { SetTool(7); }
void CMainFrame::OnToolMotionTrack() { SetTool(8); }
void CMainFrame::OnToolNlePlugins() { SetTool(9); }
void CMainFrame::OnToolCardSet() { SetTool(10); }
void CMainFrame::OnToolProjectChoice() { SetTool(11); }

// ---- the font bar ----

void CMainFrame::OnChineseFontChange() { ApplyFace(true); }
void CMainFrame::OnWesternFontChange() { ApplyFace(false); }

void CMainFrame::ApplyFace(bool chineseCombo) {
    if (!m_fontBar) return;
    m_fontBar->UpdateData(TRUE);
    const CString& face = chineseCombo ? m_fontBar->m_faceChinese : m_fontBar->m_faceWestern;
    const int count = std::clamp(g_fontList.count, 0, kMaxFontFaces);
    int found = -1;
    for (int i = 0; i < count && found < 0; ++i) {
        const char* name = g_fontList.name[i];
        if (name[0] != '@' && strnlen(name, sizeof g_fontList.name[i]) == size_t(face.GetLength()) &&
            std::memcmp(name, face, size_t(face.GetLength())) == 0)
            found = i;
    }
    if (found < 0) return;
    const uint8_t charset = g_fontList.charset[found], pitch = g_fontList.pitchAndFamily[found];
    // a GB2312 face becomes both faces, any other face the western one only
    auto set = [&](char* chinese, uint8_t& chineseCharset, uint8_t& chinesePitch, char* western,
                   uint8_t& westernCharset, uint8_t& westernPitch) {
        if (charset == 134) {
            CopyTextField(chinese, face, 32);
            chineseCharset = charset;
            chinesePitch = pitch;
        }
        CopyTextField(western, face, 32);
        westernCharset = charset;
        westernPitch = pitch;
    };
    auto setUnit = [&](CTitleUnit& u) {
        set(u.m_faceChinese, u.m_charsetChinese, u.m_pitchChinese, u.m_faceWestern, u.m_charsetWestern,
            u.m_pitchWestern);
    };
    FontTemplate& t = g_fontTemplate;
    set(t.faceChinese, t.charsetChinese, t.pitchChinese, t.faceWestern, t.charsetWestern, t.pitchWestern);
    if (g_templateUnit) setUnit(*g_templateUnit);
    if (CTitleUnit* selected = ExistingUnit(g_selectedUnit)) {
        // the dropped list lay over the title window
        RedrawTitleWindow();
        setUnit(*selected);
        SendMessage(WM_COMMAND, CAttrPanel::kApplyCommand);
    }
    if (g_titleWnd && ::IsWindow(g_titleWnd->m_hWnd)) g_titleWnd->SetFocus();
}

void CMainFrame::OnProjectModeChange() {
    if (!m_fontBar) return;
    const int s = m_fontBar->ModeCombo().GetCurSel();
    if (s < 0) return;
    const std::string path = ProjModeLibraryPath();
    const int screen = g_currentScreen;
    if (screen < 0 || screen >= kMaxScreens) return;
    // read and checked whole before anything changes: a refused mode leaves the screen as it was
    ProjMode mode;
    const int status = ReadProjMode(path.c_str(), s, screen, kMaxUnits - std::clamp(g_unitCount, 0, kMaxUnits), mode);
    if (status != PMS_READ) {
        ReportProjModeProblem(m_hWnd, status, path.c_str());
        return;
    }
    SendMessage(WM_RECORD_UNDO, UNDO_MODE_APPLIED, LPARAM(mode.units.size()));
    PlaceProjMode(mode, screen);
    RedrawTitleWindow();
    SendMessage(WM_MODEL_CHANGED, UNDO_UNIT_ADDED);
}

// ---- the parameter bar ----

void CMainFrame::SetParamValue(int which, int value) {
    // with key frames the values are the current key frame's layer and transparency, which
    // the title window's key-frame editing keeps
    if (g_currentTool == 8) {
        if (!g_titleWnd) return;
        if (which == 1)
            g_titleWnd->SetKeyFrameLayer(value, 0);
        else
            g_titleWnd->SetKeyFrameAlpha(value);
        g_titleWnd->ShowKeyFrameFields();
        return;
    }
    int low, high;
    CParamBar::RangeOf(g_currentTool, which, &low, &high);
    (which == 1 ? g_starVertexCount : g_starConcavity) = std::clamp(value, low, high);
}

void CMainFrame::OnParamBarSpin1(NMHDR* header, LRESULT* result) {
    *result = 0;
    const auto* change = reinterpret_cast<const NMUPDOWN*>(header);
    SetParamValue(1, int(std::clamp<int64_t>(int64_t(change->iPos) + change->iDelta, INT32_MIN, INT32_MAX)));
}

void CMainFrame::OnParamBarSpin2(NMHDR* header, LRESULT* result) {
    *result = 0;
    const auto* change = reinterpret_cast<const NMUPDOWN*>(header);
    SetParamValue(2, int(std::clamp<int64_t>(int64_t(change->iPos) + change->iDelta, INT32_MIN, INT32_MAX)));
}

namespace {

// The edit's text, at most 10 characters, as a number; what is not a number counts 0.
int EditValue(CEdit& edit) {
    char text[11] = "";
    edit.GetWindowText(text, sizeof text);
    return int(std::clamp<long long>(std::strtoll(text, nullptr, 10), INT32_MIN, INT32_MAX));
}

}  // namespace

void CMainFrame::OnParamBarEdit1() {
    if (m_paramBar && m_paramBar->IsCreated()) SetParamValue(1, EditValue(m_paramBar->m_edit1));
}

void CMainFrame::OnParamBarEdit2() {
    if (m_paramBar && m_paramBar->IsCreated()) SetParamValue(2, EditValue(m_paramBar->m_edit2));
}

// ---- glyph samples ----

int CMainFrame::ApplyGlyphSample(int index, int sample, int mode) {
    CTitleUnit* unit = ExistingUnit(index);
    if (!unit) return 0;
    // the record is checked as a title file's unit record before the unit is touched
    UnitRecord record;
    if (!ReadGlyphSample(GlyphSampleLibraryPath().c_str(), sample, &record, nullptr)) return 0;
    // the unit keeps its own faces and text direction
    std::memcpy(record.faceChinese, unit->m_faceChinese, sizeof record.faceChinese);
    std::memcpy(record.faceWestern, unit->m_faceWestern, sizeof record.faceWestern);
    record.charsetChinese = unit->m_charsetChinese;
    record.pitchChinese = unit->m_pitchChinese;
    record.charsetWestern = unit->m_charsetWestern;
    record.pitchWestern = unit->m_pitchWestern;
    record.horizontal = unit->m_horizontal;
    if (record.karaokeSinger != 1 && record.karaokeSinger != 2) {
        if (mode == 1) {
            // the sample styles the unsung part: the sung layers stay the unit's
            std::memcpy(record.extraFillA, unit->m_extraFillA, sizeof record.extraFillA);
            std::memcpy(record.extraFillB, unit->m_extraFillB, sizeof record.extraFillB);
        } else if (mode == 2) {
            // the sample styles the sung part: its first four layers become the sung layers
            record.extraFillA[0] = record.fill[0];
            record.extraFillA[1] = record.fill[1];
            record.extraFillB[0] = record.fill[2];
            record.extraFillB[1] = record.fill[3];
            std::memcpy(record.fill, unit->m_fill, sizeof record.fill);
        }
    }
    record.karaokeSinger = unit->m_karaokeSinger;
    // without a singer that storage holds the unit's own key frames, not a style
    if (unit->m_karaokeSinger == 0) std::memcpy(record.keyFrameBytes, unit->m_keyFrames, sizeof record.keyFrameBytes);
    unit->FromRecord(&record, URM_STYLE);
    unit->Relayout();
    unit->Render(3);
    RedrawTitleWindow();
    return 1;
}
