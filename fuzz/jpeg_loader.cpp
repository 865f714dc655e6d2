// Fuzz target: the JPEG picture loader.
#include "fuzz/picture_loader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return FuzzPictureLoader(data, size, ".jpg");
}
