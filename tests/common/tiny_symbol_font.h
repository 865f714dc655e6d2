// A tiny TrueType font written by tests: two glyphs under a symbol encoding only, 'A' a
// square and 'B' a triangle, with the family name the test gives. At a character height of
// h pixels the square's black box is 0.8 h wide and tall, 0.1 h right of the glyph origin.
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace cgtest {

struct Bytes {
    std::vector<uint8_t> b;
    Bytes& u16(unsigned v) {
        b.push_back(uint8_t(v >> 8));
        b.push_back(uint8_t(v));
        return *this;
    }
    Bytes& u32(uint32_t v) { return u16(v >> 16).u16(v & 0xFFFF); }
    Bytes& pad(size_t to) {
        while (b.size() % to) b.push_back(0);
        return *this;
    }
};

inline std::vector<uint8_t> TinySymbolFont(const std::string& family) {
    std::vector<std::pair<std::string, Bytes>> t;
    Bytes head;
    head.u32(0x00010000).u32(0x00010000).u32(0).u32(0x5F0F3CF5).u16(0x000B).u16(1000);
    head.u32(0).u32(0).u32(0).u32(0);  // created, modified
    head.u16(100).u16(0).u16(900).u16(800).u16(0).u16(8).u16(2).u16(0).u16(0);
    Bytes hhea;
    hhea.u32(0x00010000).u16(800).u16(0x10000 - 200).u16(0).u16(1000).u16(0).u16(0).u16(900);
    hhea.u16(1).u16(0).u16(0).u16(0).u16(0).u16(0).u16(0).u16(0).u16(3);
    Bytes maxp;
    maxp.u32(0x00010000).u16(3).u16(4).u16(1).u16(0).u16(0).u16(2);
    for (int i = 0; i < 8; ++i) maxp.u16(0);
    Bytes hmtx;
    hmtx.u16(1000).u16(0).u16(1000).u16(100).u16(1000).u16(100);
    Bytes glyf;  // glyph 0 is empty
    glyf.u16(1).u16(100).u16(0).u16(900).u16(800).u16(3).u16(0);
    glyf.b.insert(glyf.b.end(), {1, 1, 1, 1});
    glyf.u16(100).u16(0).u16(800).u16(0);                          // x deltas
    glyf.u16(0).u16(800).u16(0).u16(0x10000 - 800);              // y deltas
    glyf.pad(4);
    const unsigned second = unsigned(glyf.b.size());
    glyf.u16(1).u16(100).u16(0).u16(900).u16(800).u16(2).u16(0);
    glyf.b.insert(glyf.b.end(), {1, 1, 1});
    glyf.u16(100).u16(400).u16(400);
    glyf.u16(0).u16(800).u16(0x10000 - 800);
    glyf.pad(4);
    Bytes loca;
    loca.u16(0).u16(0).u16(second / 2).u16(unsigned(glyf.b.size()) / 2);
    Bytes cmap;  // format 4 in the symbol encoding: 0xF041, 0xF042 to glyphs 1, 2
    cmap.u16(0).u16(1).u16(3).u16(0).u32(12);
    cmap.u16(4).u16(32).u16(0).u16(4).u16(4).u16(1).u16(0);
    cmap.u16(0xF042).u16(0xFFFF).u16(0).u16(0xF041).u16(0xFFFF);
    cmap.u16((1 - 0xF041) & 0xFFFF).u16(1).u16(0).u16(0);
    Bytes name;
    const std::string style = "Regular";
    std::vector<std::pair<unsigned, std::string>> strings = {{1, family}, {2, style}};
    name.u16(0).u16(4).u16(6 + 12 * 4);
    Bytes text;
    for (unsigned platform : {1u, 3u})
        for (auto& [id, s] : strings) {
            const size_t at = text.b.size();
            if (platform == 1) {
                text.b.insert(text.b.end(), s.begin(), s.end());
            } else {
                for (char ch : s) text.u16(uint8_t(ch));
            }
            name.u16(platform).u16(0).u16(platform == 3 ? 0x409 : 0).u16(id);
            name.u16(unsigned(text.b.size() - at)).u16(unsigned(at));
        }
    name.b.insert(name.b.end(), text.b.begin(), text.b.end());
    t = {{"cmap", cmap}, {"glyf", glyf}, {"head", head}, {"hhea", hhea}, {"hmtx", hmtx},
         {"loca", loca}, {"maxp", maxp}, {"name", name}};
    Bytes font;
    font.u32(0x00010000).u16(unsigned(t.size())).u16(128).u16(3).u16(unsigned(t.size()) * 16 - 128);
    uint32_t offset = uint32_t(12 + 16 * t.size());
    for (auto& [tag, data] : t) {
        data.pad(4);
        uint32_t sum = 0;
        for (size_t i = 0; i < data.b.size(); i += 4)
            sum += uint32_t(data.b[i]) << 24 | uint32_t(data.b[i + 1]) << 16 | uint32_t(data.b[i + 2]) << 8 | data.b[i + 3];
        font.b.insert(font.b.end(), tag.begin(), tag.end());
        font.u32(sum).u32(offset).u32(uint32_t(data.b.size()));
        offset += uint32_t(data.b.size());
    }
    for (auto& [tag, data] : t) font.b.insert(font.b.end(), data.b.begin(), data.b.end());
    return font.b;
}

// Writes the font to a file (a Linux path), making its folders.
inline void WriteTinySymbolFont(const std::string& path, const std::string& family) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    const std::vector<uint8_t> font = TinySymbolFont(family);
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(font.data()), std::streamsize(font.size()));
}

}  // namespace cgtest
