/*
 * Drives the video card through the xom library: opening it, setting signal and key, fading,
 * scrolling, panning and grabbing a frame. The constructor leaves m_status at 0 only for a card
 * that opened and has memory, and most methods do nothing or return a neutral value otherwise.
 * Settings live twice, in m_record and in the card's information block; a setter stores the record
 * first, then rewrites the block and calls the library to act on it. Fades are runs of
 * SetKeyLevel, which waits for a vertical blank each time. GrabCardFrame, at the end, brings a
 * grabbed frame into the frame canvas as 32-bit pixels.
 */
#include "playout/card_wrap.h"

#include <algorithm>
#include <cstring>

#include "model/shell_services.h"
#include "model/title_model.h"
#include "playout/card_driver.h"
#include "playout/play_engine.h"
#include "playout/play_state.h"
#include "render/frame_canvas.h"
#include "render/image_util.h"

using namespace xomdll;

namespace {

constexpr int kCardWidth = 720;
constexpr int kPalLines = 576;
constexpr int kNtscLines = 480;
// Both sizes come to 1,048,576 pixels, 2 bytes each on a 16-bit card and 4 on the others. That is
// 1456 whole rows of 720, more than two PAL frames.
constexpr size_t kClearBytes32 = 4194304;
constexpr size_t kClearBytes16 = 2097152;

}  // namespace

// The status starts at 1, meaning no usable card, and only a successful xom_init below brings it
// to 0.
CCardWrap::CCardWrap(int standard)
    : m_record(), m_memory(nullptr), m_dveMemory(nullptr), m_memory16(nullptr), m_status(1),
      m_standard(standard) {
    // A non-zero standard is set and initialised once here and again below; with standard 0 the
    // removal call comes first instead. Only the result of the later xom_init is kept.
    if (standard != 0) {
        xom_e_set_card_to_pal_or_ntsc(uint8_t(standard));
        xom_init();
    } else {
        RemoveDakXomSysFromMemory();
    }
    xom_e_set_card_to_pal_or_ntsc(uint8_t(standard));
    m_status = xom_init();
    if (m_status == 0) {
        xom_init_alpha_dac();
        uint8_t table[256];
        // A falling ramp, 255 for entry 0 and 0 for entry 255: the same table that
        // SetKeyLevel(255) builds, so the card opens at full key level.
        for (int j = 0; j < 256; ++j) table[j] = uint8_t(255 - j);
        xom_init_alpha_pixel_reg(table);
        m_memory = static_cast<uint32_t*>(get_mem_address());
        // Both pointers address the same memory; Is16Bit decides which of them may be used.
        m_memory16 = reinterpret_cast<uint16_t*>(m_memory);
        if (!m_memory) {
            m_status = 1;  // a card without memory is no card
        } else if (Is16Bit()) {
            std::memset(m_memory16, 0, size_t(kCardWidth) * kPalLines * 2);
        } else {
            // Clears one PAL frame, 720 by 576, which is 1,658,880 bytes at 4 bytes a pixel. Clear
            // covers a larger area.
            std::memset(m_memory, 0, size_t(kCardWidth) * kPalLines * 4);
        }
    }
    // The defaults go into the record only; they reach the card when ApplyRecord runs. This and
    // the globals below are set even when the card did not open.
    LoadDefaults(&m_record);
    g_frameWidth = kCardWidth;
    g_cardStride = kCardWidth;
    m_dveMemory = get_dve_mem_address();
}

// Repeats the opening calls without looking at the result, so m_status keeps the value the
// constructor gave it.
void CCardWrap::InitCard() {
    if (m_standard != 0)
        xom_e_set_card_to_pal_or_ntsc(uint8_t(m_standard));
    else
        RemoveDakXomSysFromMemory();
    xom_init();
}

void CCardWrap::ApplyRecord(int reinitialise) {
    if (reinitialise) InitCard();
    // Works from a copy, because each setter writes its value back into m_record.
    const CardRecord r = m_record;
    // Genlock comes before the key state, since SetKeyState reads the genlock byte back from the
    // card's block when the state is 2.
    SetGenlockType(r.genlock);
    SetInputSource(r.signalSource);
    SetKeyState(r.keyState);
    SetTimeBase(r.timeBase);
    SetVoGain(r.videoGain);
    SetVoContrast(r.contrast);
    SetVoBright(r.brightness);
    SetVoColourSaturation(r.saturation);
    SetKeyDelay(r.keyDelay);
    SetSubphAdjust(r.subcarrierPhase);
    SetHorphaseDelay(r.horizontalPhase);
    if (r.signalSource == 3 && is_xom_yuvboard_present() != 1) {
        xom_sdi_horizonal_phase(uint16_t(r.sdiHorizontalPhase));
        xom_sdi_vertical_phase(uint16_t(r.sdiVerticalPhase));
    }
}

void CCardWrap::DeInit() { xom_de_init(); }

void* CCardWrap::GetMemAddress() { return m_memory; }

void CCardWrap::RefreshRect(int, int, int, int) {}

// Changes one byte of the card's information block by reading the whole block, patching it and
// writing it back, so the other settings survive. False means there is no card, and callers then
// skip the call that would apply the change. The offset is not checked and must lie below
// kXomInfoSize.
bool CCardWrap::UpdateInfo(int offset, uint8_t value) {
    if (m_status != 0) return false;
    uint8_t block[kXomInfoSize] = {};
    get_xom_information(block);
    block[offset] = value;
    set_xom_information(block);
    return true;
}

void CCardWrap::SetKeyState(int state) {
    // The record is updated before the status test, so the choice is remembered even without a
    // card. The other setters do the same.
    m_record.keyState = uint8_t(state);
    if (m_status != 0) return;
    uint8_t block[kXomInfoSize] = {};
    get_xom_information(block);
    // State 0 gives mode 3 and state 1 gives mode 0. State 2 depends on the block: mode 3 when its
    // time base byte is 5, otherwise mode 2 with a non-zero genlock and mode 1 without. Other
    // states keep the mode already there.
    if (state == 0) block[kXomInfoKeyMode] = 3;
    else if (state == 1) block[kXomInfoKeyMode] = 0;
    else if (state == 2)
        block[kXomInfoKeyMode] = block[kXomInfoTimeBase] == 5 ? 3 : block[kXomInfoGenlock] != 0 ? 2 : 1;
    set_xom_information(block);
    xom_key_state(block[kXomInfoKeyMode]);
    xom_key_black(0, 0, 0, 0);
}

void CCardWrap::SetInputSource(int source) {
    m_record.signalSource = uint8_t(source);
    // Sources 0, 1, 2 and 3 become codes 1, 2, 0 and 4. Any other source leaves the byte in the
    // block as it was.
    uint8_t code = source == 3 ? 4 : source >= 0 && source <= 2 ? uint8_t((source + 1) % 3) : 0;
    if (m_status != 0) return;
    uint8_t block[kXomInfoSize] = {};
    get_xom_information(block);
    if (source >= 0 && source <= 3) block[kXomInfoSource] = code;
    set_xom_information(block);
    xom_genlock();
    xom_key_black(0, 0, 0, 0);
}

void CCardWrap::SetTimeBase(int timeBase) {
    m_record.timeBase = uint8_t(timeBase);
    // The block holds the opposite sense of the record: a time base of 0 is written as 1, and any
    // other value as 0.
    if (!UpdateInfo(kXomInfoTimeBase, timeBase == 0 ? 1 : 0)) return;
    xom_genlock();
    xom_key_black(0, 0, 0, 0);
}

void CCardWrap::SetGenlockType(int genlock) {
    m_record.genlock = uint8_t(genlock);
    if (!UpdateInfo(kXomInfoGenlock, uint8_t(genlock))) return;
    xom_genlock();
    xom_key_black(0, 0, 0, 0);
}

void CCardWrap::SetKeyDelay(int delay) {
    m_record.keyDelay = uint8_t(delay);
    if (UpdateInfo(kXomInfoKeyDelay, uint8_t(delay))) xom_key_delay();
}

void CCardWrap::SetSubphAdjust(int phase) {
    m_record.subcarrierPhase = uint8_t(phase);
    if (m_status != 0) return;
    uint8_t block[kXomInfoSize] = {};
    get_xom_information(block);
    uint16_t v = uint16_t(phase);
    // This field is two bytes wide, so the single-byte UpdateInfo cannot write it; memcpy also
    // avoids any demand on alignment.
    std::memcpy(block + kXomInfoSubPhase, &v, 2);
    set_xom_information(block);
    xom_subph_addjust();
}

void CCardWrap::SetHorphaseDelay(int phase) {
    m_record.horizontalPhase = uint8_t(phase);
    if (UpdateInfo(kXomInfoHorPhase, uint8_t(phase))) xom_horphase_delay();
}

// The video levels reach the card only on a VTR genlock.
void CCardWrap::SetVoGain(int gain) {
    m_record.videoGain = uint16_t(gain);
    if (m_status == 0 && m_record.genlock == 1) xom_vo_gain(uint16_t(gain));
}

void CCardWrap::SetVoContrast(int contrast) {
    m_record.contrast = uint8_t(contrast);
    if (m_status == 0 && m_record.genlock == 1) xom_vo_contrast(uint8_t(contrast));
}

void CCardWrap::SetVoBright(int bright) {
    m_record.brightness = uint8_t(bright);
    if (m_status == 0 && m_record.genlock == 1) xom_vo_bright(uint8_t(bright));
}

void CCardWrap::SetVoColourSaturation(int saturation) {
    m_record.saturation = uint8_t(saturation);
    if (m_status == 0 && m_record.genlock == 1) xom_vo_colour_saturation(uint8_t(saturation));
}

bool CCardWrap::Is16Bit() { return m_status == 0 && xom_card_type() == 5; }

void CCardWrap::SetKeyLevel(int level) {
    if (m_status != 0) return;
    level = std::clamp(level, 0, 255);
    uint8_t table[256];
    // Each entry comes to about 255 - j * level / 255: level 255 gives the full falling ramp, and
    // level 0 keeps the table near 255 throughout. The cast cuts off the fraction, so rearranging
    // the sum could move an entry by one.
    for (int j = 0; j < 256; ++j) {
        // this order of operations in double precision gives the card's table exactly
        double v = double(j) * (1.0 / 255) * double(255 - level) + double(255 - j);
        table[j] = uint8_t(int(v));
    }
    // The new level is loaded after a vertical blank. This wait is also what paces the fades,
    // since their loops have no delay of their own.
    wait_vblank(1);
    // A 16-bit card takes one alpha value, inverted, in place of the table. The board handled
    // below takes the level as it is, not inverted.
    if (Is16Bit())
        xom_f_set_alpha(uint8_t(255 - level));
    else
        xom_init_alpha_pixel_reg(table);
    if (is_xom_yuvboard_present() == 2) xom_sdi_alpha_factor(uint8_t(level));
}

namespace {

// The key level step of a fade: a speed above 9 fades as 9, so that every fade ends.
int FadeStep(int speed) { return (10 - std::min(speed, 9)) * 2; }

}  // namespace

void CCardWrap::FadeIn(int speed) {
    if (m_status != 0) return;
    // Speed 9 gives a step of 2 and speed 1 a step of 18, so a higher speed number makes a longer
    // fade.
    int step = FadeStep(speed);
    SetKeyLevel(0);
    for (int level = 0; level < 256; level += step) SetKeyLevel(level);
    // The step is even and the loop starts at 0, so it never lands on 255; this call reaches full
    // level.
    SetKeyLevel(255);
}

void CCardWrap::FadeOut(int speed) {
    if (m_status != 0) return;
    int step = FadeStep(speed);
    SetKeyLevel(255);
    for (int level = 255; level >= 0; level -= step) SetKeyLevel(level);
    // The loop counts down from 255 in even steps and so stops just short of 0, at 1 for speed 9.
    // The memory is cleared before the level returns to 255, or the old picture would flash back;
    // the full level is then ready for the next one.
    Clear();
    SetKeyLevel(255);
}

void CCardWrap::LoadDefaults(CardRecord* record) {
    if (!record) return;
    record->sdiHorizontalPhase = 10;
    record->sdiVerticalPhase = 1;
    record->keyState = 2;
    record->timeBase = 1;
    record->signalSource = 0;
    record->genlock = 0;
    int type = xom_card_type();
    struct Levels {
        uint16_t gain;
        uint8_t bright, contrast, saturation, hphase, keyDelay, subph;
    };
    Levels v;
    // The values follow the member order of Levels, with brightness before contrast. A non-zero
    // standard decides before the card type is looked at.
    if (m_standard != 0) v = {0, 22, 55, 248, 58, 41, 157};
    else if (type == 5) v = {176, 124, 66, 66, 29, 10, 0};
    else if (type == 6) v = {67, 115, 62, 70, 9, 43, 8};
    else v = {176, 124, 66, 66, 28, 40, 0};
    record->videoGain = v.gain;
    record->brightness = v.bright;
    record->contrast = v.contrast;
    record->saturation = v.saturation;
    record->horizontalPhase = v.hphase;
    record->keyDelay = v.keyDelay;
    record->subcarrierPhase = v.subph;
}

void CCardWrap::ColourBars(int rows) {
    if (m_status != 0) return;
    static const uint32_t kBars[8] = {0xFEFEFE, 0xBFBF00, 0x00BFBF, 0x00BF00,
                                      0xBF00BF, 0xBF0000, 0x0000BF, 0x000000};
    bool is16 = Is16Bit();
    // never past the memory that Clear owns
    int maxRows = int((is16 ? kClearBytes16 / 2 : kClearBytes32 / 4) / kCardWidth);
    // The limit works out at 1456 rows for either pixel size, and a negative count draws nothing.
    rows = std::clamp(rows, 0, maxRows);
    // Eight bars of 90 pixels fill the 720-pixel width exactly.
    for (int bar = 0; bar < 8; ++bar) {
        uint32_t argb = 0xFF000000u | kBars[bar];
        uint16_t v16 = CImageUtil::ArgbTo1555(argb);
        for (int y = 0; y < rows; ++y)
            for (int x = bar * 90; x < bar * 90 + 90; ++x) {
                size_t i = size_t(y) * kCardWidth + x;
                if (is16) m_memory16[i] = v16;
                else m_memory[i] = argb;
            }
    }
}

// Empties more than the visible frame: the rows beneath it, which the scrolling wipes use, go as
// well.
void CCardWrap::Clear() {
    if (m_status != 0) return;
    if (Is16Bit()) std::memset(m_memory16, 0, kClearBytes16);
    else std::memset(m_memory, 0, kClearBytes32);
}

void CCardWrap::MoveWindows(int x, int y) {
    if (m_status == 0) xom_move_windows(x, y);
}

void CCardWrap::GetOrigin(int* x, int* y) {
    // Without a card the outputs are left untouched, so the caller should set them beforehand.
    // Either pointer may be null.
    if (m_status != 0) return;
    xom_get_orignate();
    uint8_t block[kXomInfoSize] = {};
    get_xom_information(block);
    uint32_t ox, oy;
    std::memcpy(&ox, block + kXomInfoWindowX, 4);
    std::memcpy(&oy, block + kXomInfoWindowY, 4);
    if (x) *x = int(ox);
    if (y) *y = int(oy);
}

void CCardWrap::WaitVblank(int n) { wait_vblank(n); }

int CCardWrap::GetRollPeriod(int step) {
    step = std::max(step, 1);
    bool shortWrap = m_standard != 0 || Is16Bit() || xom_card_type() == 6;
    int least = shortWrap ? 840 : 1152;
    // Rounds the least period up to a multiple of the step, then adds 1 or 2. A step of 23 gives
    // 37 * 23 + 1 = 852 with the short wrap and 51 * 23 + 2 = 1175 with the long one. Steps below
    // 1 count as 1, which keeps the division valid.
    return (least + step - 1) / step * step + (shortWrap ? 1 : 2);
}

int CCardWrap::UpScroll(int rows, int) {
    xom_up_scroll(rows);
    return 1;
}

void CCardWrap::DownScroll(int rows) { xom_down_scroll(rows); }
void CCardWrap::LeftPan(int pixels) { xom_left_pan(pixels); }
void CCardWrap::RightPan(int pixels) { xom_right_pan(pixels); }

int CCardWrap::GrabFrame(void* destination) {
    if (m_status != 0) return 0;
    // The frame is grabbed into the rows just under the visible picture, from row 480 or 576 on,
    // and converted from there into the destination. Whatever those rows held is overwritten.
    int lines = m_standard != 0 ? kNtscLines : kPalLines;
    if (Is16Bit()) {
        uint16_t* address = m_memory16 + size_t(lines) * kCardWidth;
        xom_grabe(address);
        xom_yuv_rgb(address, destination);
    } else {
        uint32_t* address = m_memory + size_t(lines) * kCardWidth;
        xom_yuvb_freeze(0, 0);
        xom_yuvb_freeze(1, 0);
        xom_grabe(address);
        xom_yuvb_freeze(0, 0);
        xom_yuv_rgb(address, destination);
    }
    return 1;
}

// Pairs with StopVblankService: the first argument of xom_service is 1 to start and 0 to stop, and
// both reset the blank counter.
void CCardWrap::StartVblankService(int value) {
    xom_service(1, 1, value);
    xom_set_vblank_counter_number(0);
}

void CCardWrap::WaitVblankEvent() { WaitForXomSingleObject(1); }

void CCardWrap::StopVblankService(int value) {
    xom_service(0, 1, value);
    xom_set_vblank_counter_number(0);
}

// Returns the canvas's own first plane, not a new buffer, so its earlier contents are lost. Null
// means there was no card, canvas or plane, or the grab failed.
uint32_t* CPlayEngine::GrabCardFrame() {
    if (!g_card || !g_frameCanvas || !g_frameCanvas->m_plane1) return nullptr;
    uint32_t* plane = g_frameCanvas->m_plane1;
    if (!g_card->GrabFrame(plane)) return nullptr;
    // A 16-bit card leaves its pixels packed in the first half of the plane, and they are widened
    // in place. Going forward, writing entry 1 would destroy packed pixels 2 and 3 before they
    // were read.
    if (g_card->Is16Bit()) {
        const uint16_t* grabbed = reinterpret_cast<const uint16_t*>(plane);
        int64_t count = int64_t(g_frameWidth) * g_frameHeight;
        // backwards, so that no 16-bit pixel is overwritten before it is read
        for (int64_t i = count - 1; i >= 0; --i) plane[i] = CImageUtil::Argb1555To8888(grabbed[i], 1);
    }
    return plane;
}
