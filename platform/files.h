// Files as the C library offers them, made the same on every system.
#pragma once

#include <cstdint>
#include <cstdio>

#include <filesystem>

#ifdef _WIN32
#include <string>

#include "platform/win32.h"
#endif

// Every path in the program is UTF-8. On Windows the C library would read a
// narrow name in the ANSI code page, so names are widened and files opened
// with _wfopen, and any character works. A text that is not UTF-8 gives the
// empty path, which names no file.
inline std::filesystem::path Utf8Path(const char* path) {
#ifdef _WIN32
  const int count = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, path, -1, nullptr, 0);
  if (count <= 1) return {};
  std::wstring wide(size_t(count), L'\0');
  MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, path, -1, wide.data(), count);
  wide.pop_back();
  return std::filesystem::path(wide);
#else
  return std::filesystem::path(path);
#endif
}

inline std::FILE* OpenFile(const std::filesystem::path& path, const char* mode) {
  if (path.empty()) return nullptr;
#ifdef _WIN32
  return _wfopen(path.c_str(), Utf8Path(mode).c_str());
#else
  return std::fopen(path.c_str(), mode);
#endif
}

inline std::FILE* OpenUtf8File(const char* path, const char* mode) { return OpenFile(Utf8Path(path), mode); }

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
