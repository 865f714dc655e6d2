// Motion presets and tile effects that are not built yet.
//
// Until they are, every generator answers that the play mode is not one of its own: a unit
// without key frames of its own then gets no frame table and stands at rest from its start
// frame, which is what the engine does for any play mode without a generator.
#include "model/title_unit.h"

int CTitleUnit::BuildPresetKeyFrames(KeyFrameRecord*, int) { return 0; }
int CTitleUnit::PresetFadeOrFly(KeyFrameRecord*) { return 0; }
int CTitleUnit::PresetCurvedPath(KeyFrameRecord*) { return 0; }
int CTitleUnit::PresetSlideInBox(KeyFrameRecord*) { return 0; }
int CTitleUnit::PresetFlyThrough(KeyFrameRecord*) { return 0; }
int CTitleUnit::PresetClipWipe(KeyFrameRecord*) { return 0; }
int CTitleUnit::PresetStretch(KeyFrameRecord*) { return 0; }
int CTitleUnit::PresetDiagonalFly(KeyFrameRecord*) { return 0; }
int CTitleUnit::PiecePathPreset() { return 0; }
int CTitleUnit::PiecesFlyIn() { return 0; }
int CTitleUnit::PiecesGrowIn() { return 0; }
int CTitleUnit::PiecesHop() { return 0; }
int CTitleUnit::PiecesSwing() { return 0; }
int CTitleUnit::PiecesScatter() { return 0; }
int CTitleUnit::StaggerPieceTimes() { return 0; }
int CTitleUnit::SetupTileEffect(int, int) { return 0; }
int CTitleUnit::TilesSlide() { return 0; }
int CTitleUnit::TilesReveal() { return 0; }
