/*
 * Makes a unit show a picture file through its first fill layer. PicturePathFits tells beforehand
 * whether SetPictureLayer would cut the path; PictureUnitSize only measures, and applying the size
 * is left to the caller.
 */
#include "render/picture_unit.h"

#include <algorithm>
#include <cstring>

#include "model/title_model.h"
#include "model/title_unit.h"
#include "model/unit_record.h"
#include "platform/win/win_types.h"
#include "render/image_util.h"

namespace {

// The text that marks a picture unit.
constexpr char kPictureText[] = "\x14";

}  // namespace

bool PicturePathFits(const char* path) {
    // Looks one character past the limit, so 126 characters fit and 127 do not.
    return path && strnlen(path, kPicturePathChars + 1) <= size_t(kPicturePathChars);
}

void SetPictureLayer(FillLayer& layer, int16_t option, const char* path) {
    layer.fillKind = 3;
    layer.option = option;
    layer.alphaMode = 3;
    // Clearing first gives a cut path its NUL; it also means path must not point into this layer.
    std::memset(layer.pictureFile, 0, sizeof layer.pictureFile);
    if (path) std::memcpy(layer.pictureFile, path, strnlen(path, kPicturePathChars));
}

void PictureUnitSize(const char* path, int& width, int& height) {
    char copy[MAX_PATH] = "";
    if (path) CopyTextField(copy, path, sizeof copy);  // the size query lower-cases its argument
    int w = 0, h = 0;
    if (!copy[0] || !CImageUtil::GetImageSize(copy, w, h) || w <= 0 || h <= 0) w = 103, h = 106;
    width = std::min(w, int(g_frameWidth));
    height = std::min(h, int(g_frameHeight));
}

void DressPictureUnit(CTitleUnit& unit, const char* path, int item) {
    unit.m_item = item;
    CopyTextField(unit.m_text, kPictureText, sizeof unit.m_text);
    unit.m_effectFlags = 1;
    unit.m_penWidth = 0;
    unit.m_edgeWidth = 0;
    SetPictureLayer(unit.m_fill[0], 1, path);
}
