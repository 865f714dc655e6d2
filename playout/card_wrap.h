// CCardWrap: the only door to the titling card. It owns the card's settings record, knows
// whether the card is ready, where its frame memory is and which TV standard it runs, and
// turns each setting into the driver's calls (playout/card_driver.h).
//
// While the card is not ready (its initialisation did not answer 0) the settings are still
// stored in the record, so that they are saved, but nothing is sent; drawing, key levels,
// fades, bars, clears, window moves and grabs do nothing. The scroll, pan, vertical-blank
// and service calls go to the driver in any case.
#pragma once

#include <cstdint>

#include "model/card_record.h"

class CCardWrap {
public:
    // standard: 0 PAL, 1 NTSC.
    explicit CCardWrap(int standard);

    // Sends the whole record; reinitialise non-zero starts the card again first.
    void ApplyRecord(int reinitialise);
    void DeInit();
    void* GetMemAddress();
    void RefreshRect(int x, int y, int width, int height);
    bool Ready() const { return m_status == 0; }

    void SetKeyState(int state);
    void SetInputSource(int source);
    void SetTimeBase(int timeBase);
    void SetGenlockType(int genlock);
    void SetVoGain(int gain);
    void SetVoContrast(int contrast);
    void SetVoBright(int bright);
    void SetVoColourSaturation(int saturation);
    void SetKeyDelay(int delay);
    void SetSubphAdjust(int phase);
    void SetHorphaseDelay(int phase);

    bool Is16Bit();
    // level 0 hides the title, 255 keys it fully; one vertical blank each.
    void SetKeyLevel(int level);
    // speed 0..9 (faster with a higher speed); a higher speed fades as 9.
    void FadeIn(int speed);
    void FadeOut(int speed);
    void LoadDefaults(CardRecord* record);
    void ColourBars(int rows);
    void Clear();

    void MoveWindows(int x, int y);
    void GetOrigin(int* x, int* y);
    void WaitVblank(int n);
    // Rows of card memory after which the card's scrolling wraps, for a step in rows.
    int GetRollPeriod(int step);
    int UpScroll(int rows, int ignored);
    void DownScroll(int rows);
    void LeftPan(int pixels);
    void RightPan(int pixels);
    // 1 when a frame of the input was grabbed into destination, 0 when the card is not ready.
    int GrabFrame(void* destination);
    void StartVblankService(int value);
    void WaitVblankEvent();
    void StopVblankService(int value);

    // ---- fields, in order ----
    CardRecord m_record;
    uint32_t* m_memory;    // null when the card is not ready
    void* m_dveMemory;
    uint16_t* m_memory16;  // the frame memory as 16-bit pixels
    uint32_t m_status;     // 0 ready
    int32_t m_standard;    // 0 PAL, 1 NTSC

private:
    // Reads the information block, changes one byte, writes it back; false when not ready.
    bool UpdateInfo(int offset, uint8_t value);
    void InitCard();
};
