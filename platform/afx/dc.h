// CDC: a device context object over an HDC. An object made with CreateCompatibleDC owns its
// context and deletes it; an attached context stays the caller's.
#pragma once

#include "platform/afx/object.h"
#include "platform/win/gdi.h"

CG_PLATFORM_BEGIN

class CDC : public CObject {
public:
    CDC() = default;
    ~CDC() override;

    HDC GetSafeHdc() const { return m_hDC; }
    BOOL Attach(HDC hdc);
    HDC Detach();
    BOOL CreateCompatibleDC(CDC* other);
    BOOL DeleteDC();

    HDC m_hDC = nullptr;

private:
    bool m_owned = false;
};

CG_PLATFORM_END
