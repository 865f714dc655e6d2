// Resource registry keyed by module handle.
#include "platform/win/resource.h"

#include <strings.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/win/kernel.h"

namespace {

// Keeps one process-wide list of resource entries, keyed by module, type and name, and answers the
// Windows lookup calls from it. RegisterResource adds or updates an entry, FindResourceA hands out
// the entry's own address as the HRSRC, and LoadResource and SizeofResource accept that handle
// only while the entry is listed. Key strings are copied, but the data stays the registering
// module's memory, so UnregisterModuleResources must run before that memory goes.
struct Resource {
    const void* module;
    bool typeIsId;
    WORD typeId;
    std::string typeName;
    bool nameIsId;
    WORD nameId;
    std::string nameName;
    const void* data;
    DWORD size;
};

std::vector<std::unique_ptr<Resource>>& Registry() {
    // Entries sit behind unique_ptr so that growth of the vector never moves them: their addresses
    // are the handles given out.
    static std::vector<std::unique_ptr<Resource>> registry;
    return registry;
}

bool KeyMatches(bool isId, WORD id, const std::string& text, LPCSTR key) {
    // A number is no readable address, so this test must come before strcasecmp. A numeric 5 does
    // not match the text "5".
    if (IS_INTRESOURCE(key))
        return isId && id == (WORD)(ULONG_PTR)key;
    return !isId && strcasecmp(text.c_str(), key) == 0;
}

const void* ModuleKey(HMODULE module) {
    return module ? module : GetModuleHandleA(nullptr);
}

Resource* FindEntry(const void* module, LPCSTR type, LPCSTR name) {
    for (auto& r : Registry()) {
        if (r->module == module && KeyMatches(r->typeIsId, r->typeId, r->typeName, type) &&
            KeyMatches(r->nameIsId, r->nameId, r->nameName, name))
            return r.get();
    }
    return nullptr;
}

bool IsRegistered(HRSRC resource) {
    for (auto& r : Registry())
        if (r.get() == reinterpret_cast<Resource*>(resource))
            return true;
    return false;
}

}  // namespace

BOOL RegisterResource(const void* addressInModule, LPCSTR type, LPCSTR name, const void* data,
                      DWORD size) {
    const void* key = ModuleFromAddress(addressInModule);
    if (!key || !type || !name || (!data && size))
        return FALSE;
    Resource* r = FindEntry(key, type, name);
    if (!r) {
        auto entry = std::make_unique<Resource>();
        entry->module = key;
        entry->typeIsId = IS_INTRESOURCE(type);
        entry->typeId = entry->typeIsId ? (WORD)(ULONG_PTR)type : 0;
        if (!entry->typeIsId)
            entry->typeName = type;
        entry->nameIsId = IS_INTRESOURCE(name);
        entry->nameId = entry->nameIsId ? (WORD)(ULONG_PTR)name : 0;
        if (!entry->nameIsId)
            entry->nameName = name;
        r = entry.get();
        Registry().push_back(std::move(entry));
    }
    // Reached for new and existing entries alike, so registering again keeps earlier handles valid
    // and they see the new data.
    r->data = data;
    r->size = size;
    return TRUE;
}

void UnregisterModuleResources(const void* addressInModule) {
    const void* key = ModuleFromAddress(addressInModule);
    if (!key)
        return;
    auto& reg = Registry();
    // Goes from the back, since erase shifts only the later entries, which were already visited.
    for (size_t i = reg.size(); i-- > 0;)
        if (reg[i]->module == key)
            reg.erase(reg.begin() + i);
}

HRSRC FindResourceA(HMODULE module, LPCSTR name, LPCSTR type) {
    if (!name || !type)
        return nullptr;
    return reinterpret_cast<HRSRC>(FindEntry(ModuleKey(module), type, name));
}

HGLOBAL LoadResource(HMODULE, HRSRC resource) {
    if (!resource || !IsRegistered(resource))
        return nullptr;
    return const_cast<void*>(reinterpret_cast<Resource*>(resource)->data);
}

LPVOID LockResource(HGLOBAL data) {
    // LoadResource has already returned the data's address, so nothing is left to convert.
    return data;
}

DWORD SizeofResource(HMODULE, HRSRC resource) {
    if (!resource || !IsRegistered(resource))
        return 0;
    return reinterpret_cast<Resource*>(resource)->size;
}
