// The titling card's driver library, loaded by name ("XOMDLL.dll") on first use. Each call
// goes to the library's function of the same name; without the library (or one of its
// functions) a call does nothing, xom_init answers 1 (not ready) and the address and
// query calls answer 0, so a machine without a card plays as one whose card did not start.
#pragma once

#include <cstdint>

namespace xomdll {

// The library and all its functions were found.
bool Loaded();
// Why not, in one line naming the library ("XOMDLL.dll cannot be loaded: PATH: it is cut
// short ..."); empty when it was.
const char* LoadFailure();

void xom_e_set_card_to_pal_or_ntsc(uint8_t ntsc);
void RemoveDakXomSysFromMemory();
uint16_t xom_init();
void xom_de_init();
void xom_init_alpha_dac();
void xom_init_alpha_pixel_reg(const uint8_t* table);
void* get_mem_address();
void* get_dve_mem_address();
uint16_t xom_card_type();
uint8_t is_xom_yuvboard_present();
void get_xom_information(uint8_t* block);
void set_xom_information(const uint8_t* block);
void xom_genlock();
void xom_key_delay();
void xom_subph_addjust();
void xom_horphase_delay();
void xom_key_state(uint8_t mode);
void xom_key_black(int a, int b, int c, int d);
void xom_vo_gain(uint16_t value);
void xom_vo_contrast(uint8_t value);
void xom_vo_bright(uint8_t value);
void xom_vo_colour_saturation(uint8_t value);
void xom_sdi_horizonal_phase(uint16_t value);
void xom_sdi_vertical_phase(uint16_t value);
void xom_sdi_alpha_factor(uint8_t level);
void xom_f_set_alpha(uint8_t value);
void wait_vblank(int n);
void xom_move_windows(int x, int y);
void xom_get_orignate();
void xom_up_scroll(int rows);
void xom_down_scroll(int rows);
void xom_left_pan(int pixels);
void xom_right_pan(int pixels);
void xom_yuvb_freeze(int on, int unused);
void xom_grabe(void* address);
void xom_yuv_rgb(void* address, void* destination);
void xom_service(int on, int unused, int value);
void xom_set_vblank_counter_number(int n);
void WaitForXomSingleObject(int n);

}  // namespace xomdll

// The information block's size and the bytes the wrapper uses.
constexpr int kXomInfoSize = 604;
constexpr int kXomInfoWindowX = 68;
constexpr int kXomInfoWindowY = 72;
constexpr int kXomInfoSource = 76;
constexpr int kXomInfoTimeBase = 77;
constexpr int kXomInfoHorPhase = 78;
constexpr int kXomInfoKeyDelay = 79;
constexpr int kXomInfoGenlock = 80;
constexpr int kXomInfoKeyMode = 81;
constexpr int kXomInfoSubPhase = 86;
