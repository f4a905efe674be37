/* The child-process calls as a C program sees them: declared by the
   library's headers, answering unknown and unusable processes with their
   failure results. */
#include <stdio.h>

#include <X11/child_processes.h>

static int failures;

static void expect(const char* what, int got, int want) {
  if (got != want) {
    fprintf(stderr, "%s gave %d, expected %d\n", what, got, want);
    ++failures;
  }
}

int main(void) {
  int status = 77;
  expect("waiting for an unregistered pid", WaitChildProcess(424242, &status), -1);
  expect("the status of an unregistered pid", status, 77);
  expect("killing a pid no process has", KillChildProcess(-5), -1);
  RegisterChildProcess(424242, NULL);
  expect("waiting for a process without a handle", WaitChildProcess(424242, &status), -1);
  expect("killing a process without a handle", KillChildProcess(424242), -1);
  expect("the status after failed calls", status, 77);
  return failures == 0 ? 0 : 1;
}
