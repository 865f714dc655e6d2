/*
 * Checks that modules asked for by Windows names resolve to shared objects, and that failed calls
 * set the matching last error. The handles from loading, from lookup by name and from lookup by
 * address must agree.
 */
#include "platform_fixture.h"

namespace {
// Its only use is its address, which lies in the test program and not in the platform library.
int AddressInTheProgram() { return 1; }
}  // namespace

using Modules = PlatformTest;

TEST_F(Modules, WindowsNamesFindTheSharedObject) {
    // "CGPLATFORM.DLL" is found as libcgplatform.so beside the platform library
    HMODULE loaded = LoadLibraryA("CGPLATFORM.DLL");
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(GetModuleHandleA("cgplatform.dll"), loaded);
    EXPECT_EQ(ModuleFromAddress(reinterpret_cast<const void*>(&GetTickCount)), loaded);
    // the stand-ins have C++ names
    FARPROC proc = GetProcAddress(loaded, "_Z12GetTickCountv");
    EXPECT_EQ(reinterpret_cast<void*>(proc), reinterpret_cast<void*>(&GetTickCount));
    EXPECT_EQ(GetProcAddress(loaded, "NoSuchExport"), nullptr);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_PROC_NOT_FOUND));
    EXPECT_TRUE(FreeLibrary(loaded));
    EXPECT_FALSE(FreeLibrary(loaded));  // one load, one free
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_HANDLE));
    EXPECT_EQ(GetModuleHandleA("CgPlatform.dll"), loaded);  // still loaded by the program itself

    EXPECT_EQ(GetModuleHandleA(nullptr), ModuleFromAddress(reinterpret_cast<const void*>(&AddressInTheProgram)));
    EXPECT_NE(GetModuleHandleA(nullptr), loaded);
}

TEST_F(Modules, MissingAndBrokenModules) {
    EXPECT_EQ(LoadLibraryA("NoSuchDriver.dll"), nullptr);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_MOD_NOT_FOUND));
    EXPECT_EQ(GetModuleHandleA("DpsTitle.dll"), nullptr);
    Put("mods/dpstitle.so", "not a shared object");
    // ERROR_BAD_EXE_FORMAT, not ERROR_MOD_NOT_FOUND, shows that the lower-case .so was found under
    // the mixed-case .dll name and then rejected for its content.
    EXPECT_EQ(LoadLibraryA("C:\\Mods\\DpsTitle.dll"), nullptr);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_BAD_EXE_FORMAT));
    // A handle that no load returned must fail with an error.
    EXPECT_EQ(GetProcAddress(HMODULE(uintptr_t(16)), "x"), nullptr);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_HANDLE));
}
