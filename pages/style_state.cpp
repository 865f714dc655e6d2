#include "pages/style_state.h"

uint8_t g_textureFlags = 3;
char g_textureFile[MAX_PATH] = "";
