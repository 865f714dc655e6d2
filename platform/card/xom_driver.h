// The titling card's driver library (XOMDLL), here a simulated card of our own built as the
// module xomdll.so, which the card wrapper loads by name. The functions keep the driver's
// names and argument orders; results are given only where the driver gives one.
//
// The simulated card:
// - frame memory of kCardMemoryBytes: 32-bit ARGB pixels, or 16-bit 1555 ones on card type 5,
//   rows of 720 pixels; the 604-byte information block (bytes 68 and 72 the output window's
//   x and y, 76 source, 77 time base, 78 horizontal phase, 79 key delay, 80 genlock, 81 key
//   mode, 86 u16 subcarrier phase); the alpha table (entry j: the key value of pixel alpha j,
//   255 shows the background only), key mode and level, video levels. Key mode 3 shows the
//   frame store alone, 0 the input video alone, 1 and 2 key the memory over the video. A
//   started card has its window at the origin and key mode 0, until the settings are sent.
// - an output window: its origin chooses which memory rows and columns are on air; columns
//   wrap at 720, rows at the roll period of the card (the period of a 2-row step, or of the
//   vertical-blank service's step while it runs). Up scroll and left pan move the origin
//   forward, down scroll and right pan back; each takes effect at the next vertical blank,
//   which it waits for.
// - vertical blanks on the platform's clock: free-running (the default) a blank advances a
//   manual program clock (cgtest::UseManualClock, as the card host and the tests use) by one
//   field at once and takes no time; in real time it sleeps to the next field boundary
//   (20 ms PAL, 1001/60 ms NTSC).
// - the picture on air: the rows under the window keyed over the background (black, colour
//   bars or a picture), given at each blank whose picture differs from the last one to the
//   chosen sink: a folder of TGA frames named by the blank's number ("field_000123.tga"),
//   a window on the X display ($DISPLAY), or none.
//
// Settings, read at xom_init: the [card] section of card.ini in the system folder, each
// overridden by an environment variable:
//   type        ZOLCG_CARD             32 (32-bit, the default), 5, 6, 128, or none (no card)
//   board       ZOLCG_CARD_BOARD       the code is_xom_yuvboard_present answers (0)
//   sink        ZOLCG_CARD_SINK        none (default), tga or x11
//   out         ZOLCG_CARD_OUT         the sink's folder (default card-out)
//   background  ZOLCG_CARD_BACKGROUND  black (default), bars, or a picture: an uncompressed
//                                      24- or 32-bit TGA of 720 x 576 (480 on NTSC)
//   realtime    ZOLCG_CARD_REALTIME    1: blanks in real time
#pragma once

#include <cstdint>

#define XOM_API extern "C" __attribute__((visibility("default")))

constexpr int kCardMemoryBytes = 4 * 1024 * 1024 + 64 * 2880;  // 4 MiB and some rows
constexpr int kCardInfoBytes = 604;
constexpr int kCardRowPixels = 720;

// Card type codes of xom_card_type.
constexpr uint16_t kCardType32 = 1;
constexpr uint16_t kCardType16 = 5;
constexpr uint16_t kCardType6 = 6;
constexpr uint16_t kCardType128 = 128;

XOM_API void xom_e_set_card_to_pal_or_ntsc(uint8_t ntsc);
XOM_API void RemoveDakXomSysFromMemory();
XOM_API uint16_t xom_init();
XOM_API void xom_de_init();
XOM_API void xom_init_alpha_dac();
XOM_API void xom_init_alpha_pixel_reg(const uint8_t* table);
XOM_API void* get_mem_address();
XOM_API void* get_dve_mem_address();
XOM_API uint16_t xom_card_type();
XOM_API uint8_t is_xom_yuvboard_present();
XOM_API void get_xom_information(uint8_t* block);
XOM_API void set_xom_information(const uint8_t* block);
XOM_API void xom_genlock();
XOM_API void xom_key_delay();
XOM_API void xom_subph_addjust();
XOM_API void xom_horphase_delay();
XOM_API void xom_key_state(uint8_t mode);
XOM_API void xom_key_black(int a, int b, int c, int d);
XOM_API void xom_vo_gain(uint16_t value);
XOM_API void xom_vo_contrast(uint8_t value);
XOM_API void xom_vo_bright(uint8_t value);
XOM_API void xom_vo_colour_saturation(uint8_t value);
XOM_API void xom_sdi_horizonal_phase(uint16_t value);
XOM_API void xom_sdi_vertical_phase(uint16_t value);
XOM_API void xom_sdi_alpha_factor(uint8_t level);
XOM_API void xom_f_set_alpha(uint8_t value);
XOM_API void wait_vblank(int n);
XOM_API void xom_move_windows(int x, int y);
XOM_API void xom_get_orignate();
XOM_API void xom_up_scroll(int rows);
XOM_API void xom_down_scroll(int rows);
XOM_API void xom_left_pan(int pixels);
XOM_API void xom_right_pan(int pixels);
XOM_API void xom_yuvb_freeze(int on, int unused);
XOM_API void xom_grabe(void* address);
XOM_API void xom_yuv_rgb(void* address, void* destination);
XOM_API void xom_service(int on, int unused, int value);
XOM_API void xom_set_vblank_counter_number(int n);
XOM_API void WaitForXomSingleObject(int n);

// ---- the simulation's own controls (tests and hosts) ----
// Every driver call since the last clear, one line each: "name(arg, ...)"; memory accesses
// are not calls. The text stays valid until the next driver call.
XOM_API const char* xomsim_call_log();
XOM_API void xomsim_clear_log();
// Vertical blanks since the card was initialised.
XOM_API uint64_t xomsim_blank_count();
// The picture on air now: frame width x lines ARGB (alpha 255), rows top-down; returns the
// line count (576 PAL, 480 NTSC), 0 when the card is not initialised.
XOM_API int xomsim_on_air(uint32_t* destination);
// The alpha table, key mode and 16-bit alpha value as last sent (for tests).
XOM_API const uint8_t* xomsim_alpha_table();
XOM_API int xomsim_key_mode();
XOM_API int xomsim_f_alpha();
// Frames written by the TGA sink so far, and those it could not write (each file is written
// whole or not at all) with the first reason in one line (empty while none was lost).
XOM_API int xomsim_frames_written();
XOM_API int xomsim_frames_lost();
XOM_API const char* xomsim_sink_problem();
// Why the background picture set for the card is not shown, in one line; empty when it is
// (or none is set).
XOM_API const char* xomsim_background_problem();
// What the X11 window shows, read back from the display: as xomsim_on_air; 0 without a
// window.
XOM_API int xomsim_window_picture(uint32_t* destination);
