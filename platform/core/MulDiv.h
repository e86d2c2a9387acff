#pragma once
// MulDiv: number * numerator / denominator with a 64-bit product, rounded to the nearest integer (halves
// away from zero); -1 when the denominator is 0. Any thread.

int MulDiv(int number, int numerator, int denominator);
