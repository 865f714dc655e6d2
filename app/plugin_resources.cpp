/*
 * Builds the property list in memory, byte by byte with the low byte first, and registers it with
 * a fixed six-byte record under the module that holds a given address. Both blocks have static
 * storage, so the pointers given out outlast the calls.
 */
#include "app/plugin_resources.h"

#include <cstring>
#include <vector>

#include "platform/win/resource.h"

namespace {

void Put16(std::vector<uint8_t>& out, uint16_t v) {
    out.push_back(uint8_t(v));
    out.push_back(uint8_t(v >> 8));
}

void Put32(std::vector<uint8_t>& out, uint32_t v) {
    Put16(out, uint16_t(v));
    Put16(out, uint16_t(v >> 16));
}

// One property: vendor and key of four characters each, stored in reverse byte order as the
// host's property lists hold them, a 0, the data length and the data padded to four bytes.
void PutProperty(std::vector<uint8_t>& out, const char* key, const std::vector<uint8_t>& data) {
    out.insert(out.end(), {'M', 'I', 'B', '8'});
    out.insert(out.end(), key, key + 4);
    Put32(out, 0);
    Put32(out, uint32_t(data.size()));
    out.insert(out.end(), data.begin(), data.end());
    // The outer % 4 keeps aligned data from gaining four zeros: 18 bytes get 2, 4 bytes get none.
    // The length written above stays unpadded.
    out.insert(out.end(), (4 - data.size() % 4) % 4, 0);
}

std::vector<uint8_t> BuildPipl() {
    const char name[] = "ZOL CG Files     ";
    // sizeof counts the NUL, so the length byte is 17 for the 17 characters.
    std::vector<uint8_t> pascalName = {uint8_t(sizeof name - 1)};
    pascalName.insert(pascalName.end(), name, name + sizeof name - 1);
    std::vector<uint8_t> out;
    Put16(out, 1);
    Put32(out, 0);
    // The number of properties that follow; it must change with the PutProperty calls below.
    Put32(out, 6);
    PutProperty(out, "dnik", {'T', 'P', 'M', 'I'});
    PutProperty(out, "eman", pascalName);
    PutProperty(out, "ANMe", pascalName);
    PutProperty(out, "RVPe", {2, 0, 1, 0});
    PutProperty(out, "RVSe", {1, 0, 0, 0});
    PutProperty(out, "REVe", {0, 0, 48, 0});
    return out;
}

const uint8_t kImpt[6] = {0, 0, '_', 'A', 'C', 'G'};

}  // namespace

const uint8_t* PiplResource(size_t* size) {
    // Built on the first call. When that comes from LibraryLoad's constructor, the vector is
    // destroyed only after its destructor has unregistered the resources.
    static const std::vector<uint8_t> pipl = BuildPipl();
    *size = pipl.size();
    return pipl.data();
}

const uint8_t* ImptResource(size_t* size) {
    *size = sizeof kImpt;
    return kImpt;
}

void RegisterPluginResources(const void* addressInModule) {
    size_t size = 0;
    const uint8_t* pipl = PiplResource(&size);
    RegisterResource(addressInModule, "PIPL", MAKEINTRESOURCEA(kPiplResourceId), pipl, DWORD(size));
    const uint8_t* impt = ImptResource(&size);
    RegisterResource(addressInModule, "IMPT", MAKEINTRESOURCEA(kImptResourceId), impt, DWORD(size));
}

void UnregisterPluginResources(const void* addressInModule) {
    UnregisterModuleResources(addressInModule);
}
