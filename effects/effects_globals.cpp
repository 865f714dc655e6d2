/*
 * Defines the single shared table of key-frame buffer pointers, initially all null.
 */
#include "effects/effects_globals.h"

KeyFrameRecord* g_pieceKeyBuffers[kPieceKeyBuffers] = {};
