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

/// Has glibc serve large blocks from mappings of their own, which go back to the system as soon as they are freed,
/// unless the user has chosen the thresholds. Left alone, glibc raises its threshold to the largest block freed so far,
/// and each thread's heap then keeps up to twice that much free memory for good. Decoded pictures, bundles and the GL
/// driver's texture storage are such blocks, so each launch of a game would leave more behind. It affects the whole
/// process, as does any choice of allocator.
void ReturnLargeBlocksAtOnce();

/// A software GL driver takes and frees blocks of some hundred KB for each call that draws a model, and a heap that
/// gave its free top back at once would have the system fault them in afresh in every frame. So while a game runs each
/// heap keeps up to 1 MB free at its top; the lobby keeps what glibc starts with, and a game's heaps give back what
/// they kept while it is torn down. Left alone when the user has chosen the threshold.
void KeepHeapTopForDrawing(bool keep);

}  // namespace Kiln::Device
