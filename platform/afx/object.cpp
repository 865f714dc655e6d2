/*
 * Defines CObject's class record, whose null base ends IsDerivedFrom's walk.
 */
#include "platform/afx/object.h"

const CRuntimeClass CObject::classCObject = {"CObject", int(sizeof(CObject)), nullptr, nullptr};
