// The registry value of the program's key that the importer reads.
#include "model/shell_services.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "platform/win/paths.h"

namespace {

// Writes a small text registry, then looks up one value under the program's key and one that
// exists only under another key. A failed lookup must return false and leave the caller's buffer
// as it was.
TEST(ShellServicesTest, ReadsTheProgramsRegistryValue) {
    const std::filesystem::path store = std::filesystem::path(SystemFolder()) / "registry.txt";
    std::filesystem::create_directories(store.parent_path());
    {
        // the store is UTF-8
        std::ofstream out(store);
        out << reinterpret_cast<const char*>(u8"[HKEY_LOCAL_MACHINE\\SOFTWARE\\Kmx(Podak)公司\\Quib字幕\\2.84]\n")
            << "ZolCGPath=C:\\Quib\n"
            << "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Other]\nMissing=x\n";
    }
    // The stream's scope has ended, so the file is closed before it is read.
    char buffer[256];
    std::memset(buffer, '#', sizeof(buffer));
    ASSERT_TRUE(ReadAppRegValue("ZolCGPath", buffer));
    EXPECT_STREQ(buffer, "C:\\Quib");

    std::memset(buffer, '#', sizeof(buffer));
    EXPECT_FALSE(ReadAppRegValue("Missing", buffer));
    EXPECT_EQ(buffer[0], '#');
    std::filesystem::remove(store);
    // The name found earlier now fails, as the store is gone.
    EXPECT_FALSE(ReadAppRegValue("ZolCGPath", buffer));
    EXPECT_EQ(buffer[0], '#');
}

}  // namespace
