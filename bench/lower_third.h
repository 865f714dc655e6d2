// The lower third of the side-by-side comparison with libass: two lines of twenty Chinese
// characters in 40-pixel cells with square glyphs, a white face, a 2-pixel black edge, one
// hard shadow at (4, 4) of alpha 0x99 and a 5 x 5 shadow blur, at the bottom left of a
// 720 x 576 frame. The first line is set in 宋体 (AR PL UMing), the second in 黑体
// (WenQuanYi Zen Hei).
//
// Variant 0 carries the texts of the comparison; the others carry other characters, so
// that a run which opens the variants in turn asks for more glyphs than any cache keeps.
#pragma once

#include <cstdint>
#include <string>

namespace lower_third {

constexpr int kVariants = 3;
constexpr int kFrames = 100;    // 25 in, 50 held, 25 out
constexpr int kHoldFrame = 50;  // a frame of the hold

// Builds the title in the title model (screen 0) and saves it as an animation title file at
// a Linux path. wipeIn is the screen's wipe-in kind: -1 lets the units play individually;
// hold is the length of the hold in frames; flags, when not 0, replaces the units' effect
// flags (to write the same title with other kinds of face, edge, shadow and blur).
bool WriteTitle(const std::string& path, int wipeIn, int variant, int hold = 50,
                uint32_t flags = 0);

// The same lower third as an ASS script (UTF-8).
std::string AssScript(int variant);

// The forty characters of a variant on one line with the same look, crawling right to left
// over the bottom of the frame: a crawl screen of one item at speed 1 (8 columns a frame),
// and in ASS the Banner effect at 4 ms a pixel (10 columns a frame).
bool WriteCrawl(const std::string& path, int variant);
std::string AssCrawlScript(int variant);

}  // namespace lower_third
