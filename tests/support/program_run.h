// Runs a program to its end as a separate process, with changes to the
// environment it inherits, and hands back its exit status and what it wrote
// to standard output and standard error.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#ifdef _WIN32
#include <algorithm>
#include <cwctype>
#include <map>

#include "platform/win32.h"
#else
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#endif

namespace testsupport {

struct EnvironmentChange {
  std::string name;
  std::optional<std::string> value;  // nullopt removes the variable
};

struct ProgramResult {
  int status = -1;  // -1 when the program did not start or did not exit
  std::string out, err;
};

inline std::string ReadWholeFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

inline std::string CaptureBase() {
  static int counter = 0;
  std::ostringstream base;
  base << testing::TempDir();
#ifdef _WIN32
  base << "run_" << GetCurrentProcessId() << "_" << ++counter;
#else
  base << "run_" << getpid() << "_" << ++counter;
#endif
  return base.str();
}

#ifdef _WIN32

inline std::wstring Widen(const std::string& text) {
  if (text.empty()) return {};
  const int count = MultiByteToWideChar(CP_UTF8, 0, text.data(), int(text.size()), nullptr, 0);
  std::wstring wide(size_t(count), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, text.data(), int(text.size()), wide.data(), count);
  return wide;
}

// One argument as the C runtime's command-line parser reads it back.
inline std::wstring QuoteArgument(const std::wstring& argument) {
  std::wstring quoted = L"\"";
  size_t backslashes = 0;
  for (wchar_t c : argument) {
    if (c == L'\\') {
      ++backslashes;
      continue;
    }
    quoted.append(c == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
    backslashes = 0;
    quoted += c;
  }
  quoted.append(backslashes * 2, L'\\');
  return quoted + L"\"";
}

// Names compare without regard to case, as Windows compares them.
struct CaselessLess {
  bool operator()(const std::wstring& a, const std::wstring& b) const {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                        [](wchar_t x, wchar_t y) { return std::towupper(x) < std::towupper(y); });
  }
};

inline std::wstring EnvironmentBlock(const std::vector<EnvironmentChange>& changes) {
  std::map<std::wstring, std::wstring, CaselessLess> variables;
  wchar_t* inherited = GetEnvironmentStringsW();
  for (const wchar_t* entry = inherited; *entry; entry += std::wcslen(entry) + 1) {
    const wchar_t* equals = std::wcschr(entry + 1, L'=');
    if (equals) variables[std::wstring(entry, equals)] = equals + 1;
  }
  FreeEnvironmentStringsW(inherited);
  for (const EnvironmentChange& change : changes) {
    if (change.value)
      variables[Widen(change.name)] = Widen(*change.value);
    else
      variables.erase(Widen(change.name));
  }
  std::wstring block;
  for (const auto& [name, value] : variables) block += name + L"=" + value + L'\0';
  return block + L'\0';
}

inline HANDLE InheritableFile(const std::wstring& path) {
  SECURITY_ATTRIBUTES inherit{sizeof(inherit), nullptr, TRUE};
  return CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherit, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                     nullptr);
}

inline ProgramResult RunProgram(const std::string& program, const std::vector<std::string>& args,
                                const std::vector<EnvironmentChange>& environment = {}) {
  const std::string base = CaptureBase();
  const std::string outPath = base + ".out", errPath = base + ".err";
  std::wstring commandLine = QuoteArgument(Widen(program));
  for (const std::string& arg : args) commandLine += L" " + QuoteArgument(Widen(arg));
  std::wstring block = EnvironmentBlock(environment);
  STARTUPINFOW startup{};
  startup.cb = sizeof(startup);
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
  startup.hStdOutput = InheritableFile(Widen(outPath));
  startup.hStdError = InheritableFile(Widen(errPath));
  PROCESS_INFORMATION process{};
  ProgramResult result;
  if (CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, TRUE, CREATE_UNICODE_ENVIRONMENT, block.data(),
                     nullptr, &startup, &process)) {
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD code = 0;
    if (GetExitCodeProcess(process.hProcess, &code)) result.status = int(code);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
  }
  CloseHandle(startup.hStdOutput);
  CloseHandle(startup.hStdError);
  result.out = ReadWholeFile(outPath);
  result.err = ReadWholeFile(errPath);
  std::remove(outPath.c_str());
  std::remove(errPath.c_str());
  return result;
}

#else

inline ProgramResult RunProgram(const std::string& program, const std::vector<std::string>& args,
                                const std::vector<EnvironmentChange>& environment = {}) {
  const std::string base = CaptureBase();
  const std::string outPath = base + ".out", errPath = base + ".err";
  const int out = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  const int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  const pid_t child = fork();
  if (child == 0) {
    for (const EnvironmentChange& change : environment) {
      if (change.value)
        setenv(change.name.c_str(), change.value->c_str(), 1);
      else
        unsetenv(change.name.c_str());
    }
    dup2(out, 1);
    dup2(err, 2);
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    execv(program.c_str(), argv.data());
    _exit(127);
  }
  close(out);
  close(err);
  ProgramResult result;
  int status = 0;
  if (child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status)) result.status = WEXITSTATUS(status);
  result.out = ReadWholeFile(outPath);
  result.err = ReadWholeFile(errPath);
  std::remove(outPath.c_str());
  std::remove(errPath.c_str());
  return result;
}

#endif

}  // namespace testsupport
