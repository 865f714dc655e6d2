// Lengths that play as nothing: before a screen is played, previewed or made, every length of
// 0 frames becomes 1.
#pragma once

// Every one of the 300 screens whose frame count (its wipe-in length) is 0, and every unit in
// the table whose length is 0, get 1.
void FixZeroDurations();
