// Ids of the shared controls' pictures (resources/shared_controls.rc).
#pragma once

#define IDB_SLIDER_TRACK 3152
#define IDI_SLIDER_THUMB 3156
#define IDB_FOLDERS 196
