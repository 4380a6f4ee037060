// The megabyte figure of a file's size as the information panels show it.
#pragma once
#include <QString>

// Fixed point with at most four decimals and the trailing zeros dropped
// (1572864 bytes: "1.5", 12345678 bytes: "11.7738"), never in exponent
// notation however small or large the file: a 48-byte file reads "0", its
// byte count beside it says the rest.
QString MegabytesText(double megabytes);
