// The compiled form of our resource templates (dialogs, menus, accelerators), written by the
// template compiler at build time and read by the user stand-in. Little-endian; strings are
// a 16-bit byte count and the GBK bytes. Every read checks the bytes left, so a damaged or
// cut resource is refused, never read past.
//
//   dialog:      "CGD1" style:u32 exStyle:u32 x:i16 y:i16 cx:i16 cy:i16 pointSize:u16
//                weight:u16 caption:str font:str menu:str class:str count:u16, then per
//                control: id:i32 style:u32 exStyle:u32 x:i16 y:i16 cx:i16 cy:i16 class:str text:str
//   menu:        "CGM1" items, where items = count:u16, then per item flags:u16 id:u32
//                text:str, and after a pop-up item (MF_POPUP) its own items
//   accelerators "CGA1" count:u16, then per entry flags:u8 key:u16 command:u16
//   tool bar:    "CGB1" cx:u16 cy:u16 count:u16, then the button ids (0: a separator);
//                RT_TOOLBAR (241), its images the RT_BITMAP of the same name
//   string table blocks (RT_STRING, name = id / 16 + 1): 16 strings, each length:u16 + bytes
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

constexpr char kDialogMagic[] = "CGD1";
constexpr char kMenuMagic[] = "CGM1";
constexpr char kAccelMagic[] = "CGA1";
constexpr char kToolBarMagic[] = "CGB1";

class TemplateReader {
public:
    TemplateReader(const uint8_t* data, size_t size) : p_(data), end_(data ? data + size : data) {}
    bool Magic(const char* m) {
        if (Left() < 4 || std::memcmp(p_, m, 4) != 0) return false;
        p_ += 4;
        return true;
    }
    bool U8(uint8_t* v) {
        if (Left() < 1) return false;
        *v = *p_++;
        return true;
    }
    bool U16(uint16_t* v) {
        if (Left() < 2) return false;
        *v = uint16_t(p_[0] | p_[1] << 8);
        p_ += 2;
        return true;
    }
    bool I16(int16_t* v) {
        uint16_t u;
        if (!U16(&u)) return false;
        *v = int16_t(u);
        return true;
    }
    bool U32(uint32_t* v) {
        if (Left() < 4) return false;
        *v = uint32_t(p_[0]) | uint32_t(p_[1]) << 8 | uint32_t(p_[2]) << 16 | uint32_t(p_[3]) << 24;
        p_ += 4;
        return true;
    }
    bool Str(std::string* s) {
        uint16_t n;
        if (!U16(&n) || Left() < n) return false;
        s->assign(reinterpret_cast<const char*>(p_), n);
        p_ += n;
        return true;
    }
    size_t Left() const { return size_t(end_ - p_); }

private:
    const uint8_t* p_;
    const uint8_t* end_;
};

class TemplateWriter {
public:
    void Magic(const char* m) {
        for (int i = 0; i < 4; ++i) bytes.push_back(uint8_t(m[i]));
    }
    void U8(uint8_t v) { bytes.push_back(v); }
    void U16(uint16_t v) {
        bytes.push_back(uint8_t(v));
        bytes.push_back(uint8_t(v >> 8));
    }
    void U32(uint32_t v) {
        for (int i = 0; i < 4; ++i) bytes.push_back(uint8_t(v >> (8 * i)));
    }
    void Str(const std::string& s) {
        U16(uint16_t(s.size()));
        bytes.insert(bytes.end(), s.begin(), s.end());
    }
    std::vector<uint8_t> bytes;
};
