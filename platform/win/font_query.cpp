/*
 * Runs the font matcher on a temporary LOGFONTA and keeps only its yes or no.
 */
#include "platform/win/font_query.h"

#include <string>

#include "platform/win/font_engine.h"
#include "platform/win/paths.h"

BOOL IsFontFaceAvailable(LPCSTR faceName, BYTE charSet) {
    LOGFONTA log{};
    // A null name leaves lfFaceName empty, as zeroed above.
    if (faceName) CopyWholeChars(faceName, log.lfFaceName, LF_FACESIZE);
    log.lfCharSet = charSet;
    log.lfWeight = FW_NORMAL;
    gdi::FaceChoice choice;
    return gdi::MatchFace(log, choice) ? TRUE : FALSE;
}
