// What a unit plays besides its key frames: the highlight presets that recolour it for a
// moment, and whether it plays a picture animation or a generated effect. Making the source
// itself is the effects folder's (CTitleUnit::CreateEffectSource).
#include <cstring>
#include <initializer_list>

#include "model/title_unit.h"

namespace {

// True when a name field names an animation file; the field need not hold its NUL.
bool NamesAnimation(const char* name, size_t size) {
    char text[260] = {};
    std::memcpy(text, name, size < sizeof text - 1 ? size : sizeof text - 1);
    return std::strstr(text, ".FLS") || std::strstr(text, ".fls");
}

template <size_t N>
bool NamesAnimation(const char (&name)[N]) {
    return NamesAnimation(name, N);
}

template <size_t N, size_t M>
void CopyName(char (&to)[N], const char (&from)[M]) {
    const size_t n = N < M ? N : M;
    std::memcpy(to, from, n);
    to[N - 1] = 0;
}

}  // namespace

int CTitleUnit::ApplyMarkerPreset(int code) {
    uint32_t colour;
    switch (code) {
    case 101: colour = 0xFFFF0000u; break;
    case 102: colour = 0xFF00FF00u; break;
    case 103: colour = 0xFF0000FFu; break;
    case 104: colour = 0xFFFFFF00u; break;
    default: return 0;
    }
    m_blurAmount = 12;
    m_effectFlags = 0x10131;
    m_edgeWidth = 2;
    for (int layer : {1, 3}) {
        m_fill[layer].fillKind = 0;
        m_fill[layer].colour = colour;
    }
    return 1;
}

int CTitleUnit::GetAnimationSource() {
    const bool picture = NamesAnimation(m_fill[0].pictureFile);
    if (picture) CopyName(m_effectFile, m_fill[0].pictureFile);
    if (!NamesAnimation(m_effectFile))
        return m_playMode >= PM_PAGE_CURL && m_playMode <= PM_HANDWRITING ? 2 : 0;
    if (picture) return 1;
    // an animation named only in the effect string is dropped
    m_effectFile[0] = 0;
    return 0;
}

int CTitleUnit::PrepareLogoAnimation() {
    if (m_kind != UK_CORNER_LOGO && m_kind != UK_STATION_LOGO) return 0;
    if (!NamesAnimation(m_fill[0].pictureFile)) return 0;
    CopyName(m_effectFile, m_fill[0].pictureFile);
    return 1;
}

void CTitleUnit::FreeComposedImage() {
    delete[] m_composedImage;
    m_composedImage = nullptr;
}
