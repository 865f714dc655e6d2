// Modules over dlopen: Windows module names mapped to shared objects.
#include <dlfcn.h>
#include <elf.h>
#include <fcntl.h>
#include <link.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/win/kernel.h"
#include "platform/win/paths.h"

namespace {

// One record per shared object (or the program), kept for the life of the process so that a
// module handle stays one value. HMODULE is the record's address.
struct Module {
    std::string path;      // real path; empty for the program
    void* loaded = nullptr;  // our dlopen handle while loads > 0
    int loads = 0;
};

std::map<std::string, std::unique_ptr<Module>> g_modules;

Module* Record(const std::string& path) {
    auto& m = g_modules[path];
    if (!m) {
        m = std::make_unique<Module>();
        m->path = path;
    }
    return m.get();
}

Module* Known(HMODULE h) {
    for (auto& [path, m] : g_modules)
        if (reinterpret_cast<HMODULE>(m.get()) == h) return m.get();
    return nullptr;
}

std::string RealPath(const std::string& p) {
    char buf[PATH_MAX];
    return realpath(p.c_str(), buf) ? std::string(buf) : p;
}

std::string Folder(const std::string& p) {
    size_t slash = p.find_last_of('/');
    return slash == std::string::npos ? std::string() : p.substr(0, slash);
}

std::string ObjectPath(const void* address) {
    Dl_info info;
    link_map* map = nullptr;
    if (!dladdr1(address, &info, reinterpret_cast<void**>(&map), RTLD_DL_LINKMAP) || !map) return "";
    return map->l_name && *map->l_name ? RealPath(map->l_name) : "";
}

// The folder of the object holding an address (the program's for the program).
std::string ObjectFolder(const void* address) {
    std::string path = ObjectPath(address);
    return Folder(path.empty() ? RealPath("/proc/self/exe") : path);
}

std::string Lower(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return s;
}

// Where and under which file names a Windows module name is looked for.
struct Search {
    std::vector<std::string> folders;  // empty entry: the library path
    std::vector<std::string> names;    // UTF-8
};

Search SearchFor(const char* windowsName, const void* caller) {
    std::string name = windowsName;
    size_t split = std::string::npos;
    for (size_t i = 0; i < name.size(); i += IsGbkLead(static_cast<unsigned char>(name[i])) ? 2 : 1)
        if (name[i] == '\\' || name[i] == '/' || name[i] == ':') split = i;
    Search s;
    std::string base = name.substr(split == std::string::npos ? 0 : split + 1);
    if (split != std::string::npos) {
        s.folders.push_back(MapWindowsPath(name.substr(0, split + 1).c_str()));
    } else {
        s.folders.push_back(ObjectFolder(caller));
        s.folders.push_back(ObjectFolder(reinterpret_cast<const void*>(&LoadLibraryA)));
        s.folders.push_back(Folder(RealPath("/proc/self/exe")));
        s.folders.push_back("");
    }
    std::string file = GbkToUtf8(base);
    size_t dot = file.find_last_of('.');
    std::string stem = dot == std::string::npos ? file : file.substr(0, dot);
    for (const std::string& n : {file, Lower(stem) + ".so", "lib" + Lower(stem) + ".so", stem + ".so", "lib" + stem + ".so"}) {
        bool seen = false;
        for (const std::string& have : s.names) seen = seen || have == n;
        if (!seen) s.names.push_back(n);
    }
    return s;
}

struct LoadedObject {
    std::string path;
    std::string name;  // the file name, lower case
};

std::vector<LoadedObject> LoadedObjects() {
    std::vector<LoadedObject> all;
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* data) {
            if (info->dlpi_name && *info->dlpi_name) {
                std::string path = RealPath(info->dlpi_name);
                static_cast<std::vector<LoadedObject>*>(data)->push_back({path, Lower(path.substr(path.find_last_of('/') + 1))});
            }
            return 0;
        },
        &all);
    return all;
}

HMODULE Fail(DWORD error) {
    SetLastError(error);
    return nullptr;
}

thread_local std::string g_loadFailure;

// [offset, offset + size) lies within a file of length bytes.
bool Within(uint64_t offset, uint64_t size, uint64_t length) {
    return offset <= length && size <= length - offset;
}

#if defined(__x86_64__)
constexpr uint16_t kMachine = EM_X86_64;
#elif defined(__aarch64__)
constexpr uint16_t kMachine = EM_AARCH64;
#else
constexpr uint16_t kMachine = EM_NONE;
#endif

// Why a shared object's file cannot be loaded, read from its own headers; empty when every
// part they place lies within the file. The loader maps segments without looking at the
// file's length, and a segment past the end of a cut file faults when it is first touched.
std::string ElfFault(const std::string& path) {
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return std::string("it cannot be opened (") + std::strerror(errno) + ")";
    struct stat st;
    std::string fault;
    Elf64_Ehdr eh{};
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        fault = "it is not a regular file";
    } else if (pread(fd, &eh, sizeof eh, 0) != ssize_t(sizeof eh) || std::memcmp(eh.e_ident, ELFMAG, SELFMAG) != 0) {
        fault = "it is not a shared object (no ELF header)";
    } else if (eh.e_ident[EI_CLASS] != ELFCLASS64 || eh.e_ident[EI_DATA] != ELFDATA2LSB ||
               eh.e_type != ET_DYN || (kMachine != EM_NONE && eh.e_machine != kMachine)) {
        fault = "it is not a shared object for this machine";
    } else {
        const uint64_t length = uint64_t(st.st_size);
        const uint64_t table = uint64_t(eh.e_phnum) * eh.e_phentsize;
        if (eh.e_phentsize != sizeof(Elf64_Phdr) || eh.e_phnum == 0 || !Within(eh.e_phoff, table, length)) {
            fault = "it is cut short (its program headers lie past its end)";
        } else if (eh.e_shoff != 0 && !Within(eh.e_shoff, uint64_t(eh.e_shnum) * eh.e_shentsize, length)) {
            fault = "it is cut short (its section headers lie past its end)";
        } else {
            std::vector<Elf64_Phdr> ph(eh.e_phnum);
            if (pread(fd, ph.data(), table, off_t(eh.e_phoff)) != ssize_t(table)) {
                fault = "its program headers cannot be read";
            } else {
                for (const Elf64_Phdr& p : ph)
                    if (p.p_type != PT_NULL && !Within(p.p_offset, p.p_filesz, length)) {
                        fault = "it is cut short (" + std::to_string(length) + " bytes where its segments need " +
                                std::to_string(p.p_offset + p.p_filesz) + ")";
                        break;
                    }
            }
        }
    }
    close(fd);
    return fault;
}

}  // namespace

HMODULE WINAPI LoadLibraryA(LPCSTR fileName) {
    g_loadFailure.clear();
    if (!fileName || !*fileName) return Fail(ERROR_MOD_NOT_FOUND);
    Search s = SearchFor(fileName, __builtin_return_address(0));
    DWORD error = ERROR_MOD_NOT_FOUND;
    for (const std::string& folder : s.folders) {
        for (const std::string& name : s.names) {
            std::string path = folder.empty() ? name : folder + "/" + name;
            struct stat st;
            if (!folder.empty() && (stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode))) continue;
            // a file that is there is checked against its own headers before it is mapped
            const std::string fault = folder.empty() ? std::string() : ElfFault(path);
            void* h = fault.empty() ? dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL) : nullptr;
            if (!h) {
                if (folder.empty()) continue;
                // the first file of the name is the module, as on Windows: one that is there
                // but cannot be loaded ends the search
                const char* why = fault.empty() ? dlerror() : nullptr;
                g_loadFailure = path + ": " + (fault.empty() ? (why ? why : "it cannot be loaded") : fault);
                return Fail(ERROR_BAD_EXE_FORMAT);
            }
            link_map* map = nullptr;
            dlinfo(h, RTLD_DI_LINKMAP, &map);
            Module* m = Record(RealPath(map && map->l_name ? map->l_name : path));
            if (m->loads++ > 0) dlclose(h);  // one reference of ours is enough
            else m->loaded = h;
            g_loadFailure.clear();
            return reinterpret_cast<HMODULE>(m);
        }
    }
    return Fail(error);
}

const char* LastModuleLoadFailure() { return g_loadFailure.c_str(); }

BOOL WINAPI FreeLibrary(HMODULE module) {
    Module* m = Known(module);
    if (!m || m->loads == 0) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    if (--m->loads == 0) {
        dlclose(m->loaded);
        m->loaded = nullptr;
    }
    return TRUE;
}

FARPROC WINAPI GetProcAddress(HMODULE module, LPCSTR procName) {
    Module* m = Known(module);
    if (!m) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    if (reinterpret_cast<uintptr_t>(procName) < 0x10000) {  // ordinals are not kept
        SetLastError(ERROR_PROC_NOT_FOUND);
        return nullptr;
    }
    void* h = m->path.empty() ? dlopen(nullptr, RTLD_NOW) : dlopen(m->path.c_str(), RTLD_NOW | RTLD_NOLOAD);
    if (!h) {
        SetLastError(ERROR_MOD_NOT_FOUND);
        return nullptr;
    }
    void* sym = dlsym(h, procName);
    dlclose(h);
    if (!sym) SetLastError(ERROR_PROC_NOT_FOUND);
    return reinterpret_cast<FARPROC>(sym);
}

HMODULE WINAPI GetModuleHandleA(LPCSTR moduleName) {
    if (!moduleName) return reinterpret_cast<HMODULE>(Record(""));
    Search s = SearchFor(moduleName, __builtin_return_address(0));
    bool anyFolder = s.folders.size() > 1;
    for (const LoadedObject& o : LoadedObjects()) {
        if (!anyFolder && Folder(o.path) != RealPath(s.folders[0])) continue;
        for (const std::string& name : s.names)
            if (o.name == Lower(name)) return reinterpret_cast<HMODULE>(Record(o.path));
    }
    return Fail(ERROR_MOD_NOT_FOUND);
}

HMODULE ModuleFromAddress(const void* address) {
    Dl_info info;
    if (!address || !dladdr(address, &info)) return nullptr;
    return reinterpret_cast<HMODULE>(Record(ObjectPath(address)));
}
