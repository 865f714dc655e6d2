// The plug-in's resources that a host reads before it calls the entry: the property list
// (PIPL 16000) naming the plug-in an importer of "ZOL CG Files", and the import record
// (IMPT 1000) with the file-type code.
#pragma once

#include <cstddef>
#include <cstdint>

constexpr int kPiplResourceId = 16000;
constexpr int kImptResourceId = 1000;

const uint8_t* PiplResource(size_t* size);
const uint8_t* ImptResource(size_t* size);

// Registers both under the module that holds the address, and drops them again.
void RegisterPluginResources(const void* addressInModule);
void UnregisterPluginResources(const void* addressInModule);
