// Globals of the effects folder.
#pragma once

#include "model/key_frame_record.h"

// Key frames of every piece while one unit's animation is being built: entries are null or
// buffers of kPieceKeyCapacity records. Filled at the start of CTitleUnit::BuildAnimation and
// emptied at its end; one build at a time.
constexpr int kPieceKeyBuffers = 1000;
constexpr int kPieceKeyCapacity = 20;
extern KeyFrameRecord* g_pieceKeyBuffers[kPieceKeyBuffers];
