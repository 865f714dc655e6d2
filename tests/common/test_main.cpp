// Test entry: every test program starts with its own empty system folder and a headless
// display, so nothing a test does reaches the user's configuration or a screen.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

int main(int argc, char** argv) {
    const char* sys = std::getenv("ZOLCG_SYSTEM_DIR");
    if (sys && *sys) {
        std::error_code ec;
        std::filesystem::remove_all(sys, ec);
        std::filesystem::create_directories(sys, ec);
    }
    setenv("ZOLCG_HEADLESS", "1", 1);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
