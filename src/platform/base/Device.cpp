/*
 * Answers questions about the machine from uname, sysconf, /proc, /sys and the font folders, and
 * tunes glibc's heap. The facts about the machine are asked afresh on each call, while the device
 * id is made once and kept in the preferences. Both functions that set thresholds leave alone what
 * the environment has chosen, and both use `kTrimmedTop` as the resting value.
 */
#include "platform/base/Device.h"

#include <malloc.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <fstream>

#include <fmt/format.h>

#include "platform/base/Files.h"
#include "platform/base/Preferences.h"
#include "platform/base/Random.h"

namespace Kiln {
namespace {

utsname SystemNames() {
    utsname names{};
    // If this fails, the zeroed fields read as empty strings.
    uname(&names);
    return names;
}

/// Whether the user has set this parameter of glibc's allocator, by the old variable or by a tunable.
bool IsChosen(const char* variable, const char* tunable) {
    const char* tunables = std::getenv("GLIBC_TUNABLES");
    return std::getenv(variable) || (tunables && std::strstr(tunables, tunable));
}

// What glibc starts with; a large block freed before the module started may have raised it.
constexpr int kTrimmedTop = 128 << 10;
constexpr int kTrimmedTopWhileDrawing = 1 << 20;

bool IsTrimThresholdChosen() {
    return IsChosen("MALLOC_TRIM_THRESHOLD_", "glibc.malloc.trim_threshold");
}

}  // namespace

std::string Device::Name() {
    return SystemNames().nodename;
}

std::string Device::Model() {
    return fmt::format("{} computer", SystemNames().machine);
}

std::string Device::OperatingSystem() {
    const utsname names = SystemNames();
    return fmt::format("{} {}", names.sysname, names.release);
}

std::vector<std::string> Device::FontPaths() {
    std::vector<std::string> fonts;
    for (const char* folder : {"/system/fonts", "/usr/share/fonts", "/usr/local/share/fonts"}) {
        // `List` gives nothing for a missing folder, so a system may lack any of the three.
        for (const Path& file : Files::List(folder, true)) {
            const Path extension = file.extension();
            if (extension == ".ttf" || extension == ".ttc" || extension == ".otf") fonts.push_back(file);
        }
    }
    return fonts;
}

int Device::ProcessorCount() {
    return static_cast<int>(sysconf(_SC_NPROCESSORS_ONLN));
}

int Device::ProcessorMhz() {
    // The file counts in kHz: 3600000 becomes 3600. Where it is missing, the read fails and
    // /proc/cpuinfo is tried.
    if (int khz = 0; std::ifstream("/sys/devices/system/cpu/cpu0/cpufreq/cpuinfo_max_freq") >> khz) return khz / 1000;
    std::ifstream processors("/proc/cpuinfo");
    // A line such as "cpu MHz : 2400.123" gives 2400: atoi skips the blank after the colon and
    // stops at the dot.
    for (std::string line; std::getline(processors, line);)
        if (line.starts_with("cpu MHz")) return std::atoi(line.c_str() + line.find(':') + 1);
    return 0;
}

int Device::MemoryMb() {
    // Multiplied as longs before the shift: 4194304 pages of 4096 bytes give 16384 MB.
    return static_cast<int>((sysconf(_SC_PHYS_PAGES) * sysconf(_SC_PAGESIZE)) >> 20);
}

std::string Device::UniqueId() {
    const std::string key = "DeviceId";
    if (!Preferences::HasKey(key)) Preferences::SetString(key, Random::GuidDigits());
    return Preferences::GetString(key);
}

std::uint64_t Device::AllocatedBytes() {
    const struct mallinfo2 heap = mallinfo2();
    // glibc counts blocks with mappings of their own apart from its arenas, so both sums add
    // `hblkhd`.
    return heap.uordblks + heap.hblkhd;
}

std::uint64_t Device::ReservedBytes() {
    const struct mallinfo2 heap = mallinfo2();
    return heap.arena + heap.hblkhd;
}

void Device::TrimHeap() {
    malloc_trim(0);
}

void Device::ReturnLargeBlocksAtOnce() {
    constexpr int kLargeBlock = 256 << 10;
    // Setting a threshold also stops glibc from adjusting it by itself.
    if (!IsChosen("MALLOC_MMAP_THRESHOLD_", "glibc.malloc.mmap_threshold")) mallopt(M_MMAP_THRESHOLD, kLargeBlock);
    if (!IsTrimThresholdChosen()) mallopt(M_TRIM_THRESHOLD, kTrimmedTop);
}

void Device::KeepHeapTopForDrawing(bool keep) {
    // Heaps compare their free top with the threshold as blocks are freed, so it must be lowered
    // before a game's teardown for that memory to go back.
    if (!IsTrimThresholdChosen()) mallopt(M_TRIM_THRESHOLD, keep ? kTrimmedTopWhileDrawing : kTrimmedTop);
}

}  // namespace Kiln
