// The attribute pages by class name, for the hosts that make them without their headers (the
// page host's tables, the attribute panel). A name the table does not hold gets a placeholder page
// that shows its name.
#pragma once

#include "platform/afx/property_page.h"

// A new page of the class (the caller's to delete), made with the constructor argument the
// class takes (the wipe-mode page its category; 0 for the others); its window is made by the
// host with Create(template id, host).
CPropertyPage* CreateAttributePage(const char* className, int argument);

// A page class that lives above this folder, made by name like the ones above; true when
// the name is taken (a name already in the table keeps its first maker).
bool RegisterAttributePage(const char* className, CPropertyPage* (*create)(int argument));
