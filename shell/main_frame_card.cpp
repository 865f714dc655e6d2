// The titling card's commands (the Device menu): initialisation, colour bars, clearing, time
// base, input source, key state, genlock, the card settings and full-screen transparency
// dialogs, the grab of a card frame into a numbered TGA that becomes a picture fill, and the
// serial time correction of the Parameter menu. Without a host there is a card; under a host
// the Device menu is gone and every card command is disabled.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "model/fill_layer.h"
#include "model/screen_record.h"
#include "model/shell_services.h"
#include "model/title_model.h"
#include "model/title_unit.h"
#include "platform/afx/win_app.h"
#include "platform/card/xom_driver.h"  // the card type codes
#include "playout/card_driver.h"
#include "platform/win/kernel.h"
#include "playout/card_set_dlg.h"
#include "playout/card_wrap.h"
#include "playout/play_engine.h"
#include "playout/time_sync_dlg.h"
#include "resources/main_frame_ids.h"
#include "shell/main_frame.h"
#include "shell/shell_globals.h"
#include "shell/shell_messages.h"
#include "shell/still_files.h"
#include "shell/title_wnd.h"

namespace {

constexpr int kGrabFiles = 20;
// A fill's picture path holds 125 bytes and its terminating zero.
constexpr size_t kPicturePathLimit = 125;

int g_grabCounter = 0;  // the last grab file used once all twenty exist

bool CardReady() { return g_card && g_card->Ready(); }

bool FileExists(const std::string& name) {
    HANDLE file = CreateFileA(name.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    CloseHandle(file);
    return true;
}

std::string GrabName(int n) {
    char leaf[32];
    std::snprintf(leaf, sizeof leaf, "\\GRABE%03d.TGA", n);
    return std::string(g_programDir, strnlen(g_programDir, sizeof g_programDir)) + leaf;
}

// The first grab file that does not exist; once all do, the next after the last one used.
std::string NextGrabName() {
    for (int n = 0; n < kGrabFiles; ++n)
        if (!FileExists(GrabName(n))) return GrabName(n);
    g_grabCounter = (g_grabCounter + 1) % kGrabFiles;
    return GrabName(g_grabCounter);
}

void SetPictureFill(FillLayer& layer, const std::string& name) {
    layer.fillKind = 3;
    layer.option = 0;
    layer.alphaMode = 3;
    std::memset(layer.pictureFile, 0, sizeof layer.pictureFile);
    std::memcpy(layer.pictureFile, name.data(), name.size());
}

}  // namespace

int CardCommandEnabled(UINT id, bool cardExists, bool cardReady, int outputMode, int cardType) {
    const bool type128 = cardType == kCardType128, type6 = cardType == kCardType6;
    switch (id) {
    // rule A: the commands that also exist without a key
    case ID_CARD_INIT:
    case ID_CARD_INTERNAL_BASE:
    case ID_CARD_EXTERNAL_BASE:
    case ID_CARD_COMPOSITE:
    case ID_CARD_YC:
        return outputMode != 0 && !type128;
    case ID_CARD_YUV:
    case ID_CARD_DIGITAL:
        return outputMode != 0 && !type128 && !type6;
    case ID_CARD_BARS:
    case ID_CARD_CLEAR:
        return outputMode != 0;
    // rule B: the keyer's commands
    case ID_CARD_BYPASS:
    case ID_CARD_FRAME_BUFFER:
    case ID_CARD_OVERLAY:
    case ID_CARD_TV_GENLOCK:
    case ID_CARD_VTR_GENLOCK:
    case ID_CARD_SETTINGS:
    case ID_TOOL_CARD_SET:
        return cardExists && cardReady && !type128;
    case ID_CARD_CAPTURE:
        return cardExists && cardReady && !type128 && !type6;
    case ID_CARD_TRANSPARENCY:
        return cardExists && cardReady && (cardType == kCardType16 || type128);
    case ID_TIME_CHECK:
        return 1;
    default:
        return 0;
    }
}

void CMainFrame::OnUpdateCardCommand(CCmdUI* ui) {
    const bool ready = CardReady();
    ui->Enable(CardCommandEnabled(ui->m_nID, g_card != nullptr, ready, g_outputMode, ready ? xomdll::xom_card_type() : 0));
    if (!g_card) return;
    const CardRecord& record = g_card->m_record;
    switch (ui->m_nID) {
    case ID_CARD_INTERNAL_BASE: ui->SetCheck(record.timeBase == 0); break;
    case ID_CARD_EXTERNAL_BASE: ui->SetCheck(record.timeBase == 1); break;
    case ID_CARD_COMPOSITE: ui->SetCheck(record.signalSource == 0); break;
    case ID_CARD_YC: ui->SetCheck(record.signalSource == 1); break;
    case ID_CARD_YUV: ui->SetCheck(record.signalSource == 2); break;
    case ID_CARD_DIGITAL: ui->SetCheck(record.signalSource == 3); break;
    case ID_CARD_BYPASS: ui->SetCheck(record.keyState == 1); break;
    case ID_CARD_FRAME_BUFFER: ui->SetCheck(record.keyState == 0); break;
    case ID_CARD_OVERLAY: ui->SetCheck(record.keyState == 2); break;
    case ID_CARD_TV_GENLOCK: ui->SetCheck(record.genlock == 0); break;
    case ID_CARD_VTR_GENLOCK: ui->SetCheck(record.genlock == 1); break;
    default: break;
    }
}

// Each handler checks what its update checks: a command can also arrive by a key or a message.
bool CMainFrame::CardCommandAllowed(UINT id) const {
    const bool ready = CardReady();
    return CardCommandEnabled(id, g_card != nullptr, ready, g_outputMode, ready ? xomdll::xom_card_type() : 0) != 0;
}

void CMainFrame::OnCardCommand(UINT id) {
    if (!CardCommandAllowed(id) || !g_card) return;
    switch (id) {
    case ID_CARD_INIT: g_card->ApplyRecord(1); break;
    case ID_CARD_BARS: g_card->ColourBars(g_frameHeight); break;
    case ID_CARD_CLEAR: g_card->Clear(); break;
    case ID_CARD_INTERNAL_BASE: g_card->SetTimeBase(0); break;
    case ID_CARD_EXTERNAL_BASE: g_card->SetTimeBase(1); break;
    case ID_CARD_COMPOSITE: g_card->SetInputSource(0); break;
    case ID_CARD_YC: g_card->SetInputSource(1); break;
    case ID_CARD_YUV: g_card->SetInputSource(2); break;
    case ID_CARD_DIGITAL: g_card->SetInputSource(3); break;
    case ID_CARD_BYPASS: g_card->SetKeyState(1); break;
    case ID_CARD_FRAME_BUFFER: g_card->SetKeyState(0); break;
    case ID_CARD_OVERLAY: g_card->SetKeyState(2); break;
    case ID_CARD_TV_GENLOCK: g_card->SetGenlockType(0); break;
    case ID_CARD_VTR_GENLOCK: g_card->SetGenlockType(1); break;
    case ID_CARD_SETTINGS: {
        CCardSetDlg dialog(g_card->m_record, this);
        dialog.DoModal();
        break;
    }
    case ID_CARD_TRANSPARENCY: {
        CFullAlphaDlg dialog(this);
        dialog.DoModal();
        break;
    }
    default: break;
    }
}

void CMainFrame::OnTimeCheck() {
    CTimeSyncDlg dialog(this);
    dialog.DoModal();
}

void CMainFrame::OnCardCapture() {
    if (!CardCommandAllowed(ID_CARD_CAPTURE) || g_busyMode != 0) return;
    const uint32_t* frame = CPlayEngine().GrabCardFrame();
    if (!frame) return;
    const std::string name = NextGrabName();
    if (!WriteTgaFile(name.c_str(), frame, g_frameWidth, g_frameHeight)) {
        ::MessageBoxA(m_hWnd, ("采集的画面未能写出：\n" + name).c_str(), AfxGetApp() ? AfxGetApp()->m_pszAppName : nullptr,
                      MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    if (name.size() > kPicturePathLimit) {
        ::MessageBoxA(m_hWnd, ("采集的画面已写出，但路径太长，不能用作图片填充：\n" + name).c_str(),
                      AfxGetApp() ? AfxGetApp()->m_pszAppName : nullptr, MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    const int selected = g_selectedUnit;
    CTitleUnit* unit = selected >= 0 && selected < std::min(g_unitCount, kMaxUnits) ? g_unitTable[selected] : nullptr;
    if (!unit) {
        if (g_currentScreen < 0 || g_currentScreen >= kMaxScreens) return;
        SendMessage(WM_RECORD_UNDO, UNDO_SCREEN_STYLE, g_currentScreen);
        SetPictureFill(g_screenTable[g_currentScreen].background, name);
        RedrawTitleWindow();
        SendMessage(WM_MODEL_CHANGED, UNDO_SCREEN_STYLE);
        return;
    }
    SendMessage(WM_RECORD_UNDO, UNDO_UNIT_CHANGED, selected);
    if (unit->m_text[0] == 0 || (unit->m_text[0] == 0x14 && unit->m_text[1] == 0)) {
        unit->m_text[0] = 0x14;
        unit->m_text[1] = 0;
    }
    SetPictureFill(unit->m_fill[0], name);
    unit->Render(3);
    RedrawTitleWindow();
    SendMessage(WM_MODEL_CHANGED, UNDO_UNIT_CHANGED);
}
