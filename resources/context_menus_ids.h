// Resource ids of the title window's context menus (menu 394) and the commands of its
// pop-ups: 0 a unit, 1 empty space, 2 the screen strip's "Film", 3 the group, 4 the
// key-frame path.
#pragma once

#define IDR_CONTEXT_MENUS 394

// The pop-ups by position.
#define CONTEXT_POPUP_UNIT 0
#define CONTEXT_POPUP_EMPTY 1
#define CONTEXT_POPUP_FILM 2
#define CONTEXT_POPUP_GROUP 3
#define CONTEXT_POPUP_PATH 4

// Pop-up 2, "Film": the screen strip's commands.
#define ID_FILM_DELETE 6188
#define ID_FILM_INSERT_TITLE 6189
#define ID_FILM_INSERT_LYRICS 6190
#define ID_FILM_INSERT_CRAWL 6191
#define ID_FILM_INSERT_ROLL 6192
#define ID_FILM_INSERT_ANIMATION 6218
#define ID_FILM_INSERT_KARAOKE 6229
#define ID_FILM_INSERT_RIGHT_CRAWL 6239
#define ID_FILM_INSERT_MATCH 6241

// Commands of pop-ups 1, 3 and 4 that only these pop-ups give (the others are the Edit and
// unit commands of main_frame_ids.h).
#define ID_TEMPLATE_SAVE 6181
#define ID_PATH_ADD_POINT 6230
#define ID_PATH_TO_FRONT 6231
#define ID_PATH_LAYER_UP 6232
#define ID_PATH_LAYER_DOWN 6233
#define ID_PATH_TO_BACK 6234
#define ID_PATH_DELETE_POINT 6235
