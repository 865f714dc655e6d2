// The property list and import record that a host reads before it calls the entry.
#include "app/plugin_resources.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/win/resource.h"

namespace {

// Puts the value together byte by byte, lowest first, so the offset needs no alignment: 06 00 00
// 00 gives 6.
uint32_t Le32(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

TEST(PluginResources, PropertyListLayout) {
    size_t size = 0;
    const uint8_t* p = PiplResource(&size);
    ASSERT_GE(size, 10u);
    // A ten-byte header comes first: a 16-bit 1, a 32-bit 0 and, at offset 6, the 32-bit property
    // count.
    EXPECT_EQ(p[0] | p[1] << 8, 1);
    EXPECT_EQ(Le32(p + 2), 0u);
    ASSERT_EQ(Le32(p + 6), 6u);
    // Keys and data are compared in stored byte order. The names start with their length, 0x11 for
    // 17 characters, padding spaces included; explicit sizes keep the zero bytes of the others.
    const struct {
        const char* key;
        std::string data;
    } expected[] = {
        {"dnik", "TPMI"},
        {"eman", std::string("\x11") + "ZOL CG Files     "},
        {"ANMe", std::string("\x11") + "ZOL CG Files     "},
        {"RVPe", std::string("\x02\x00\x01\x00", 4)},
        {"RVSe", std::string("\x01\x00\x00\x00", 4)},
        {"REVe", std::string("\x00\x00\x30\x00", 4)},
    };
    size_t at = 10;
    for (const auto& e : expected) {
        ASSERT_LE(at + 16, size);
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(p + at), 4), "MIB8");
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(p + at + 4), 4), e.key);
        EXPECT_EQ(Le32(p + at + 8), 0u);
        uint32_t length = Le32(p + at + 12);
        EXPECT_EQ(length, e.data.size()) << e.key;
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(p + at + 16), length), e.data);
        // The stored length leaves out the padding to four bytes: 18 bytes of name take 20, so the
        // next property starts 36 further on.
        at += 16 + ((length + 3) & ~3u);
    }
    EXPECT_EQ(at, size);

    const uint8_t* impt = ImptResource(&size);
    ASSERT_EQ(size, 6u);
    // Compared as raw bytes, since a string comparison would stop at the leading zeros.
    EXPECT_EQ(std::memcmp(impt, "\0\0_ACG", 6), 0);
}

TEST(PluginResources, FoundThroughTheModuleThatRegisters) {
    static const int self = 0;  // an address of this program
    RegisterPluginResources(&self);
    HRSRC pipl = FindResourceA(nullptr, MAKEINTRESOURCEA(kPiplResourceId), "PIPL");
    HRSRC impt = FindResourceA(nullptr, MAKEINTRESOURCEA(kImptResourceId), "IMPT");
    ASSERT_NE(pipl, nullptr);
    ASSERT_NE(impt, nullptr);
    size_t size = 0;
    // The same pointer is expected, not a copy; this call also sets the size checked next.
    EXPECT_EQ(LockResource(LoadResource(nullptr, pipl)), PiplResource(&size));
    EXPECT_EQ(SizeofResource(nullptr, pipl), size);
    UnregisterPluginResources(&self);
    EXPECT_EQ(FindResourceA(nullptr, MAKEINTRESOURCEA(kPiplResourceId), "PIPL"), nullptr);
}

}  // namespace
