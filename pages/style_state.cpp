/*
 * Defines the shared style globals with the values they start from.
 */
#include "pages/style_state.h"

int32_t g_fillLayer = 0;
uint8_t g_textureFlags = 3;
char g_textureFile[MAX_PATH] = "";
