// CObject: the root of the class library's objects. Objects are not copied.
#pragma once

#include "platform/win/win_types.h"

CG_PLATFORM_BEGIN

class CObject {
public:
    virtual ~CObject() = default;
    CObject(const CObject&) = delete;
    CObject& operator=(const CObject&) = delete;

protected:
    CObject() = default;
};

CG_PLATFORM_END
