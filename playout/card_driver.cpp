// Calls through the driver library loaded by name; see card_driver.h.
#include "playout/card_driver.h"

#include <string>

#include "platform/win/kernel.h"

namespace {

// One pointer for each driver function, null until bound. GetProcAddress matches by name alone, so
// a wrong parameter or return type here still compiles and binds, and goes wrong only when called.
// A new function needs a member here, a Bind line in LoadTable and a wrapper in xomdll.
struct Table {
    void (*xom_e_set_card_to_pal_or_ntsc)(uint8_t) = nullptr;
    void (*RemoveDakXomSysFromMemory)() = nullptr;
    uint16_t (*xom_init)() = nullptr;
    void (*xom_de_init)() = nullptr;
    void (*xom_init_alpha_dac)() = nullptr;
    void (*xom_init_alpha_pixel_reg)(const uint8_t*) = nullptr;
    void* (*get_mem_address)() = nullptr;
    void* (*get_dve_mem_address)() = nullptr;
    uint16_t (*xom_card_type)() = nullptr;
    uint8_t (*is_xom_yuvboard_present)() = nullptr;
    void (*get_xom_information)(uint8_t*) = nullptr;
    void (*set_xom_information)(const uint8_t*) = nullptr;
    void (*xom_genlock)() = nullptr;
    void (*xom_key_delay)() = nullptr;
    void (*xom_subph_addjust)() = nullptr;
    void (*xom_horphase_delay)() = nullptr;
    void (*xom_key_state)(uint8_t) = nullptr;
    void (*xom_key_black)(int, int, int, int) = nullptr;
    void (*xom_vo_gain)(uint16_t) = nullptr;
    void (*xom_vo_contrast)(uint8_t) = nullptr;
    void (*xom_vo_bright)(uint8_t) = nullptr;
    void (*xom_vo_colour_saturation)(uint8_t) = nullptr;
    void (*xom_sdi_horizonal_phase)(uint16_t) = nullptr;
    void (*xom_sdi_vertical_phase)(uint16_t) = nullptr;
    void (*xom_sdi_alpha_factor)(uint8_t) = nullptr;
    void (*xom_f_set_alpha)(uint8_t) = nullptr;
    void (*wait_vblank)(int) = nullptr;
    void (*xom_move_windows)(int, int) = nullptr;
    void (*xom_get_orignate)() = nullptr;
    void (*xom_up_scroll)(int) = nullptr;
    void (*xom_down_scroll)(int) = nullptr;
    void (*xom_left_pan)(int) = nullptr;
    void (*xom_right_pan)(int) = nullptr;
    void (*xom_yuvb_freeze)(int, int) = nullptr;
    void (*xom_grabe)(void*) = nullptr;
    void (*xom_yuv_rgb)(void*, void*) = nullptr;
    void (*xom_service)(int, int, int) = nullptr;
    void (*xom_set_vblank_counter_number)(int) = nullptr;
    void (*WaitForXomSingleObject)(int) = nullptr;
    bool loaded = false;
    // Empty once the table is loaded; otherwise a full message that LoadFailure hands out.
    std::string failure;  // why it is not loaded
};

// Looks up one export and stores it in fn, whose type is deduced from the table member. Returns
// false when the export is absent, with fn left null.
template <typename Fn>
bool Bind(HMODULE lib, const char* name, Fn& fn, std::string& missing) {
    fn = reinterpret_cast<Fn>(reinterpret_cast<void*>(GetProcAddress(lib, name)));
    // The first absent name is kept and later ones do not replace it, so the message names one
    // function even when several are absent.
    if (!fn && missing.empty()) missing = name;
    return fn != nullptr;
}

// A library that lacks a function is no card at all.
Table LoadTable() {
    Table t;
    // The library is found by the normal Windows search order, as no folder is given.
    HMODULE lib = LoadLibraryA("XOMDLL.dll");
    if (!lib) {
        const std::string why = LastModuleLoadFailure();
        t.failure = why.empty() ? "XOMDLL.dll is not installed" : "XOMDLL.dll cannot be loaded: " + why;
        return t;
    }
    std::string missing;
    // The &= does not short-circuit, so each Bind below runs even after a failure. If xom_init and
    // wait_vblank were both absent, the message would be "XOMDLL.dll has no xom_init", since that
    // one is bound first.
    bool all = true;
    // The strings must match the export names letter for letter, odd spellings such as addjust and
    // horizonal included; correcting one would make the whole load fail.
    all &= Bind(lib, "xom_e_set_card_to_pal_or_ntsc", t.xom_e_set_card_to_pal_or_ntsc, missing);
    all &= Bind(lib, "RemoveDakXomSysFromMemory", t.RemoveDakXomSysFromMemory, missing);
    all &= Bind(lib, "xom_init", t.xom_init, missing);
    all &= Bind(lib, "xom_de_init", t.xom_de_init, missing);
    all &= Bind(lib, "xom_init_alpha_dac", t.xom_init_alpha_dac, missing);
    all &= Bind(lib, "xom_init_alpha_pixel_reg", t.xom_init_alpha_pixel_reg, missing);
    all &= Bind(lib, "get_mem_address", t.get_mem_address, missing);
    all &= Bind(lib, "get_dve_mem_address", t.get_dve_mem_address, missing);
    all &= Bind(lib, "xom_card_type", t.xom_card_type, missing);
    all &= Bind(lib, "is_xom_yuvboard_present", t.is_xom_yuvboard_present, missing);
    all &= Bind(lib, "get_xom_information", t.get_xom_information, missing);
    all &= Bind(lib, "set_xom_information", t.set_xom_information, missing);
    all &= Bind(lib, "xom_genlock", t.xom_genlock, missing);
    all &= Bind(lib, "xom_key_delay", t.xom_key_delay, missing);
    all &= Bind(lib, "xom_subph_addjust", t.xom_subph_addjust, missing);
    all &= Bind(lib, "xom_horphase_delay", t.xom_horphase_delay, missing);
    all &= Bind(lib, "xom_key_state", t.xom_key_state, missing);
    all &= Bind(lib, "xom_key_black", t.xom_key_black, missing);
    all &= Bind(lib, "xom_vo_gain", t.xom_vo_gain, missing);
    all &= Bind(lib, "xom_vo_contrast", t.xom_vo_contrast, missing);
    all &= Bind(lib, "xom_vo_bright", t.xom_vo_bright, missing);
    all &= Bind(lib, "xom_vo_colour_saturation", t.xom_vo_colour_saturation, missing);
    all &= Bind(lib, "xom_sdi_horizonal_phase", t.xom_sdi_horizonal_phase, missing);
    all &= Bind(lib, "xom_sdi_vertical_phase", t.xom_sdi_vertical_phase, missing);
    all &= Bind(lib, "xom_sdi_alpha_factor", t.xom_sdi_alpha_factor, missing);
    all &= Bind(lib, "xom_f_set_alpha", t.xom_f_set_alpha, missing);
    all &= Bind(lib, "wait_vblank", t.wait_vblank, missing);
    all &= Bind(lib, "xom_move_windows", t.xom_move_windows, missing);
    all &= Bind(lib, "xom_get_orignate", t.xom_get_orignate, missing);
    all &= Bind(lib, "xom_up_scroll", t.xom_up_scroll, missing);
    all &= Bind(lib, "xom_down_scroll", t.xom_down_scroll, missing);
    all &= Bind(lib, "xom_left_pan", t.xom_left_pan, missing);
    all &= Bind(lib, "xom_right_pan", t.xom_right_pan, missing);
    all &= Bind(lib, "xom_yuvb_freeze", t.xom_yuvb_freeze, missing);
    all &= Bind(lib, "xom_grabe", t.xom_grabe, missing);
    all &= Bind(lib, "xom_yuv_rgb", t.xom_yuv_rgb, missing);
    all &= Bind(lib, "xom_service", t.xom_service, missing);
    all &= Bind(lib, "xom_set_vblank_counter_number", t.xom_set_vblank_counter_number, missing);
    all &= Bind(lib, "WaitForXomSingleObject", t.WaitForXomSingleObject, missing);
    if (!all) {
        // A fresh table is returned instead of t, so the pointers already bound are dropped. The
        // wrappers then act as if there were no library, and a half-bound driver is not used.
        Table none;
        none.failure = "XOMDLL.dll has no " + missing;
        return none;
    }
    // Set last, so loaded implies that every pointer in the table is bound.
    t.loaded = true;
    return t;
}

// the library stays loaded for the life of the process, as a linked driver would
const Table& Driver() {
    // Filled on the first call and kept, with C++ making sure that concurrent first calls load it
    // once. A failure is kept too: installing the library later has no effect until the program is
    // restarted.
    static const Table table = LoadTable();
    return table;
}

}  // namespace

namespace xomdll {

// Like the other functions here, this loads the library if nothing has asked for it yet, so the
// first call may take longer.
bool Loaded() { return Driver().loaded; }

// The pointer stays valid as long as the static table lives, so callers need not copy or free it.
// It is an empty string, not null, when the driver is loaded.
const char* LoadFailure() { return Driver().failure.c_str(); }

// The pattern of the wrappers below: take the pointer from the table, call it if bound, do nothing
// otherwise. The call goes through f because the bare name here would be the wrapper itself.
void xom_e_set_card_to_pal_or_ntsc(uint8_t ntsc) {
    if (auto f = Driver().xom_e_set_card_to_pal_or_ntsc) f(ntsc);
}

// The table and the library stay as they are, so later wrapper calls still reach the driver.
void RemoveDakXomSysFromMemory() {
    if (auto f = Driver().RemoveDakXomSysFromMemory) f();
}

uint16_t xom_init() {
    auto f = Driver().xom_init;
    // Without the driver the result is 1, unlike the 0 of xom_card_type and
    // is_xom_yuvboard_present, so the fallbacks cannot be swapped or shared.
    return f ? f() : 1;
}

void xom_de_init() {
    if (auto f = Driver().xom_de_init) f();
}

void xom_init_alpha_dac() {
    if (auto f = Driver().xom_init_alpha_dac) f();
}

// Just the address is passed on; the table's length is not checked on this side.
void xom_init_alpha_pixel_reg(const uint8_t* table) {
    if (auto f = Driver().xom_init_alpha_pixel_reg) f(table);
}

// Null when there is no driver, so the result must be tested before anything is stored through it.
// The same holds for get_dve_mem_address.
void* get_mem_address() {
    auto f = Driver().get_mem_address;
    return f ? f() : nullptr;
}

void* get_dve_mem_address() {
    auto f = Driver().get_dve_mem_address;
    return f ? f() : nullptr;
}

// A 0 can mean that no driver is loaded; Loaded tells that case apart.
uint16_t xom_card_type() {
    auto f = Driver().xom_card_type;
    return f ? f() : 0;
}

uint8_t is_xom_yuvboard_present() {
    auto f = Driver().is_xom_yuvboard_present;
    return f ? f() : 0;
}

// Without the driver the block is left untouched, so the caller should fill it beforehand if it
// reads it afterwards.
void get_xom_information(uint8_t* block) {
    if (auto f = Driver().get_xom_information) f(block);
}

void set_xom_information(const uint8_t* block) {
    if (auto f = Driver().set_xom_information) f(block);
}

// This and the next three calls take no value and return none, so a caller cannot tell from them
// whether a driver was there.
void xom_genlock() {
    if (auto f = Driver().xom_genlock) f();
}

void xom_key_delay() {
    if (auto f = Driver().xom_key_delay) f();
}

void xom_subph_addjust() {
    if (auto f = Driver().xom_subph_addjust) f();
}

void xom_horphase_delay() {
    if (auto f = Driver().xom_horphase_delay) f();
}

void xom_key_state(uint8_t mode) {
    if (auto f = Driver().xom_key_state) f(mode);
}

void xom_key_black(int a, int b, int c, int d) {
    if (auto f = Driver().xom_key_black) f(a, b, c, d);
}

void xom_vo_gain(uint16_t value) {
    if (auto f = Driver().xom_vo_gain) f(value);
}

// The value is 8 bits wide, while xom_vo_gain takes 16: an int of 300 passed here would arrive as
// 44.
void xom_vo_contrast(uint8_t value) {
    if (auto f = Driver().xom_vo_contrast) f(value);
}

void xom_vo_bright(uint8_t value) {
    if (auto f = Driver().xom_vo_bright) f(value);
}

void xom_vo_colour_saturation(uint8_t value) {
    if (auto f = Driver().xom_vo_colour_saturation) f(value);
}

void xom_sdi_horizonal_phase(uint16_t value) {
    if (auto f = Driver().xom_sdi_horizonal_phase) f(value);
}

void xom_sdi_vertical_phase(uint16_t value) {
    if (auto f = Driver().xom_sdi_vertical_phase) f(value);
}

void xom_sdi_alpha_factor(uint8_t level) {
    if (auto f = Driver().xom_sdi_alpha_factor) f(level);
}

void xom_f_set_alpha(uint8_t value) {
    if (auto f = Driver().xom_f_set_alpha) f(value);
}

// Returns at once when no driver is loaded, so a loop paced by this call alone would run at full
// speed.
void wait_vblank(int n) {
    if (auto f = Driver().wait_vblank) f(n);
}

void xom_move_windows(int x, int y) {
    if (auto f = Driver().xom_move_windows) f(x, y);
}

void xom_get_orignate() {
    if (auto f = Driver().xom_get_orignate) f();
}

// The count goes to the driver unchanged in this and the other scroll and pan calls; sign and
// range are up to the caller.
void xom_up_scroll(int rows) {
    if (auto f = Driver().xom_up_scroll) f(rows);
}

void xom_down_scroll(int rows) {
    if (auto f = Driver().xom_down_scroll) f(rows);
}

void xom_left_pan(int pixels) {
    if (auto f = Driver().xom_left_pan) f(pixels);
}

void xom_right_pan(int pixels) {
    if (auto f = Driver().xom_right_pan) f(pixels);
}

// The second argument is still passed on, because the driver's function is declared with two
// parameters.
void xom_yuvb_freeze(int on, int unused) {
    if (auto f = Driver().xom_yuvb_freeze) f(on, unused);
}

void xom_grabe(void* address) {
    if (auto f = Driver().xom_grabe) f(address);
}

// Both are untyped pointers, so the compiler would not notice if address and destination were
// swapped.
void xom_yuv_rgb(void* address, void* destination) {
    if (auto f = Driver().xom_yuv_rgb) f(address, destination);
}

void xom_service(int on, int unused, int value) {
    if (auto f = Driver().xom_service) f(on, unused, value);
}

void xom_set_vblank_counter_number(int n) {
    if (auto f = Driver().xom_set_vblank_counter_number) f(n);
}

// As with wait_vblank, there is no wait at all without the driver.
void WaitForXomSingleObject(int n) {
    if (auto f = Driver().WaitForXomSingleObject) f(n);
}

}  // namespace xomdll
