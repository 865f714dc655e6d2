// CScoreboardGen: the scoreboard of a sports screen as ordinary title units, built from the
// screen's SportMatchRecord: text units for names, scores, games won and the player's
// details, picture units for the serve ball, two marker rectangles and the player's photo
// (the field units, tags 1001..1046), and the background units chosen per display item
// (tag 500 + item).
//
// A unit of screen s is shown when its screen index is s and hidden when it is -100 - s
// (model/hidden_units.h); everybody else sees a hidden unit on no screen at all.
//
// The class holds no data: make a temporary and call one operation. Every operation acts on
// the current screen (g_currentScreen) and the global unit table.
#pragma once

#include <cstdint>

// The unit count after the generator's last compaction of the unit table: units at or above
// it came with the last load.
extern int32_t g_sportUnitBase;

// Tags of the generator's units.
constexpr int kFieldTagFirst = 1001;
constexpr int kFieldTagLast = 1046;
constexpr int kBackgroundTagBase = 500;  // + SportDisplayItem
constexpr int kDoomedTag = -999;         // marked for deletion inside AdoptBackgroundUnits

class CScoreboardGen {
public:
    CScoreboardGen() = default;

    // The 30 field units of the current screen, hidden, with the sample match, when it is a
    // sports screen without field units yet; nothing otherwise.
    void BuildUnits();
    // One field unit (nothing when the screen already has one with that tag), appended hidden.
    // A picture field without a path is a translucent blue rectangle.
    void AddTextField(int tag, const char* text, int x, int y, int w, int h);
    void AddPictureField(const char* path, int tag, int x, int y, int w, int h);

    // The first unit of the current screen (shown or hidden) with the tag gets its content from
    // the screen's match record, is laid out and rendered; nothing when there is none.
    void UpdateField(int tag);
    // Scores and games won (then the serve ball), the player, the names; redraw non-zero
    // redraws the title window afterwards.
    void UpdateScoreFields(int redraw);
    void UpdatePlayerFields(int redraw);
    void UpdateNameFields(int redraw);
    void UpdateAllFields();

    // Shows (show non-zero) or hides the field and background units of a display item, then
    // selects nothing and redraws the title window.
    void ShowItem(int item, int show);
    void ShowFieldUnits(int tag, int show);
    void ShowBackgroundUnits(int item, int show);

    // Index of the first unit of the current screen (shown or hidden) with the tag; -1 none.
    int FindFieldUnit(int tag);
    // Whether a unit of the current screen carries a tag of 1000 or more.
    bool HasFieldUnits();

    // Moves the serve ball to the row of the serving side; nothing on other screen kinds or
    // when the home name, away name or ball unit is missing.
    void PlaceServeBall();
    // The screen's frame count from its shown units, then, on a ready card, the screen played
    // with the field units drawn above the backgrounds. The unit table keeps its order.
    void Play();
    // After a background load appended units to the current screen: those untagged units
    // become the item's background units (hidden), loaded field units replace the older ones.
    void AdoptBackgroundUnits(int item);
    // Destroys the item's background units of the current screen and compacts the table.
    void DeleteBackgroundUnits(int item);
    // A sample match into the current sports screen's record.
    void FillSampleMatch();

    // The screen strip's hook: hidden units follow their screen when screens are inserted or
    // deleted. Every hidden unit whose screen is `from` or later moves by `by` screens.
    static void ShiftHiddenUnits(int from, int by);
};
