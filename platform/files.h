// Files as the C library offers them, made the same on every system.
#pragma once

#include <cstdint>
#include <cstdio>

#ifdef _WIN32
#include <string>

#include "platform/win32.h"
#endif

// Every path in the program is UTF-8. On Windows fopen would read it in the
// ANSI code page, so the name is widened and opened with _wfopen, and any
// character works.
inline std::FILE* OpenUtf8File(const char* path, const char* mode) {
#ifdef _WIN32
  auto widen = [](const char* text) {
    const int count = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text, -1, nullptr, 0);
    std::wstring wide(count > 0 ? size_t(count) : 0, L'\0');
    if (count > 0) MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text, -1, wide.data(), count);
    return wide;
  };
  const std::wstring widePath = widen(path), wideMode = widen(mode);
  if (widePath.empty() || wideMode.empty()) return nullptr;
  return _wfopen(widePath.c_str(), wideMode.c_str());
#else
  return std::fopen(path, mode);
#endif
}

// Positions in 64 bits: ftell's long is 32 bits on Windows. -1 on failure.
inline int64_t TellFile(std::FILE* file) {
#ifdef _WIN32
  return _ftelli64(file);
#else
  return ftello(file);
#endif
}

// 0 on success, as fseek.
inline int SeekFile(std::FILE* file, int64_t offset, int origin) {
#ifdef _WIN32
  return _fseeki64(file, offset, origin);
#else
  return fseeko(file, offset, origin);
#endif
}
