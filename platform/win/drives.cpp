// Drive kinds and volume labels over the drive folders and the drives.ini setting.
#include <sys/stat.h>

#include <cctype>
#include <cstring>
#include <string>

#include "platform/win/kernel.h"
#include "platform/win/paths.h"

namespace {

// Answers questions about a drive from its letter. RootLetter turns the caller's root into an
// upper-case letter or 0, and KindOf turns that into a drive kind from the settings or, failing
// that, from the drive's folder. Both exported calls go through these two, so volume details are
// given only for letters whose kind is not DRIVE_NO_ROOT_DIR. No result is cached here between
// calls.
constexpr const char* kDriveSettings = "drives.ini";

// The upper-case letter of a root ("c:", "C:\"), 0 for anything else.
char RootLetter(LPCSTR root) {
    if (!root || !std::isalpha(static_cast<unsigned char>(root[0])) || root[1] != ':') return 0;
    // One trailing separator is allowed, so "C:/" passes while "C:\dir" gives 0.
    if (root[2] && !((root[2] == '\\' || root[2] == '/') && !root[3])) return 0;
    return char(std::toupper(static_cast<unsigned char>(root[0])));
}

std::string Setting(char letter, const char* key) {
    const char section[2] = {letter, 0};
    char value[260] = "";
    GetPrivateProfileStringA(section, key, "", value, sizeof value, kDriveSettings);
    return value;
}

UINT KindOf(char letter) {
    if (!letter) return DRIVE_NO_ROOT_DIR;
    const std::string kind = Setting(letter, "Kind");
    static const struct {
        const char* name;
        UINT kind;
    } kKinds[] = {{"removable", DRIVE_REMOVABLE}, {"fixed", DRIVE_FIXED}, {"remote", DRIVE_REMOTE}, {"cdrom", DRIVE_CDROM}};
    // A missing or unknown Kind matches no name and falls through to the folder test; a known one
    // wins even when the folder does not exist.
    for (const auto& k : kKinds)
        if (!strcasecmp(kind.c_str(), k.name)) return k.kind;
    // The letter arrives in upper case but the folder is named in lower case: 'C' looks for "c"
    // under DriveRoot().
    const std::string folder = DriveRoot() + "/" + char(std::tolower(static_cast<unsigned char>(letter)));
    struct stat st;
    if (::stat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return DRIVE_FIXED;
    return DRIVE_NO_ROOT_DIR;
}

}  // namespace

UINT WINAPI GetDriveTypeA(LPCSTR rootPathName) { return KindOf(RootLetter(rootPathName)); }

BOOL WINAPI GetVolumeInformationA(LPCSTR rootPathName, LPSTR volumeName, DWORD volumeNameSize, LPDWORD serialNumber,
                                  LPDWORD maxComponentLength, LPDWORD fileSystemFlags, LPSTR fileSystemName,
                                  DWORD fileSystemNameSize) {
    const char letter = RootLetter(rootPathName);
    if (KindOf(letter) == DRIVE_NO_ROOT_DIR) return FALSE;
    if (volumeName && volumeNameSize) CopyWholeChars(Setting(letter, "Label"), volumeName, volumeNameSize);
    if (serialNumber) *serialNumber = 0;
    if (maxComponentLength) *maxComponentLength = 255;
    if (fileSystemFlags) *fileSystemFlags = 0;
    if (fileSystemName && fileSystemNameSize) CopyWholeChars("FAT32", fileSystemName, fileSystemNameSize);
    return TRUE;
}
