// The one source of random numbers of the system (the dither of gradients and alpha
// patterns). It behaves as the C runtime's rand did: values 0 to 32767 from a linear
// congruential sequence, so a seed gives the same sequence on every run. Tests seed it to
// pin dithered pictures.
#pragma once

#include <cstdint>

class CRandomSource {
public:
    static constexpr int kMax = 32767;

    void Seed(uint32_t seed) { m_state = seed; }
    // The next value, 0 .. kMax.
    int Next() {
        m_state = m_state * 214013u + 2531011u;
        return static_cast<int>((m_state >> 16) & 0x7FFF);
    }

private:
    uint32_t m_state = 1;
};

extern CRandomSource g_randomSource;
