// Inside the simulated card: its state and the helpers its two files share.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/card/xom_driver.h"

namespace xomsim {

struct Card {
    // settings
    bool present = true;
    uint16_t type = kCardType32;
    uint8_t board = 0;
    bool realtime = false;
    bool sinkTga = false;
    bool sinkWindow = false;
    std::string sinkFolder;
    std::string background;
    bool backgroundBars = false;
    // registers
    bool ntsc = false;
    bool ready = false;
    uint8_t info[kCardInfoBytes] = {};
    uint8_t alphaTable[256] = {};
    int keyMode = 0;
    int fAlpha = 0;
    bool frozen = false;
    int originX = 0;
    int originY = 0;
    bool serviceOn = false;
    int serviceValue = 0;
    uint64_t serviceEvents = 0;
    // memory and time
    uint8_t* memory = nullptr;  // kCardMemoryBytes
    uint8_t* dve = nullptr;
    uint64_t blanks = 0;
    bool paced = false;  // blanks wait for the fields of the program's clock
    // the sink
    std::vector<uint32_t> backgroundPicture;  // frame width x lines, or empty
    std::vector<uint32_t> lastWritten;
    std::vector<uint8_t> lastSources;  // what lastWritten was made of
    int framesWritten = 0;
    int framesLost = 0;             // pictures the TGA sink could not write
    std::string sinkProblem;        // the first reason, empty while none was lost
    std::string backgroundProblem;  // why the background picture is not shown
    std::string log;
};

extern Card g_card;

void Log(const char* format, ...) __attribute__((format(printf, 1, 2)));
int Lines();
int MemoryRows();
int RollPeriod(int step);
int WrapRows();
// The input video (what shows where the title is keyed out), ARGB.
uint32_t BackgroundPixel(int x, int y);
uint32_t Expand1555(uint16_t v);
void Fields(uint64_t count);
void Blank();
void ScrollBlank();
// The X11 window sink (xom_x11.cpp).
bool WindowOpen(int lines);
void WindowShow(const uint32_t* picture);
void WindowPump();
bool WindowPicture(uint32_t* destination);
void WindowClose();
void SinkStart();
void SinkBlank();
void SinkStop();

}  // namespace xomsim
