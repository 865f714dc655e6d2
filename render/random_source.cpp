/*
 * Holds the shared generator, whose state is 1 until seeded.
 */
#include "render/random_source.h"

CRandomSource g_randomSource;
