/*
 * Resets a card record to fixed defaults; only the time base varies, with the hosted flag.
 */
#include "model/card_record.h"

#include <cstring>

void SetDefaultCardRecord(CardRecord* record, bool hosted) {
    // Both SDI phases keep this zero, as nothing below sets them.
    std::memset(record, 0, sizeof(*record));
    record->videoGain = 176;
    record->brightness = 123;
    record->contrast = 83;
    record->saturation = 72;
    record->horizontalPhase = 24;
    record->keyDelay = 15;
    record->subcarrierPhase = 66;
    record->keyState = 2;
    // Internal when hosted, external otherwise.
    record->timeBase = hosted ? 0 : 1;
    record->signalSource = 0;
    record->genlock = 1;
}
