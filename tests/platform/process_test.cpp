#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "platform/win32.h"
#include "support/child_process.h"

namespace {

using testsupport::ChildProcess;

constexpr DWORD kAllRights = PROCESS_TERMINATE | PROCESS_QUERY_INFORMATION | SYNCHRONIZE;

DWORD ExitCode(HANDLE process) {
  DWORD code = 12345;
  EXPECT_TRUE(GetExitCodeProcess(process, &code));
  return code;
}

TEST(Process, ExitCodeOfAnEndedChildIsReadAgainAndClosingReaps) {
  ChildProcess child("exit 7");
  HANDLE process = OpenProcess(kAllRights, FALSE, DWORD(child.pid()));
  ASSERT_NE(process, nullptr);
  child.AwaitEnd();
  EXPECT_EQ(ExitCode(process), 7u);
  EXPECT_EQ(ExitCode(process), 7u);
  EXPECT_FALSE(child.Reaped());
  EXPECT_TRUE(CloseHandle(process));
  EXPECT_TRUE(child.Reaped());
}

TEST(Process, TerminateSetsTheExitCodeItNames) {
  ChildProcess child("exec sleep 30");
  HANDLE process = OpenProcess(kAllRights, FALSE, DWORD(child.pid()));
  ASSERT_NE(process, nullptr);
  EXPECT_EQ(ExitCode(process), DWORD(STILL_ACTIVE));
  EXPECT_TRUE(TerminateProcess(process, 300));
  EXPECT_FALSE(child.Running());
  EXPECT_EQ(ExitCode(process), 300u);
  SetLastError(0);
  EXPECT_FALSE(TerminateProcess(process, 5));
  EXPECT_EQ(GetLastError(), DWORD(ERROR_ACCESS_DENIED));
  EXPECT_EQ(ExitCode(process), 300u);
  EXPECT_TRUE(CloseHandle(process));
  EXPECT_TRUE(child.Reaped());
}

TEST(Process, OtherSignalsReportAsTheShellDoes) {
  ChildProcess child("kill -TERM $$; sleep 30");
  HANDLE process = OpenProcess(kAllRights, FALSE, DWORD(child.pid()));
  ASSERT_NE(process, nullptr);
  child.AwaitEnd();
  EXPECT_EQ(ExitCode(process), 128u + SIGTERM);
  EXPECT_TRUE(CloseHandle(process));
}

TEST(Process, OnlyTheLastHandleReaps) {
  ChildProcess child("exit 3");
  HANDLE first = OpenProcess(kAllRights, FALSE, DWORD(child.pid()));
  HANDLE second = OpenProcess(PROCESS_QUERY_INFORMATION, FALSE, DWORD(child.pid()));
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_NE(first, second);
  child.AwaitEnd();
  EXPECT_TRUE(CloseHandle(first));
  EXPECT_FALSE(child.Reaped());
  EXPECT_EQ(ExitCode(second), 3u);
  EXPECT_TRUE(CloseHandle(second));
  EXPECT_TRUE(child.Reaped());
}

TEST(Process, HandleFollowsTheProcessNotItsId) {
  ChildProcess child("exit 4");
  HANDLE process = OpenProcess(kAllRights, FALSE, DWORD(child.pid()));
  ASSERT_NE(process, nullptr);
  // Reaped behind the handle's back: the id is free for reuse now.
  ASSERT_EQ(waitpid(child.pid(), nullptr, 0), child.pid());
  EXPECT_NE(ExitCode(process), DWORD(STILL_ACTIVE));
  EXPECT_FALSE(TerminateProcess(process, 1));
  EXPECT_TRUE(CloseHandle(process));
}

TEST(Process, ClosingARunningChildLeavesItRunning) {
  ChildProcess child("exec sleep 30");
  HANDLE process = OpenProcess(kAllRights, FALSE, DWORD(child.pid()));
  ASSERT_NE(process, nullptr);
  EXPECT_TRUE(CloseHandle(process));
  EXPECT_TRUE(child.Running());
}

TEST(Process, ProcessThatIsNotOurChild) {
  // The shell starts sleep in the background and ends; sleep is then
  // adopted by another process.
  std::FILE* shell = popen("sleep 30 >/dev/null 2>&1 & echo $!", "r");
  ASSERT_NE(shell, nullptr);
  int pid = 0;
  ASSERT_EQ(std::fscanf(shell, "%d", &pid), 1);
  pclose(shell);
  HANDLE process = OpenProcess(kAllRights, FALSE, DWORD(pid));
  ASSERT_NE(process, nullptr);
  EXPECT_EQ(ExitCode(process), DWORD(STILL_ACTIVE));
  EXPECT_TRUE(TerminateProcess(process, 9));
  EXPECT_EQ(ExitCode(process), 9u);
  EXPECT_TRUE(CloseHandle(process));
}

TEST(Process, AccessRightsAreChecked) {
  ChildProcess child("exec sleep 30");
  HANDLE terminateOnly = OpenProcess(PROCESS_TERMINATE, FALSE, DWORD(child.pid()));
  HANDLE queryOnly = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, DWORD(child.pid()));
  ASSERT_NE(terminateOnly, nullptr);
  ASSERT_NE(queryOnly, nullptr);
  DWORD code = 0;
  SetLastError(0);
  EXPECT_FALSE(GetExitCodeProcess(terminateOnly, &code));
  EXPECT_EQ(GetLastError(), DWORD(ERROR_ACCESS_DENIED));
  SetLastError(0);
  EXPECT_FALSE(TerminateProcess(queryOnly, 1));
  EXPECT_EQ(GetLastError(), DWORD(ERROR_ACCESS_DENIED));
  EXPECT_TRUE(child.Running());
  EXPECT_TRUE(CloseHandle(terminateOnly));
  EXPECT_TRUE(CloseHandle(queryOnly));
}

TEST(Process, BadProcessIdsAreRefused) {
  const DWORD ids[] = {0, DWORD(-1), DWORD(-12), DWORD(testsupport::UnusedPid())};
  for (DWORD id : ids) {
    SCOPED_TRACE(id);
    SetLastError(0);
    EXPECT_EQ(OpenProcess(kAllRights, FALSE, id), nullptr);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_PARAMETER));
  }
}

TEST(Process, StaleNullAndForeignHandlesFail) {
  ChildProcess child("exec sleep 30");
  HANDLE process = OpenProcess(kAllRights, FALSE, DWORD(child.pid()));
  ASSERT_NE(process, nullptr);
  ASSERT_TRUE(CloseHandle(process));
  // A new handle may take the freed slot; the old one must still fail.
  HANDLE successor = OpenProcess(kAllRights, FALSE, DWORD(child.pid()));
  ASSERT_NE(successor, nullptr);
  HANDLE brush = GetStockObject(WHITE_BRUSH);
  BITMAPINFO info{};
  info.bmiHeader = {sizeof(BITMAPINFOHEADER), 1, 1, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  void* bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  for (HANDLE handle : {process, HANDLE(nullptr), brush, HANDLE(bitmap)}) {
    DWORD code = 77;
    SetLastError(0);
    EXPECT_FALSE(GetExitCodeProcess(handle, &code));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_HANDLE));
    EXPECT_EQ(code, 77u);
    EXPECT_FALSE(TerminateProcess(handle, 1));
    EXPECT_FALSE(CloseHandle(handle));
  }
  EXPECT_TRUE(child.Running());
  EXPECT_TRUE(DeleteObject(bitmap));
  EXPECT_FALSE(GetExitCodeProcess(successor, nullptr));
  EXPECT_TRUE(CloseHandle(successor));
}

TEST(Process, ClosingWhileAnotherThreadQueriesIsSafe) {
  ChildProcess child("exec sleep 30");
  for (int round = 0; round < 50; ++round) {
    HANDLE process = OpenProcess(kAllRights, FALSE, DWORD(child.pid()));
    ASSERT_NE(process, nullptr);
    std::atomic<bool> go{false};
    std::thread querier([&] {
      while (!go) {
      }
      DWORD code = 0;
      while (GetExitCodeProcess(process, &code)) EXPECT_EQ(code, DWORD(STILL_ACTIVE));
    });
    go = true;
    EXPECT_TRUE(CloseHandle(process));
    querier.join();
  }
  EXPECT_TRUE(child.Running());
}

TEST(Process, CurrentProcessPseudoHandle) {
  EXPECT_EQ(ExitCode(GetCurrentProcess()), DWORD(STILL_ACTIVE));
  EXPECT_EQ(GetCurrentProcessId(), DWORD(getpid()));
  EXPECT_TRUE(CloseHandle(GetCurrentProcess()));
}

}  // namespace
