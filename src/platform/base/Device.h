#pragma once

#include <cstdint>
#include <string>
#include <vector>

/// What the module runs on. Any thread, but for `UniqueId`.
namespace Kiln::Device {

std::string Name();  ///< What its owner calls it.
std::string Model();
std::string OperatingSystem();
int ProcessorCount();
/// The top speed; 0 when unknown.
int ProcessorMhz();
int MemoryMb();

/// The operating system's font files.
std::vector<std::string> FontPaths();

/// Random, made once for this installation and kept in the preferences.
std::string UniqueId();

/// Heap in use, and heap held from the system, in bytes.
std::uint64_t AllocatedBytes();
std::uint64_t ReservedBytes();

/// Gives free heap back to the system.
void TrimHeap();

}  // namespace Kiln::Device
