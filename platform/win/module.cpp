// Modules over dlopen: Windows module names mapped to shared objects.
#include <dlfcn.h>
#include <link.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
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

}  // namespace

HMODULE WINAPI LoadLibraryA(LPCSTR fileName) {
    if (!fileName || !*fileName) return Fail(ERROR_MOD_NOT_FOUND);
    Search s = SearchFor(fileName, __builtin_return_address(0));
    DWORD error = ERROR_MOD_NOT_FOUND;
    for (const std::string& folder : s.folders) {
        for (const std::string& name : s.names) {
            std::string path = folder.empty() ? name : folder + "/" + name;
            struct stat st;
            if (!folder.empty() && (stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode))) continue;
            void* h = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
            if (!h) {
                if (!folder.empty()) error = ERROR_BAD_EXE_FORMAT;  // there, but not loadable
                continue;
            }
            link_map* map = nullptr;
            dlinfo(h, RTLD_DI_LINKMAP, &map);
            Module* m = Record(RealPath(map && map->l_name ? map->l_name : path));
            if (m->loads++ > 0) dlclose(h);  // one reference of ours is enough
            else m->loaded = h;
            return reinterpret_cast<HMODULE>(m);
        }
    }
    return Fail(error);
}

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
