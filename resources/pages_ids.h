// Ids of the attribute pages' templates (resources/pages.rc).
#pragma once

// the page shown for a class name that has no page of its own
#define IDD_PLACEHOLDER_PAGE 29990
#define IDC_PLACEHOLDER_NAME 29991
