// Character codes of the A calls: GBK double-byte codes, Windows-1252 single bytes, and the
// conversion of face names between GBK and UTF-8.
#include <iconv.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "platform/win/font_engine.h"

namespace gdi {

namespace {

// One converter per direction, opened once; the table remembers every code decoded.
uint32_t DecodeGbk(const unsigned char* bytes, size_t n) {
    // The static keeps a failed open too, so without the converter every call returns 0, which
    // callers read as "no character".
    static iconv_t cd = iconv_open("UTF-32LE", "CP936");
    if (cd == reinterpret_cast<iconv_t>(-1)) return 0;
    char in[2] = {char(bytes[0]), n > 1 ? char(bytes[1]) : '\0'};
    char* inp = in;
    size_t inLeft = n;
    uint32_t out = 0;
    // The four output bytes land directly in the integer, which relies on a little-endian host;
    // naming the byte order in the encoding also keeps a byte order mark out of the output.
    char* outp = reinterpret_cast<char*>(&out);
    size_t outLeft = sizeof out;
    // The descriptor is shared by all calls, so its state is reset in case an earlier conversion
    // stopped midway.
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    if (iconv(cd, &inp, &inLeft, &outp, &outLeft) == size_t(-1) || inLeft != 0) return 0;
    // A full buffer means exactly one character came out.
    return outLeft == 0 ? out : 0;
}

}  // namespace

// Returns 0 for a code that doesn't decode. 0xD6D0, for example, uses slot 0xD0 of block 0xD6 and
// gives U+4E2D.
uint32_t GbkToUnicode(UINT code) {
    if (code < 0x80) return code;
    if (code > 0xFFFF) return 0;
    // a block of 256 codes per lead byte, made when a code of it is first asked for: a face
    // name or a line of text touches a few blocks, not the whole table
    static std::unique_ptr<uint32_t[]> blocks[256];
    std::unique_ptr<uint32_t[]>& block = blocks[code >> 8];
    if (!block) {
        block.reset(new uint32_t[256]);
        // The filler is no Unicode value and marks a slot not yet tried. Zero couldn't serve,
        // since it records a failed decode, which is remembered as well.
        std::fill_n(block.get(), 256, 0xFFFFFFFFu);
    }
    uint32_t& slot = block[code & 0xFF];
    if (slot == 0xFFFFFFFFu) {
        unsigned char b[2];
        size_t n;
        if (code <= 0xFF) {
            b[0] = static_cast<unsigned char>(code);
            n = 1;
        } else {
            b[0] = static_cast<unsigned char>(code >> 8);
            b[1] = static_cast<unsigned char>(code);
            n = 2;
        }
        slot = DecodeGbk(b, n);
    }
    return slot;
}

uint32_t Cp1252ToUnicode(UINT code) {
    // Covers 0x80 to 0x9F, where Windows-1252 departs from Latin-1; zeros are unassigned codes.
    static const uint16_t high[32] = {
        0x20AC, 0, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
        0x2039, 0x0152, 0, 0x017D, 0, 0, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
        0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0, 0x017E, 0x0178};
    if (code < 0x80 || (code >= 0xA0 && code <= 0xFF)) return code;
    if (code < 0xA0) return high[code - 0x80];
    return 0;
}

// Returns the bytes consumed, or 0 at the end with code left unchanged.
int NextCode(const FontObject& font, const unsigned char* p, const unsigned char* end,
             UINT& code) {
    if (p >= end) return 0;
    // A lead byte that is last in the range or precedes a NUL is taken alone, so the pair never
    // reads past end.
    if (font.codePage == CodePage::Gbk && p[0] >= 0x81 && p[0] != 0xFF && p + 1 < end &&
        p[1] != 0) {
        code = (UINT(p[0]) << 8) | p[1];
        return 2;
    }
    code = p[0];
    return 1;
}

std::string GbkNameToUtf8(const char* gbk) {
    std::string out;
    const unsigned char* p = reinterpret_cast<const unsigned char*>(gbk);
    while (*p) {
        uint32_t u;
        // Testing the second byte keeps a dangling lead byte from carrying p over the terminator.
        if (p[0] >= 0x81 && p[0] != 0xFF && p[1]) {
            u = GbkToUnicode((UINT(p[0]) << 8) | p[1]);
            p += 2;
        } else {
            u = GbkToUnicode(p[0]);
            p += 1;
        }
        // An undecodable code stays visible and doesn't put a NUL into the name.
        if (u == 0) u = '?';
        if (u < 0x80) {
            out += char(u);
        } else if (u < 0x800) {
            out += char(0xC0 | (u >> 6));
            out += char(0x80 | (u & 0x3F));
        } else if (u < 0x10000) {
            // U+5B8B becomes E5 AE 8B here.
            out += char(0xE0 | (u >> 12));
            out += char(0x80 | ((u >> 6) & 0x3F));
            out += char(0x80 | (u & 0x3F));
        } else {
            out += char(0xF0 | (u >> 18));
            out += char(0x80 | ((u >> 12) & 0x3F));
            out += char(0x80 | ((u >> 6) & 0x3F));
            out += char(0x80 | (u & 0x3F));
        }
    }
    return out;
}

// On failure gbk keeps its old value; a result over 128 bytes counts as failure.
bool Utf8NameToGbk(const std::string& utf8, std::string& gbk) {
    static iconv_t cd = iconv_open("CP936", "UTF-8");
    if (cd == reinterpret_cast<iconv_t>(-1)) return false;
    std::vector<char> in(utf8.begin(), utf8.end());
    char out[128];
    char* inp = in.data();
    size_t inLeft = in.size();
    char* outp = out;
    size_t outLeft = sizeof out;
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    if (iconv(cd, &inp, &inLeft, &outp, &outLeft) == size_t(-1) || inLeft != 0) return false;
    gbk.assign(out, size_t(outp - out));
    return true;
}

}  // namespace gdi
