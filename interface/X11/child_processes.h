/* The child-process table: processes a program started itself, registered
   under their process id with their Win32 process handle (a HANDLE, which is
   a void pointer), then polled without blocking and killed in the manner of
   waitpid and kill. Not part of Xlib: for code written against the POSIX
   process calls. */
#ifndef MARLISK_X11_CHILD_PROCESSES_H
#define MARLISK_X11_CHILD_PROCESSES_H

#ifdef __cplusplus
extern "C" {
#endif

/* Enters the handle for pid, replacing (not closing) one registered
   before. */
void RegisterChildProcess(int pid, void* process);
/* pid when the process has ended (status, when not null, receives the low
   byte of its exit code, and the entry is removed with its handle closed),
   0 while it runs, -1 for an unknown pid or a failed query. */
int WaitChildProcess(int pid, int* status);
/* Ends the process with exit code 1: 0 on success, -1 on failure. An
   unregistered pid is opened by id and not entered. */
int KillChildProcess(int pid);

#ifdef __cplusplus
}
#endif

#endif
