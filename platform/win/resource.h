// Resources: each module registers the resources it carries (dialog templates, menus,
// bitmaps, string tables, the plug-in's property lists) when it is loaded, and anyone finds
// them by module handle, type and name as the Windows calls do.
//
// A module handle is what LoadLibraryA, GetModuleHandleA and ModuleFromAddress give; a null
// module handle names the main program.
// Names and types are either strings (compared without regard to case) or 16-bit numbers
// made with MAKEINTRESOURCEA. The registry keeps
// pointers to the registering module's data, which must stay valid until the module
// unregisters (before it is unloaded).
#pragma once

#include "platform/win/win_types.h"

#define MAKEINTRESOURCEA(i) ((LPSTR)(ULONG_PTR)((WORD)(i)))
#define MAKEINTRESOURCE MAKEINTRESOURCEA
#define IS_INTRESOURCE(p) ((((ULONG_PTR)(p)) >> 16) == 0)

#define RT_CURSOR MAKEINTRESOURCEA(1)
#define RT_BITMAP MAKEINTRESOURCEA(2)
#define RT_ICON MAKEINTRESOURCEA(3)
#define RT_MENU MAKEINTRESOURCEA(4)
#define RT_DIALOG MAKEINTRESOURCEA(5)
#define RT_STRING MAKEINTRESOURCEA(6)
#define RT_ACCELERATOR MAKEINTRESOURCEA(9)
#define RT_RCDATA MAKEINTRESOURCEA(10)
#define RT_GROUP_CURSOR MAKEINTRESOURCEA(12)
#define RT_TOOLBAR MAKEINTRESOURCEA(241)

CG_PLATFORM_BEGIN

HRSRC FindResourceA(HMODULE module, LPCSTR name, LPCSTR type);
// The resource's data handle; LockResource turns it into the data's address.
HGLOBAL LoadResource(HMODULE module, HRSRC resource);
LPVOID LockResource(HGLOBAL data);
DWORD SizeofResource(HMODULE module, HRSRC resource);

// Registration by the owning module, which passes an address of its own (a function or a
// static object) to name itself. Registering a type and name again replaces the entry.
BOOL RegisterResource(const void* addressInModule, LPCSTR type, LPCSTR name, const void* data,
                      DWORD size);
// Drops every resource of the module that holds the address.
void UnregisterModuleResources(const void* addressInModule);

CG_PLATFORM_END
