// Writing a file so that a failure never destroys what it replaces.
#pragma once

#include <cstdio>
#include <functional>

// Writes `path` through `write`, which is given the open file and says
// whether it wrote everything. The bytes go to a new file beside the target,
// which takes the target's place only when every byte and the close
// succeeded; on any failure it is removed and the target is as it was. A
// target that exists and is not a regular file (a device, a pipe) cannot be
// replaced and is written in place. True when the whole file was written.
bool ReplaceFile(const char* path, const std::function<bool(std::FILE*)>& write);
