// The questions the file services ask the fault seam (FileFaults.h), by host
// path. Only platform/ includes this.
#pragma once

#include <cstdint>
#include <string>

namespace platform::faults {

// The file at host cannot be read.
bool Unreadable(const std::string& host);
// No new entry can be made at host: its folder is marked read-only.
bool CannotCreateIn(const std::string& host);
// A copy onto host fails.
bool CopyFailsOnto(const std::string& host);
// A copy of size bytes is about to be written: how many of them the disk takes
// (size itself when there is no limit); the room is used up by them.
uint64_t TakeRoom(uint64_t size);

}  // namespace platform::faults
