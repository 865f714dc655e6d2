// Resource registry: lookups by module, type and name, as the plug-in's host and the
// editor's loaders use them.
#include <gtest/gtest.h>

#include <cstring>

#include "platform/win/kernel.h"
#include "platform/win/resource.h"

namespace {

const char kPipl[] = "property list";
const unsigned char kImpt[6] = {0, 0, '_', 'A', 'C', 'G'};

TEST(Resources, FoundByNumberOrCaseInsensitiveText) {
    const void* self = &kPipl;  // the test program is the main module
    ASSERT_TRUE(RegisterResource(self, "PIPL", MAKEINTRESOURCEA(16000), kPipl, sizeof kPipl));
    ASSERT_TRUE(RegisterResource(self, "IMPT", MAKEINTRESOURCEA(1000), kImpt, sizeof kImpt));
    ASSERT_TRUE(RegisterResource(self, RT_DIALOG, "MainBox", kPipl, 4));

    HRSRC pipl = FindResourceA(nullptr, MAKEINTRESOURCEA(16000), "pipl");
    ASSERT_NE(pipl, nullptr);
    EXPECT_EQ(SizeofResource(nullptr, pipl), sizeof kPipl);
    EXPECT_EQ(LockResource(LoadResource(nullptr, pipl)), static_cast<const void*>(kPipl));

    HRSRC impt = FindResourceA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(1000), "IMPT");
    ASSERT_NE(impt, nullptr);
    EXPECT_EQ(std::memcmp(LockResource(LoadResource(nullptr, impt)), kImpt, 6), 0);

    EXPECT_NE(FindResourceA(nullptr, "MAINBOX", RT_DIALOG), nullptr);
    // a number never matches a text name, and the type must match
    EXPECT_EQ(FindResourceA(nullptr, MAKEINTRESOURCEA(16000), "IMPT"), nullptr);
    EXPECT_EQ(FindResourceA(nullptr, MAKEINTRESOURCEA(1000), RT_DIALOG), nullptr);
    EXPECT_EQ(FindResourceA(nullptr, "1000", "IMPT"), nullptr);
    UnregisterModuleResources(self);
}

TEST(Resources, EachModuleSeesOnlyItsOwn) {
    // an address inside the platform library names that library as the owner
    const void* platform = reinterpret_cast<const void*>(&FindResourceA);
    HMODULE lib = ModuleFromAddress(platform);
    ASSERT_NE(lib, nullptr);
    EXPECT_EQ(GetModuleHandleA("libcgplatform.so"), lib);

    ASSERT_TRUE(RegisterResource(platform, "IMPT", MAKEINTRESOURCEA(1000), kImpt, 2));
    EXPECT_EQ(FindResourceA(nullptr, MAKEINTRESOURCEA(1000), "IMPT"), nullptr);
    HRSRC r = FindResourceA(lib, MAKEINTRESOURCEA(1000), "IMPT");
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(SizeofResource(lib, r), 2u);

    // registering again replaces the entry
    ASSERT_TRUE(RegisterResource(platform, "impt", MAKEINTRESOURCEA(1000), kImpt, 6));
    EXPECT_EQ(FindResourceA(lib, MAKEINTRESOURCEA(1000), "IMPT"), r);
    EXPECT_EQ(SizeofResource(lib, r), 6u);

    UnregisterModuleResources(platform);
    EXPECT_EQ(FindResourceA(lib, MAKEINTRESOURCEA(1000), "IMPT"), nullptr);
    // a handle left over from before is refused rather than followed
    EXPECT_EQ(LoadResource(lib, r), nullptr);
    EXPECT_EQ(SizeofResource(lib, r), 0u);
}

}  // namespace
