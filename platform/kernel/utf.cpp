// UTF-8 <-> UTF-16 for CP_UTF8. Invalid input becomes one U+FFFD per maximal
// invalid subsequence (the Unicode recommendation, and what Windows does
// since Vista) unless the caller asks for failure instead.
#include <cstring>

#include "platform/kernel/kernel32.h"

namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Decodes one code point from s[0..n); sets *used to the bytes consumed.
// Returns false for an invalid sequence, consuming its maximal subpart.
bool DecodeUtf8(const unsigned char* s, size_t n, char32_t* out, size_t* used) {
  unsigned char lead = s[0];
  if (lead < 0x80) {
    *out = lead;
    *used = 1;
    return true;
  }
  size_t length;
  char32_t value;
  unsigned char low = 0x80, high = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    value = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    value = lead & 0x0F;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;  // no encoded surrogates
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    value = lead & 0x07;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;  // nothing above U+10FFFF
  } else {
    *used = 1;
    return false;
  }
  size_t i = 1;
  for (; i < length; ++i) {
    if (i >= n) break;
    unsigned char c = s[i];
    unsigned char lo = i == 1 ? low : 0x80, hi = i == 1 ? high : 0xBF;
    if (c < lo || c > hi) break;
    value = (value << 6) | (c & 0x3F);
  }
  *used = i;
  if (i < length) return false;
  *out = value;
  return true;
}

// Appends one code point as UTF-16; counts units even when there is no room.
void PutUtf16(char32_t c, LPWSTR dst, int capacity, int* count, bool* overflow) {
  WCHAR units[2];
  int n = 1;
  if (c >= 0x10000) {
    c -= 0x10000;
    units[0] = WCHAR(0xD800 + (c >> 10));
    units[1] = WCHAR(0xDC00 + (c & 0x3FF));
    n = 2;
  } else {
    units[0] = WCHAR(c);
  }
  for (int i = 0; i < n; ++i) {
    if (dst) {
      if (*count >= capacity) {
        *overflow = true;
        return;
      }
      dst[*count] = units[i];
    }
    ++*count;
  }
}

void PutUtf8(char32_t c, LPSTR dst, int capacity, int* count, bool* overflow) {
  char bytes[4];
  int n;
  if (c < 0x80) {
    bytes[0] = char(c);
    n = 1;
  } else if (c < 0x800) {
    bytes[0] = char(0xC0 | (c >> 6));
    bytes[1] = char(0x80 | (c & 0x3F));
    n = 2;
  } else if (c < 0x10000) {
    bytes[0] = char(0xE0 | (c >> 12));
    bytes[1] = char(0x80 | ((c >> 6) & 0x3F));
    bytes[2] = char(0x80 | (c & 0x3F));
    n = 3;
  } else {
    bytes[0] = char(0xF0 | (c >> 18));
    bytes[1] = char(0x80 | ((c >> 12) & 0x3F));
    bytes[2] = char(0x80 | ((c >> 6) & 0x3F));
    bytes[3] = char(0x80 | (c & 0x3F));
    n = 4;
  }
  if (dst && *count + n > capacity) {
    *overflow = true;
    return;
  }
  if (dst) std::memcpy(dst + *count, bytes, size_t(n));
  *count += n;
}

// How many of the first n bytes are ASCII before the first that is not,
// eight bytes to a step.
size_t AsciiRun(const unsigned char* bytes, size_t n) {
  size_t run = 0;
  for (uint64_t word; run + 8 <= n; run += 8) {
    std::memcpy(&word, bytes + run, 8);
    if (word & 0x8080808080808080ull) break;
  }
  while (run < n && bytes[run] < 0x80) ++run;
  return run;
}

int Fail(DWORD code) {
  SetLastError(code);
  return 0;
}

}  // namespace

extern "C" int MultiByteToWideChar(UINT codePage, DWORD flags, LPCSTR src, int cbSrc, LPWSTR dst,
                                   int cchDst) {
  if (codePage != CP_UTF8) return Fail(ERROR_INVALID_PARAMETER);
  if (flags & ~DWORD(MB_ERR_INVALID_CHARS)) return Fail(ERROR_INVALID_FLAGS);
  if (!src || cbSrc == 0 || cbSrc < -1 || cchDst < 0) return Fail(ERROR_INVALID_PARAMETER);
  size_t length = cbSrc == -1 ? std::strlen(src) + 1 : size_t(cbSrc);
  auto bytes = reinterpret_cast<const unsigned char*>(src);
  LPWSTR out = cchDst == 0 ? nullptr : dst;
  if (cchDst != 0 && !dst) return Fail(ERROR_INVALID_PARAMETER);
  int count = 0;
  bool overflow = false;
  for (size_t i = 0; i < length && !overflow;) {
    // ASCII, most of any text, is one unit of its own value, so a run of
    // it is widened as a whole.
    if (size_t run = AsciiRun(bytes + i, length - i)) {
      if (out) {
        size_t room = size_t(cchDst - count);
        if (run > room) {
          run = room;
          overflow = true;
        }
        for (size_t k = 0; k < run; ++k) out[size_t(count) + k] = WCHAR(bytes[i + k]);
      }
      count += int(run);
      i += run;
      continue;
    }
    char32_t c;
    size_t used;
    if (!DecodeUtf8(bytes + i, length - i, &c, &used)) {
      if (flags & MB_ERR_INVALID_CHARS) return Fail(ERROR_NO_UNICODE_TRANSLATION);
      c = kReplacement;
    }
    i += used;
    PutUtf16(c, out, cchDst, &count, &overflow);
  }
  if (overflow) return Fail(ERROR_INSUFFICIENT_BUFFER);
  return count;
}

extern "C" int WideCharToMultiByte(UINT codePage, DWORD flags, LPCWSTR src, int cchSrc, LPSTR dst, int cbDst,
                                   LPCSTR defaultChar, LPBOOL usedDefaultChar) {
  if (codePage != CP_UTF8) return Fail(ERROR_INVALID_PARAMETER);
  if (flags & ~DWORD(WC_ERR_INVALID_CHARS)) return Fail(ERROR_INVALID_FLAGS);
  if (!src || cchSrc == 0 || cchSrc < -1 || cbDst < 0 || defaultChar || usedDefaultChar)
    return Fail(ERROR_INVALID_PARAMETER);
  if (cbDst != 0 && !dst) return Fail(ERROR_INVALID_PARAMETER);
  size_t length = 0;
  if (cchSrc == -1) {
    while (src[length] != 0) ++length;
    ++length;
  } else {
    length = size_t(cchSrc);
  }
  LPSTR out = cbDst == 0 ? nullptr : dst;
  int count = 0;
  bool overflow = false;
  for (size_t i = 0; i < length && !overflow; ++i) {
    char32_t c = char32_t(src[i]) & 0xFFFF;
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < length && (char32_t(src[i + 1]) & 0xFFFF) >= 0xDC00 &&
        (char32_t(src[i + 1]) & 0xFFFF) <= 0xDFFF) {
      c = 0x10000 + ((c - 0xD800) << 10) + ((char32_t(src[i + 1]) & 0xFFFF) - 0xDC00);
      ++i;
    } else if (c >= 0xD800 && c <= 0xDFFF) {
      if (flags & WC_ERR_INVALID_CHARS) return Fail(ERROR_NO_UNICODE_TRANSLATION);
      c = kReplacement;
    }
    PutUtf8(c, out, cbDst, &count, &overflow);
  }
  if (overflow) return Fail(ERROR_INSUFFICIENT_BUFFER);
  return count;
}
