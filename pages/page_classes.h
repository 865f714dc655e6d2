// The attribute pages by class name, for the hosts that make them without their headers (the
// page host's tables, the attribute panel). A name the table does not hold gets a placeholder page
// that shows its name.
#pragma once

#include "platform/afx/property_page.h"

// A new page of the class (the caller's to delete), made with the constructor argument the
// class takes (the wipe-mode page its category; 0 for the others); its window is made by the
// host with Create(template id, host).
CPropertyPage* CreateAttributePage(const char* className, int argument);
