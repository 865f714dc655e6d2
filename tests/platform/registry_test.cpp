/*
 * Checks the registry calls against a text store, registry.txt in the system folder, which the
 * fixture writes before each test and removes after it. Bracketed lines name a key from its root
 * down, and the lines below hold its values, with @ for the unnamed one. Tests open a key, query
 * it by handle and close it. The store is UTF-8, while names and data pass through the calls in
 * GBK.
 */
#include <sys/stat.h>

#include <cstring>
#include <fstream>

#include "platform/win/registry.h"
#include "platform_fixture.h"

class Registry : public ::testing::Test {
protected:
    // The mixed line ends are deliberate input: a carriage return must not become part of a name
    // or value, while the blank before it belongs to ZolCGPath.
    void SetUp() override { Write(U8(u8"# the program folder\n"
                                     u8"[HKEY_LOCAL_MACHINE\\SOFTWARE\\Kmx(Podak)公司\\Quib字幕\\2.84]\r\n"
                                     u8"ZolCGPath=C:\\Quib字幕\\ \r\n"
                                     u8"@=default\n"
                                     u8"[HKEY_CURRENT_USER\\SOFTWARE\\Only]\n"
                                     u8"User=1\n"
                                     u8"[]\nStray=x\n")); }
    void TearDown() override { std::filesystem::remove(SystemFolder() + "/registry.txt"); }
    void Write(const std::string& text) { std::ofstream(SystemFolder() + "/registry.txt", std::ios::binary) << text; }
};

const char* const kKey = "SOFTWARE\\Kmx(Podak)公司\\Quib字幕\\2.84";

TEST_F(Registry, ReadsTheProgramFolder) {
    HKEY key = nullptr;
    ASSERT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, kKey, 0, KEY_READ, &key), ERROR_SUCCESS);
    char buf[256];
    DWORD size = sizeof buf, type = 0;
    EXPECT_EQ(RegQueryValueExA(key, "ZolCGPath", nullptr, &type, reinterpret_cast<BYTE*>(buf), &size), ERROR_SUCCESS);
    EXPECT_STREQ(buf, "C:\\Quib字幕\\ ");  // GBK, as it stands after '='
    EXPECT_EQ(size, std::strlen(buf) + 1);
    EXPECT_EQ(type, REG_SZ);
    // A null name asks for the unnamed value. The size still holds 14 from the query before,
    // enough for "default" and its zero, 8 bytes.
    EXPECT_EQ(RegQueryValueExA(key, nullptr, nullptr, nullptr, reinterpret_cast<BYTE*>(buf), &size), ERROR_SUCCESS);
    EXPECT_STREQ(buf, "default");
    EXPECT_EQ(RegCloseKey(key), ERROR_SUCCESS);
    EXPECT_EQ(RegCloseKey(key), ERROR_INVALID_HANDLE);
    EXPECT_EQ(RegQueryValueExA(key, "ZolCGPath", nullptr, nullptr, nullptr, &size), ERROR_INVALID_HANDLE);
}

TEST_F(Registry, KeysAndNamesIgnoreCaseAndNestedOpensWork) {
    HKEY parent = nullptr, key = nullptr;
    ASSERT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, "software\\KMX(podak)公司", 0, KEY_READ, &parent), ERROR_SUCCESS);
    // An open key can stand in for a root; leading and trailing backslashes in the rest of the
    // path are ignored.
    ASSERT_EQ(RegOpenKeyExA(parent, "\\quib字幕\\2.84\\", 0, KEY_READ, &key), ERROR_SUCCESS);
    DWORD size = 0;
    // With no buffer the call succeeds and only reports the size needed.
    EXPECT_EQ(RegQueryValueExA(key, "zolcgpath", nullptr, nullptr, nullptr, &size), ERROR_SUCCESS);
    EXPECT_EQ(size, DWORD(std::strlen("C:\\Quib字幕\\ ") + 1));
    RegCloseKey(key);
    RegCloseKey(parent);
}

TEST_F(Registry, MissingKeysValuesAndShortBuffers) {
    // Starts as a non-null value so that the check below proves a failed open resets it to null.
    HKEY key = HKEY(uintptr_t(1));
    // SOFTWARE\Only exists, but under HKEY_CURRENT_USER, so the roots must be kept apart.
    EXPECT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE\\Only", 0, KEY_READ, &key), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(key, nullptr);
    // Only whole path parts match: Kmx is just the beginning of the stored name Kmx(Podak)公司.
    EXPECT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE\\Kmx", 0, KEY_READ, &key), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(RegOpenKeyExA(HKEY(uintptr_t(12)), "x", 0, KEY_READ, &key), ERROR_INVALID_HANDLE);

    ASSERT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, kKey, 0, KEY_READ, &key), ERROR_SUCCESS);
    char buf[8] = "keep";
    DWORD size = sizeof buf;
    EXPECT_EQ(RegQueryValueExA(key, "Other", nullptr, nullptr, reinterpret_cast<BYTE*>(buf), &size),
              ERROR_FILE_NOT_FOUND);
    EXPECT_STREQ(buf, "keep");
    // The value needs 14 bytes: 13 of GBK text and the zero. With 8 on offer the call fails and
    // reports the 14.
    EXPECT_EQ(RegQueryValueExA(key, "ZolCGPath", nullptr, nullptr, reinterpret_cast<BYTE*>(buf), &size), ERROR_MORE_DATA);
    EXPECT_STREQ(buf, "keep");  // nothing written
    EXPECT_EQ(size, DWORD(std::strlen("C:\\Quib字幕\\ ") + 1));

    std::filesystem::remove(SystemFolder() + "/registry.txt");  // no store: the key is gone too
    EXPECT_EQ(RegQueryValueExA(key, "ZolCGPath", nullptr, nullptr, nullptr, &size), ERROR_FILE_NOT_FOUND);
    HKEY again = nullptr;
    EXPECT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, kKey, 0, KEY_READ, &again), ERROR_FILE_NOT_FOUND);
    RegCloseKey(key);
}

// A store that is a folder or a FIFO reads as an empty registry, at once and without throwing.
TEST_F(Registry, AStoreThatIsNoFileIsAnEmptyRegistry) {
    const std::string store = SystemFolder() + "/registry.txt";
    for (bool fifo : {false, true}) {
        // Folder and FIFO take the place of the fixture's file under the same name. Opening a FIFO
        // for reading normally blocks until a writer comes, so a plain open would hang here.
        std::filesystem::remove_all(store);
        if (fifo)
            ASSERT_EQ(mkfifo(store.c_str(), 0600), 0);
        else
            std::filesystem::create_directory(store);
        HKEY key = nullptr;
        EXPECT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, kKey, 0, KEY_READ, &key), ERROR_FILE_NOT_FOUND)
            << (fifo ? "fifo" : "folder");
        // A null subkey opens the root itself, which works even when the store has nothing in it.
        ASSERT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, nullptr, 0, KEY_READ, &key), ERROR_SUCCESS);
        DWORD size = 0;
        EXPECT_EQ(RegQueryValueExA(key, "ZolCGPath", nullptr, nullptr, nullptr, &size), ERROR_FILE_NOT_FOUND);
        RegCloseKey(key);
    }
    std::filesystem::remove_all(store);
}
