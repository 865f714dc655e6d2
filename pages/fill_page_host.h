// The page host of the 2D page's five fill pages, as the 2D page reaches it: the host is the
// shell's control, made and kept behind these functions (defined with the host). The page shows
// another fill page by sending the host WM_SHOW_PAGE.
#pragma once

#include "platform/afx/property_page.h"

// Makes control `id` of `page` the fill pages' host and creates the five pages in it, page
// `first` shown. Null, with nothing made, when the page has no such control.
CWnd* CreateFillPageHost(CWnd* page, UINT id, int first);
// Fill page `index` of the host (null outside 0..4).
CPropertyPage* FillPageOf(CWnd* host, int index);
// Deletes the host's pages and the host.
void DeleteFillPageHost(CWnd* host);
