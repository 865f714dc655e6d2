// Ids of the attribute pages' templates (resources/pages.rc).
#pragma once

// the stand-in of a page that is not built yet
#define IDD_PLACEHOLDER_PAGE 29990
#define IDC_PLACEHOLDER_NAME 29991
