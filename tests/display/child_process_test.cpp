// GoogleTest first: the X headers define None, which its templates use.
#include <gtest/gtest.h>

#include "display/child_processes.h"

#ifdef _WIN32

TEST(ChildProcesses, ChildrenHereArePosixShells) {
  GTEST_SKIP() << "the children are /bin/sh scripts and the checks that none is left unreaped are POSIX's";
}

#else

#include "support/child_process.h"

namespace {

using testsupport::ChildProcess;
using xdisplay::ChildProcessTable;

// Terminating, reading the exit code and waiting each need their own right on the handle.
constexpr DWORD kAllRights = PROCESS_TERMINATE | PROCESS_QUERY_INFORMATION | SYNCHRONIZE;

// The handle belongs to the caller until it is registered.
HANDLE Open(const ChildProcess& child) { return OpenProcess(kAllRights, FALSE, DWORD(child.pid())); }

TEST(ChildProcesses, EndedChildReportsTheLowByteOnce) {
  ChildProcess child("exit 7");
  RegisterChildProcess(child.pid(), Open(child));
  // WaitChildProcess does not block and answers 0 for a running child, so the end has to be
  // awaited first.
  child.AwaitEnd();
  // The value -5 is no result of these calls, so finding it again shows that status was left
  // alone.
  int status = -5;
  EXPECT_EQ(WaitChildProcess(child.pid(), &status), child.pid());
  EXPECT_EQ(status, 7);
  EXPECT_EQ(ChildProcessTable().count(child.pid()), 0u);
  EXPECT_TRUE(child.Reaped());
  status = -5;
  // The first wait removed the entry, so the same pid is now unknown.
  EXPECT_EQ(WaitChildProcess(child.pid(), &status), -1);
  EXPECT_EQ(status, -5);
}

TEST(ChildProcesses, ExitCodeAbove255KeepsItsLowByte) {
  ChildProcess child("exec sleep 30");
  HANDLE process = Open(child);
  ASSERT_TRUE(TerminateProcess(process, 300));
  RegisterChildProcess(child.pid(), process);
  int status = -5;
  EXPECT_EQ(WaitChildProcess(child.pid(), &status), child.pid());
  // 300 is 256 + 44, and the low byte is what remains.
  EXPECT_EQ(status, 44);
}

TEST(ChildProcesses, RunningChildStaysThenKillReportsOne) {
  ChildProcess child("exec sleep 30");
  RegisterChildProcess(child.pid(), Open(child));
  int status = -5;
  EXPECT_EQ(WaitChildProcess(child.pid(), &status), 0);
  EXPECT_EQ(status, -5);
  EXPECT_EQ(ChildProcessTable().count(child.pid()), 1u);
  EXPECT_EQ(KillChildProcess(child.pid()), 0);
  // Killing keeps the entry, because the wait that follows still has to report the exit code and
  // remove it.
  EXPECT_EQ(ChildProcessTable().count(child.pid()), 1u);
  EXPECT_EQ(WaitChildProcess(child.pid(), &status), child.pid());
  EXPECT_EQ(status, 1);
  EXPECT_TRUE(child.Reaped());
}

// The exit code is optional for the caller, but the reaping and the removal happen all the same.
TEST(ChildProcesses, NullStatusStillRemovesTheEntry) {
  ChildProcess child("exit 0");
  RegisterChildProcess(child.pid(), Open(child));
  child.AwaitEnd();
  EXPECT_EQ(WaitChildProcess(child.pid(), nullptr), child.pid());
  EXPECT_EQ(ChildProcessTable().count(child.pid()), 0u);
  EXPECT_TRUE(child.Reaped());
}

TEST(ChildProcesses, KillOfAnUnregisteredChildOpensItAndEntersNothing) {
  ChildProcess child("exec sleep 30");
  // With no entry to take a handle from, the call opens the process by its pid, ends it and reaps
  // it, so no later wait is needed.
  EXPECT_EQ(KillChildProcess(child.pid()), 0);
  EXPECT_FALSE(child.Running());
  EXPECT_EQ(ChildProcessTable().count(child.pid()), 0u);
  EXPECT_TRUE(child.Reaped());
}

TEST(ChildProcesses, UnknownAndUnopenablePidsFail) {
  // To POSIX kill, 0 and negative numbers mean process groups, so these must be refused rather
  // than passed on.
  const int pids[] = {0, -1, -12, testsupport::UnusedPid()};
  for (int pid : pids) {
    SCOPED_TRACE(pid);
    int status = -5;
    EXPECT_EQ(WaitChildProcess(pid, &status), -1);
    EXPECT_EQ(status, -5);
    EXPECT_EQ(KillChildProcess(pid), -1);
  }
}

TEST(ChildProcesses, RegisteringAgainReplacesInPlace) {
  ChildProcess child("exec sleep 30");
  HANDLE first = Open(child);
  HANDLE second = Open(child);
  RegisterChildProcess(child.pid(), first);
  RegisterChildProcess(child.pid(), second);
  ASSERT_EQ(ChildProcessTable().count(child.pid()), 1u);
  // The newer handle wins, and the caller remains the owner of the first one.
  EXPECT_EQ(ChildProcessTable().at(child.pid()), second);
  // The replaced handle was neither closed nor kept.
  EXPECT_TRUE(CloseHandle(first));
  // Works although the first handle is closed by now, so the kill went through the second.
  EXPECT_EQ(KillChildProcess(child.pid()), 0);
  int status = -5;
  EXPECT_EQ(WaitChildProcess(child.pid(), &status), child.pid());
  EXPECT_EQ(status, 1);
  EXPECT_TRUE(child.Reaped());
}

TEST(ChildProcesses, ClosedHandleRegisteredByMistakeSignalsNothing) {
  ChildProcess child("exec sleep 30");
  HANDLE closed = Open(child);
  ASSERT_TRUE(CloseHandle(closed));
  RegisterChildProcess(child.pid(), closed);
  int status = -5;
  EXPECT_EQ(WaitChildProcess(child.pid(), &status), -1);
  EXPECT_EQ(status, -5);
  // An entry with a bad handle makes the kill fail; it does not fall back to opening the pid, and
  // the child runs on.
  EXPECT_EQ(KillChildProcess(child.pid()), -1);
  EXPECT_TRUE(child.Running());
  EXPECT_EQ(ChildProcessTable().count(child.pid()), 1u);
  // A good handle in its place lets the entry go.
  RegisterChildProcess(child.pid(), Open(child));
  EXPECT_EQ(KillChildProcess(child.pid()), 0);
  EXPECT_EQ(WaitChildProcess(child.pid(), &status), child.pid());
  EXPECT_EQ(ChildProcessTable().count(child.pid()), 0u);
}

}  // namespace

#endif
