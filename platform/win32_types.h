// Win32 scalar and handle types, defined by width (Win32 is LLP64; Linux is
// LP64, so `long` and `wchar_t` are never used for a Win32 type, except that
// WCHAR stays wchar_t so that L"..." literals compile unchanged: each element
// holds one UTF-16 code unit).
#pragma once

#include <cstddef>
#include <cstdint>

using BYTE = uint8_t;
using BOOLEAN = uint8_t;
using WORD = uint16_t;
using ATOM = uint16_t;
using SHORT = int16_t;
using USHORT = uint16_t;
using WCHAR = wchar_t;
using CHAR = char;
using INT = int32_t;
using BOOL = int32_t;
using LONG = int32_t;
using UINT = uint32_t;
using DWORD = uint32_t;
using ULONG = uint32_t;
using COLORREF = uint32_t;
using WPARAM = uint64_t;
using UINT_PTR = uint64_t;
using ULONG_PTR = uint64_t;
using DWORD_PTR = uint64_t;
using SIZE_T = uint64_t;
using LPARAM = int64_t;
using LRESULT = int64_t;
using LONG_PTR = int64_t;
using INT_PTR = int64_t;

using LPSTR = char*;
using LPCSTR = const char*;
using LPWSTR = WCHAR*;
using LPCWSTR = const WCHAR*;
using LPVOID = void*;
using LPCVOID = const void*;
using LPBOOL = BOOL*;
using LPDWORD = DWORD*;

// Handles are opaque and distinct per kind; the values are checked by the
// layer at every entry point and never followed as pointers.
using HANDLE = void*;
using HGLOBAL = HANDLE;
using HGDIOBJ = void*;
#define MARLISK_DECLARE_HANDLE(name) \
  struct name##__ {                  \
    int unused;                      \
  };                                 \
  using name = name##__*
MARLISK_DECLARE_HANDLE(HWND);
MARLISK_DECLARE_HANDLE(HDC);
MARLISK_DECLARE_HANDLE(HPEN);
MARLISK_DECLARE_HANDLE(HBRUSH);
MARLISK_DECLARE_HANDLE(HFONT);
MARLISK_DECLARE_HANDLE(HBITMAP);
MARLISK_DECLARE_HANDLE(HRGN);
MARLISK_DECLARE_HANDLE(HINSTANCE);
MARLISK_DECLARE_HANDLE(HICON);
MARLISK_DECLARE_HANDLE(HCURSOR);
MARLISK_DECLARE_HANDLE(HMENU);
MARLISK_DECLARE_HANDLE(HKL);
#undef MARLISK_DECLARE_HANDLE
using HMODULE = HINSTANCE;

#define TRUE 1
#define FALSE 0
#define WINAPI
#define CALLBACK

struct RECT {
  LONG left;
  LONG top;
  LONG right;
  LONG bottom;
};
using LPRECT = RECT*;

struct POINT {
  LONG x;
  LONG y;
};
using LPPOINT = POINT*;

struct SIZE {
  LONG cx;
  LONG cy;
};
using LPSIZE = SIZE*;

#define LOWORD(l) ((WORD)(((DWORD_PTR)(l)) & 0xFFFF))
#define HIWORD(l) ((WORD)((((DWORD_PTR)(l)) >> 16) & 0xFFFF))
#define LOBYTE(w) ((BYTE)(((DWORD_PTR)(w)) & 0xFF))
#define MAKELONG(lo, hi) ((LONG)(((WORD)(lo)) | (((DWORD)((WORD)(hi))) << 16)))
#define MAKEWPARAM(lo, hi) ((WPARAM)(DWORD)MAKELONG(lo, hi))
#define MAKELPARAM(lo, hi) ((LPARAM)(DWORD)MAKELONG(lo, hi))
#define GET_X_LPARAM(l) ((int)(short)LOWORD(l))
#define GET_Y_LPARAM(l) ((int)(short)HIWORD(l))
#define RGB(r, g, b) ((COLORREF)(((BYTE)(r)) | ((WORD)((BYTE)(g)) << 8) | (((DWORD)(BYTE)(b)) << 16)))
#define GetRValue(c) ((BYTE)(c))
#define GetGValue(c) ((BYTE)(((WORD)(c)) >> 8))
#define GetBValue(c) ((BYTE)((c) >> 16))
