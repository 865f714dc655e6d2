/*
 * Carries the current style over to a unit already in the table. The style unit is first adjusted
 * in place for the current screen kind, then turned into a record, and the record is read into the
 * target unit with only the style and play parts selected. When the style names an .fls file, some
 * fields of that record are replaced with the target's own before it is read back.
 */
#include "model/template_style.h"

#include <cctype>
#include <cstring>
#include <string>

#include "model/shell_services.h"
#include "model/title_model.h"
#include "model/title_unit.h"
#include "model/unit_record.h"

namespace {

constexpr uint32_t kTemplateEffectFlags = 273;

// The text may lack its NUL, so strnlen bounds it by the field size. The match ignores case and
// position: "A.FLS" and "a.fls.bak" both count.
bool NamesAnimation(const char* text, size_t size) {
    std::string lowered(text, strnlen(text, size));
    for (char& c : lowered) c = char(std::tolower(static_cast<unsigned char>(c)));
    return lowered.find(".fls") != std::string::npos;
}

}  // namespace

void ApplyTemplateStyle(int index) {
    CTitleUnit* style = g_templateUnit;
    if (!style || index < 0 || index >= kUnitSlots || !g_unitTable[index]) return;
    CTitleUnit* unit = g_unitTable[index];

    style->m_effectFlags = kTemplateEffectFlags;
    if (g_currentScreenKind == SK_KARAOKE) {
        if (unit->m_kind != UK_TEXT) {
            style->m_karaokeSinger = 0;
            style->m_tag = unit->m_tag = 1;
        } else {
            style->m_karaokeSinger = g_karaokeSinger;
        }
        for (int i = 0; i < 4; ++i) *style->m_extraFill[i] = style->m_fill[i];
        style->m_extraFill[0]->colour = 0xFF0000FFu;
        style->m_extraFill[1]->colour = 0xFFFFFFFFu;
    } else {
        style->m_karaokeSinger = 0;
    }

    UnitRecord record;
    style->ToRecord(&record);
    if (NamesAnimation(style->m_effectFile, sizeof style->m_effectFile) ||
        NamesAnimation(style->m_fill[0].pictureFile, sizeof style->m_fill[0].pictureFile)) {
        // an animated style keeps the unit's own picture and timing
        UnitRecord own;
        unit->ToRecord(&own);
        record.item = own.item;
        record.effectFlags = own.effectFlags;
        record.fill[0] = own.fill[0];
        record.effectLength = own.effectLength;
        std::memcpy(record.effectFile, own.effectFile, sizeof record.effectFile);
        record.penWidth = own.penWidth;
        record.edgeWidth = own.edgeWidth;
        record.shadowX = own.shadowX;
        record.shadowY = own.shadowY;
    }
    unit->FromRecord(&record, URM_STYLE | URM_PLAY);

    // Comes last so that the screen's wipe-in length wins over the one carried in the record,
    // animated style or not.
    if (g_currentScreen >= 0 && g_currentScreen < kMaxScreens)
        unit->m_effectLength = g_screenTable[g_currentScreen].wipeInLength;
}
