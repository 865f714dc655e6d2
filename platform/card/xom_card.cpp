// The simulated titling card: registers, frame memory, output window and vertical blanks.
// The picture on air and its sink are in xom_on_air.cpp.
#include "platform/card/xom_sim.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/win/kernel.h"
#include "platform/win/paths.h"

namespace xomsim {

// State shared by the exported driver calls, which take no card handle. Fields changes it too, and
// it is handed to the clock as a callback when the card is paced.
Card g_card;

namespace {

// An environment variable set to an empty string counts as unset, so the lookup goes on to
// card.ini and then to the fallback. A value from the file is cut at 511 characters by the buffer.
std::string Setting(const char* key, const char* env, const char* fallback) {
    if (const char* v = std::getenv(env))
        if (*v) return v;
    std::string ini = WindowsNameForPath(SystemFolder() + "/card.ini");
    char buf[512] = {};
    GetPrivateProfileStringA("card", key, fallback, buf, sizeof buf, ini.c_str());
    return buf;
}

// Base 0 lets the prefix choose the radix: "0x10" gives 16 and "010" gives 8. Text after the
// digits is ignored, and text without a leading number gives the fallback.
int ToInt(const std::string& s, int fallback) {
    char* end = nullptr;
    long v = std::strtol(s.c_str(), &end, 0);
    return end && end != s.c_str() ? int(v) : fallback;
}

void ReadSettings(Card& c) {
    std::string type = Setting("type", "ZOLCG_CARD", "32");
    c.present = type != "none";
    int t = ToInt(type, 32);
    // The setting's number is not the code callers get: 32 maps to kCardType32, which is 1.
    // Unlisted numbers fall to that type too, as does "none", through ToInt's fallback.
    c.type = t == 5 ? kCardType16 : t == 6 ? kCardType6 : t == 128 ? kCardType128 : kCardType32;
    c.board = uint8_t(ToInt(Setting("board", "ZOLCG_CARD_BOARD", "0"), 0));
    const std::string sink = Setting("sink", "ZOLCG_CARD_SINK", "none");
    c.sinkTga = sink == "tga";
    c.sinkWindow = sink == "x11";
    c.sinkFolder = Setting("out", "ZOLCG_CARD_OUT", "card-out");
    c.background = Setting("background", "ZOLCG_CARD_BACKGROUND", "black");
    c.realtime = ToInt(Setting("realtime", "ZOLCG_CARD_REALTIME", "0"), 0) != 0;
}

// C++ % keeps the sign of the dividend, so the second step lifts negatives into 0..m-1: Mod(-5,
// 720) goes -5, 715, 715.
int Mod(int64_t a, int64_t m) { return m > 0 ? int(((a % m) + m) % m) : 0; }

}  // namespace

void Log(const char* format, ...) {
    char line[160];
    va_list args;
    va_start(args, format);
    std::vsnprintf(line, sizeof line, format, args);
    va_end(args);
    // a test reads a bounded log; a long play keeps only the latest calls
    try {
        // Past 4 MiB the older half is dropped in one go, so the cost of shifting the text is paid
        // rarely and not on each call.
        if (g_card.log.size() > (1u << 22)) g_card.log.erase(0, g_card.log.size() / 2);
        g_card.log += line;
        g_card.log += '\n';
    } catch (...) {
        // no exception leaves the driver: without memory the log is what it was
    }
}

int Lines() { return g_card.ntsc ? 480 : 576; }

// Rounds the least height up to a whole number of steps, then adds 1 or 2 rows. On a 32-bit PAL
// card step 2 gives 1152 + 2 = 1154 and step 5 gives 1155 + 2 = 1157. A step below 1 counts as 1,
// which also avoids dividing by zero, and the result never exceeds the rows that memory holds.
int RollPeriod(int step) {
    if (step < 1) step = 1;
    bool shortWrap = g_card.ntsc || g_card.type == kCardType16 || g_card.type == kCardType6;
    int least = shortWrap ? 840 : 1152;
    int period = (least + step - 1) / step * step + (shortWrap ? 1 : 2);
    return period < MemoryRows() ? period : MemoryRows();
}

// Integer division leaves out the partial last row: 4378624 bytes give 1520 rows at 4 bytes per
// pixel and 3040 at 2.
int MemoryRows() {
    int bytesPerPixel = g_card.type == kCardType16 ? 2 : 4;
    return kCardMemoryBytes / (kCardRowPixels * bytesPerPixel);
}

// Switching the service on or off can change the period, but a stored origin is wrapped to the new
// one only at the next SetOrigin.
int WrapRows() { return g_card.serviceOn ? RollPeriod(g_card.serviceValue) : RollPeriod(2); }

// Keeps originX in 0..719 and originY below the current roll period. The 64-bit parameters let
// callers add a full-range int to the origin without overflow before it is wrapped.
void SetOrigin(int64_t x, int64_t y) {
    g_card.originX = Mod(x, kCardRowPixels);
    g_card.originY = Mod(y, WrapRows());
}

// The start of each field: the service moves the window and the sink sees the picture,
// whether the program waited for that blank or not.
void Fields(uint64_t count) {
    Card& c = g_card;
    if (!c.ready || count == 0) return;
    c.blanks += count;
    if (c.serviceOn) {
        // The field count is reduced before multiplying, which keeps the product well inside 64
        // bits; the two counters still take the full count. With value 2 and period 1154, one
        // field moves row 1152 to 0.
        SetOrigin(c.originX, int64_t(c.originY) + int64_t(c.serviceValue) * int64_t(count % 100000));
        c.serviceEvents += count;
    }
    try {
        // Called once however many fields are counted, and after the origin has moved, so the sink
        // sees only the latest position.
        SinkBlank();
    } catch (...) {
        // a picture that cannot be made or written is skipped; the card runs on
    }
}

// One vertical blank. A card paced by the program's clock waits for the next field (which
// moves a free-running clock on by one); otherwise a blank takes no time.
void Blank() {
    // The paced branch makes no Fields call of its own, because xom_init has registered Fields
    // with the clock; a direct call as well would count the blank on top of the clock's.
    if (g_card.paced)
        cgclock::WaitField();
    else
        Fields(1);
}

// A scroll or pan takes effect at the next blank, which it waits for.
void ScrollBlank() {
    if (g_card.ready) Blank();
}

}  // namespace xomsim

using xomsim::g_card;
using xomsim::Log;

XOM_API void xom_e_set_card_to_pal_or_ntsc(uint8_t ntsc) {
    Log("xom_e_set_card_to_pal_or_ntsc(%d)", ntsc);
    g_card.ntsc = ntsc != 0;
    // A running paced card must register again, since the field length is fixed at registration:
    // 1001/60 ms for NTSC, 20/1 ms for PAL. Before xom_init only the flag is kept, and xom_init
    // picks the length from it.
    if (g_card.ready && g_card.paced)
        cgclock::SetFieldSource(xomsim::Fields, g_card.ntsc ? 1001 : 20, g_card.ntsc ? 60 : 1);
}

XOM_API void RemoveDakXomSysFromMemory() {
    Log("RemoveDakXomSysFromMemory()");
    g_card.ntsc = false;
}

// Returns 0 when started, 1 when the settings say there is no card, 2 when memory cannot be
// allocated and 3 when reading the settings throws. Settings are read again on each call, so a
// later start can change type or sink.
XOM_API uint16_t xom_init() {
    Log("xom_init()");
    try {
        xomsim::ReadSettings(g_card);
    } catch (...) {
        g_card.ready = false;
        return 3;
    }
    if (!g_card.present) {
        g_card.ready = false;
        return 1;
    }
    // Both buffers are allocated and zeroed once, then kept through xom_de_init and later starts,
    // so a restart shows the old contents until they are overwritten.
    if (!g_card.memory) {
        g_card.memory = static_cast<uint8_t*>(std::calloc(kCardMemoryBytes, 1));
        g_card.dve = static_cast<uint8_t*>(std::calloc(kCardMemoryBytes, 1));
        if (!g_card.memory || !g_card.dve) {
            // Both buffers exist or neither does: the one that succeeded is released too, so the
            // next xom_init tries again from the beginning.
            std::free(g_card.memory);
            std::free(g_card.dve);
            g_card.memory = g_card.dve = nullptr;
            return 2;
        }
    }
    // a started card shows its memory from the origin, without a service running
    g_card.ready = true;
    g_card.originX = g_card.originY = 0;
    g_card.serviceOn = false;
    g_card.frozen = false;
    g_card.keyMode = 0;
    g_card.fAlpha = 0;
    // Settings sent before a start are lost here and must be sent again; the alpha table is not
    // reset.
    std::memset(g_card.info, 0, sizeof g_card.info);
    g_card.blanks = 0;
    g_card.paced = g_card.realtime || cgclock::RunsFree();
    if (g_card.paced) cgclock::SetFieldSource(xomsim::Fields, g_card.ntsc ? 1001 : 20, g_card.ntsc ? 60 : 1);
    try {
        xomsim::SinkStart();
    } catch (...) {
        // A sink that fails to start is switched off and the start still succeeds, leaving a card
        // that runs without output.
        g_card.sinkTga = g_card.sinkWindow = false;
    }
    return 0;
}

XOM_API void xom_de_init() {
    Log("xom_de_init()");
    xomsim::SinkStop();
    // Cleared before the clock lets go of Fields, so a field arriving in between returns at once.
    g_card.ready = false;
    cgclock::ClearFieldSource(xomsim::Fields);
}

XOM_API void xom_init_alpha_dac() { Log("xom_init_alpha_dac()"); }

XOM_API void xom_init_alpha_pixel_reg(const uint8_t* table) {
    Log("xom_init_alpha_pixel_reg(%d,%d,%d)", table ? table[0] : -1, table ? table[128] : -1,
        table ? table[255] : -1);
    // The table must hold 256 bytes. Null leaves the previous table in place and is logged as -1
    // values.
    if (table) std::memcpy(g_card.alphaTable, table, 256);
}

XOM_API void* get_mem_address() {
    Log("get_mem_address()");
    // Null after xom_de_init even though the buffer still exists, so callers must ask after a
    // successful start.
    return g_card.ready ? g_card.memory : nullptr;
}

XOM_API void* get_dve_mem_address() {
    Log("get_dve_mem_address()");
    return g_card.ready ? g_card.dve : nullptr;
}

XOM_API uint16_t xom_card_type() {
    Log("xom_card_type()");
    return g_card.present ? g_card.type : 0;
}

XOM_API uint8_t is_xom_yuvboard_present() {
    Log("is_xom_yuvboard_present()");
    return g_card.board;
}

XOM_API void get_xom_information(uint8_t* block) {
    Log("get_xom_information()");
    if (block) std::memcpy(block, g_card.info, kCardInfoBytes);
}

// The copy comes before the log line, so the values logged are the new ones, or the kept ones for
// a null block. Bytes 86 and 87 are joined low byte first: 0x34, 0x12 logs 4660. Neither the live
// key mode nor the window origin is changed by this copy.
XOM_API void set_xom_information(const uint8_t* block) {
    if (block) std::memcpy(g_card.info, block, kCardInfoBytes);
    Log("set_xom_information(source=%d,timebase=%d,hphase=%d,keydelay=%d,genlock=%d,keymode=%d,"
        "subph=%d)",
        g_card.info[76], g_card.info[77], g_card.info[78], g_card.info[79], g_card.info[80],
        g_card.info[81], g_card.info[86] | g_card.info[87] << 8);
}

XOM_API void xom_genlock() { Log("xom_genlock()"); }
XOM_API void xom_key_delay() { Log("xom_key_delay()"); }
XOM_API void xom_subph_addjust() { Log("xom_subph_addjust()"); }
XOM_API void xom_horphase_delay() { Log("xom_horphase_delay()"); }

XOM_API void xom_key_state(uint8_t mode) {
    Log("xom_key_state(%d)", mode);
    g_card.keyMode = mode;
}

// From here to xom_sdi_alpha_factor the calls leave a log line and change nothing else on the
// card.
XOM_API void xom_key_black(int a, int b, int c, int d) { Log("xom_key_black(%d,%d,%d,%d)", a, b, c, d); }
XOM_API void xom_vo_gain(uint16_t v) { Log("xom_vo_gain(%d)", v); }
XOM_API void xom_vo_contrast(uint8_t v) { Log("xom_vo_contrast(%d)", v); }
XOM_API void xom_vo_bright(uint8_t v) { Log("xom_vo_bright(%d)", v); }
XOM_API void xom_vo_colour_saturation(uint8_t v) { Log("xom_vo_colour_saturation(%d)", v); }
XOM_API void xom_sdi_horizonal_phase(uint16_t v) { Log("xom_sdi_horizonal_phase(%d)", v); }
XOM_API void xom_sdi_vertical_phase(uint16_t v) { Log("xom_sdi_vertical_phase(%d)", v); }
XOM_API void xom_sdi_alpha_factor(uint8_t v) { Log("xom_sdi_alpha_factor(%d)", v); }

XOM_API void xom_f_set_alpha(uint8_t v) {
    Log("xom_f_set_alpha(%d)", v);
    g_card.fAlpha = v;
}

XOM_API void wait_vblank(int n) {
    Log("wait_vblank(%d)", n);
    if (!g_card.ready) return;
    // Zero or a negative count waits for nothing, and one call waits for at most 1000 blanks.
    for (int i = 0; i < n && i < 1000; ++i) xomsim::Blank();
}

// Sets an absolute position and, unlike the scrolls and pans, does not wait for a blank. Negative
// values wrap, so x = -1 becomes 719.
XOM_API void xom_move_windows(int x, int y) {
    Log("xom_move_windows(%d,%d)", x, y);
    xomsim::SetOrigin(x, y);
}

// Copies the live origin into the information block. get_xom_information does not refresh it, so
// call this first to read the current position.
XOM_API void xom_get_orignate() {
    Log("xom_get_orignate()");
    uint32_t x = uint32_t(g_card.originX), y = uint32_t(g_card.originY);
    std::memcpy(g_card.info + 68, &x, 4);
    std::memcpy(g_card.info + 72, &y, 4);
}

XOM_API void xom_up_scroll(int rows) {
    Log("xom_up_scroll(%d)", rows);
    // The origin moves before the wait, so the blank already shows the new position. With period
    // 1154, row 1150 scrolled up by 10 wraps to 6.
    xomsim::SetOrigin(g_card.originX, int64_t(g_card.originY) + rows);
    xomsim::ScrollBlank();
}

XOM_API void xom_down_scroll(int rows) {
    Log("xom_down_scroll(%d)", rows);
    xomsim::SetOrigin(g_card.originX, int64_t(g_card.originY) - rows);
    xomsim::ScrollBlank();
}

XOM_API void xom_left_pan(int pixels) {
    Log("xom_left_pan(%d)", pixels);
    xomsim::SetOrigin(int64_t(g_card.originX) + pixels, g_card.originY);
    xomsim::ScrollBlank();
}

XOM_API void xom_right_pan(int pixels) {
    Log("xom_right_pan(%d)", pixels);
    xomsim::SetOrigin(int64_t(g_card.originX) - pixels, g_card.originY);
    xomsim::ScrollBlank();
}

XOM_API void xom_yuvb_freeze(int on, int unused) {
    Log("xom_yuvb_freeze(%d,%d)", on, unused);
    g_card.frozen = on != 0;
}

XOM_API void xom_grabe(void* address) {
    Log("xom_grabe()");
    if (!g_card.ready || !address) return;
    uint8_t* p = static_cast<uint8_t*>(address);
    uint8_t* end = g_card.memory + kCardMemoryBytes;
    int lines = xomsim::Lines();
    bool is16 = g_card.type == kCardType16;
    size_t bytes = size_t(kCardRowPixels) * lines * (is16 ? 2 : 4);
    // The position is checked before the subtraction, so the remaining size cannot be negative. A
    // whole screen must fit after the address (1658880 bytes on 32-bit PAL), otherwise nothing is
    // written.
    if (p < g_card.memory || p > end || size_t(end - p) < bytes) return;
    for (int y = 0; y < lines; ++y)
        for (int x = 0; x < kCardRowPixels; ++x) {
            uint32_t v = xomsim::BackgroundPixel(x, y) | 0xFF000000u;
            size_t i = size_t(y) * kCardRowPixels + x;
            if (is16) {
                // Keeps the top five bits of each colour and sets the alpha bit: 0xFFFF8040 gives
                // 31, 16 and 8, packed as 0xFE08.
                uint16_t w = uint16_t(0x8000 | ((v >> 19) & 31) << 10 | ((v >> 11) & 31) << 5 | ((v >> 3) & 31));
                std::memcpy(p + i * 2, &w, 2);
            } else {
                std::memcpy(p + i * 4, &v, 4);
            }
        }
}

XOM_API void xom_yuv_rgb(void* address, void* destination) {
    Log("xom_yuv_rgb()");
    if (!g_card.ready || !address || !destination) return;
    size_t bytes = size_t(kCardRowPixels) * xomsim::Lines() * (g_card.type == kCardType16 ? 2 : 4);
    // Pixels are copied as stored, without colour conversion, so the destination needs room for a
    // full screen in the card's pixel size. memmove allows the two areas to overlap.
    std::memmove(destination, address, bytes);
}

// Only stores the request; Fields moves the window from the next blank on. The value is both the
// rows moved per field and the step that sets the roll period; a negative one moves the window
// back, with the period of step 1.
XOM_API void xom_service(int on, int unused, int value) {
    Log("xom_service(%d,%d,%d)", on, unused, value);
    g_card.serviceOn = on != 0;
    g_card.serviceValue = value;
}

XOM_API void xom_set_vblank_counter_number(int n) {
    Log("xom_set_vblank_counter_number(%d)", n);
    g_card.serviceEvents = 0;
}

XOM_API void WaitForXomSingleObject(int n) {
    Log("WaitForXomSingleObject(%d)", n);
    // Waits for one blank whatever n is, and returns at once when the card is not started.
    if (g_card.ready) xomsim::Blank();
}

// The readouts from here on do not log themselves, so checking the card leaves the recorded calls
// unchanged.
XOM_API const char* xomsim_call_log() { return g_card.log.c_str(); }
XOM_API void xomsim_clear_log() { g_card.log.clear(); }
XOM_API uint64_t xomsim_blank_count() { return g_card.blanks; }
XOM_API const uint8_t* xomsim_alpha_table() { return g_card.alphaTable; }
XOM_API int xomsim_key_mode() { return g_card.keyMode; }
XOM_API int xomsim_f_alpha() { return g_card.fAlpha; }
