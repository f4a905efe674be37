// XParseGeometry: "[=][WIDTH{xX}HEIGHT][{+-}X{+-}Y]", as -geometry options
// give it. A string that does not follow the form sets nothing and gives 0.
#include <climits>

#include "X11/Xutil.h"

namespace {

// Digits at p, as a number no larger than INT_MAX; false when there are
// none or too many.
bool ReadNumber(const char*& p, int& value) {
  if (*p < '0' || *p > '9') return false;
  long long number = 0;
  for (; *p >= '0' && *p <= '9'; ++p) {
    number = number * 10 + (*p - '0');
    if (number > INT_MAX) return false;
  }
  value = int(number);
  return true;
}

// An offset: its own sign, then a number that may carry one more sign, as
// in "+-5" (5 to the left of the left edge, not measured from the right).
bool ReadOffset(const char*& p, int& value, bool& fromFarEdge) {
  if (*p != '+' && *p != '-') return false;
  fromFarEdge = *p++ == '-';
  bool negative = false;
  if (*p == '+' || *p == '-') negative = *p++ == '-';
  int number;
  if (!ReadNumber(p, number)) return false;
  value = (negative != fromFarEdge) ? -number : number;
  return true;
}

}  // namespace

extern "C" int XParseGeometry(const char* string, int* x_return, int* y_return, unsigned int* width_return,
                              unsigned int* height_return) {
  if (!string) return NoValue;
  const char* p = string;
  if (*p == '=') ++p;
  int mask = NoValue, width = 0, height = 0, x = 0, y = 0;
  if (*p != '+' && *p != '-' && *p != 'x' && *p != 'X' && *p != '\0') {
    if (!ReadNumber(p, width)) return NoValue;
    mask |= WidthValue;
  }
  if (*p == 'x' || *p == 'X') {
    ++p;
    if (!ReadNumber(p, height)) return NoValue;
    mask |= HeightValue;
  }
  if (*p == '+' || *p == '-') {
    bool xFromRight = false, yFromBottom = false;
    if (!ReadOffset(p, x, xFromRight) || !ReadOffset(p, y, yFromBottom)) return NoValue;
    mask |= XValue | YValue | (xFromRight ? XNegative : 0) | (yFromBottom ? YNegative : 0);
  }
  if (*p != '\0') return NoValue;
  if ((mask & WidthValue) && width_return) *width_return = unsigned(width);
  if ((mask & HeightValue) && height_return) *height_return = unsigned(height);
  if ((mask & XValue) && x_return) *x_return = x;
  if ((mask & YValue) && y_return) *y_return = y;
  return mask;
}
