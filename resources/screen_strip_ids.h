// Resource ids of the screen strip: its frame pictures, its drag cursors and its scroll bar.
#pragma once

// Four frame pictures of 62 x 47 stacked: the second lights the current screen, the fourth
// frames every other one.
#define IDB_SCREEN_FRAMES 3135
#define IDC_SCREEN_MOVE 7016  // a screen dragged to another place
#define IDC_SCREEN_COPY 7017  // the same with Ctrl: its units copied
#define IDC_STRIP_SCROLL 3202
