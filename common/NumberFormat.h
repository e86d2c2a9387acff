#pragma once
// Number texts of prices, volumes, amounts and ratios: one family of free functions, so that the whole program
// shows the same units, rounding, missing values and zero dash. Values are the model's 32-bit floats; quotients
// are computed in double and printed with printf rules in the C locale. Stateless; any thread.
//
// Missing values: a value above 1.7014117e38 (the model stores 3.4028235e38 for "missing") and a non-zero value
// whose magnitude is below 1e-10 are invalid and print as the empty text.

#include "platform/core/String.h"

BOOL IsInvalidMarker(float value);
BOOL IsTinyNonZero(float value);
BOOL IsValidFloat(float value);

// Western units: K (1e3), M (1e6), B (1e9), always with two decimals. Decimals outside 0..5 count as 0; 0
// decimals print the value truncated to an integer.
CString FloatToString(float value, int decimals, BOOL units, BOOL zeroAsDash, BOOL percent);
// Chinese units: 万 (1e4) and 亿 (1e8).
CString FloatToChineseUnitString(float value, int decimals, BOOL units, BOOL zeroAsDash, BOOL percent);
// Volume text: integer below 1e4, then K (truncated), M and B with one decimal. decimals is not used.
CString VolumeToString(float value, int decimals, BOOL zeroAsEmpty);
// Magnitude-dependent short text: decimals below 1, an integer below 1e7 (or decimals with keepDecimals),
// then M and B.
CString FloatToShortString(float value, int decimals, BOOL zeroAsDash, BOOL keepDecimals);
// "1234567" -> "1,234,567".
CString InsertThousandsSeparators(CString digits);
// A one-character sign column against reference ("+", "-" or a blank) followed by the number.
CString FloatToSignedString(float value, float reference, int decimals, BOOL units, BOOL zeroAsDash, BOOL percent,
                            BOOL keepSign);
// Sign of a - b after rounding both to decimals places (halves away from zero).
int CompareAtPrecision(float a, float b, int decimals);
// Signed number fitted into width half-width cells (万 and 亿 take two) by cutting decimals when trim is set.
// Returns whether the result fits.
BOOL FloatToSignedStringFit(CString& out, float value, float reference, int decimals, int width, BOOL trim,
                            BOOL chineseUnits, BOOL zeroAsDash, BOOL percent, BOOL keepSign);
BOOL FloatToStringFit(CString& out, float value, int decimals, int width, BOOL trim, BOOL chineseUnits,
                      BOOL zeroAsDash, BOOL percent);
// Nearest integer, halves upward (2.5 -> 3, -2.5 -> -2).
int RoundHalfUp(float value);
