// Keeps the coefficients of a JPEG file in several scans packed, within a budget, for the decoder's memory hooks.
#include "platform/engine/render/JpegCoefficients.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <new>

namespace Kiln {
namespace {

PackingDecoder& Of(j_common_ptr common) {
    // `client_data` is a `void*`, so this cast adjusts no address: the pointer must have been
    // stored as a `PackingDecoder*`, not as a pointer to a class derived from it.
    return *static_cast<PackingDecoder*>(common->client_data);
}

}  // namespace

// Every packed row starts empty and takes no heap room until it is first packed. `windowRows`
// points into `window`, which therefore must never be resized.
PackedCoefficients::Blocks::Blocks(JDIMENSION blocksPerRow, JDIMENSION rows, JDIMENSION mostRows,
                                   CoefficientTally& tally)
    : tally(tally),
      blocksPerRow(blocksPerRow),
      packed(rows),
      mostRows(mostRows),
      window(static_cast<size_t>(blocksPerRow) * (mostRows + kRowsPastTheEnd)),
      windowRows(mostRows + kRowsPastTheEnd) {
    for (size_t row = 0; row < windowRows.size(); ++row) windowRows[row] = &window[row * blocksPerRow];
}

JBLOCKARRAY PackedCoefficients::Blocks::Rows(JDIMENSION start, JDIMENSION count, bool writable) {
    if (start != first || count != rowCount) {
        // `first` and `rowCount` still name the old rows here. Their changes live only in the
        // window, so they are packed before it is filled anew.
        if (written) {
            for (JDIMENSION row = 0; row < rowCount; ++row) Pack(windowRows[row], packed[first + row]);
        }
        // The rows past the end serve reading alone.
        const JDIMENSION given = std::min<size_t>(count + kRowsPastTheEnd, packed.size() - start);
        // With 10 rows in all, a request for 2 from row 4 unpacks rows 4 to 9, and one from row 8
        // only rows 8 and 9.
        for (JDIMENSION row = 0; row < given; ++row) Unpack(packed[start + row], windowRows[row]);
        first = start;
        rowCount = count;
        written = false;
    }
    // Stays set when the same rows are asked for again just to read, or their earlier changes
    // would be lost.
    written = written || writable;
    return windowRows.data();
}

void PackedCoefficients::Blocks::Pack(const JBLOCK* blocks, std::vector<JCOEF>& into) {
    scratch.clear();
    for (const JBLOCK* block = blocks; block != blocks + blocksPerRow; ++block) {
        // An index, since `scratch` may move as it grows.
        const size_t maskAt = scratch.size();
        scratch.resize(maskAt + kMaskLength);
        uint64_t mask = 0;
        for (int place = 0; place < DCTSIZE2; ++place) {
            if ((*block)[place] == 0) continue;
            // A block with only places 0 and 5 nonzero gets the mask 33 and packs into 12 bytes
            // instead of 128.
            mask |= uint64_t{1} << place;
            scratch.push_back((*block)[place]);
        }
        std::memcpy(&scratch[maskAt], &mask, sizeof mask);
    }
    // Assigning allocates no more than the row takes, where appending would leave room to spare.
    tally.Resize(into.capacity() * sizeof(JCOEF), std::max(into.capacity(), scratch.size()) * sizeof(JCOEF));
    // Reached only once the tally has accepted the size. A row that gets shorter keeps its
    // capacity, and so its count.
    into.assign(scratch.begin(), scratch.end());
}

void PackedCoefficients::Blocks::Unpack(const std::vector<JCOEF>& from, JBLOCK* blocks) const {
    std::fill_n(&blocks[0][0], static_cast<size_t>(blocksPerRow) * DCTSIZE2, JCOEF{0});
    if (from.empty()) return;
    const JCOEF* next = from.data();
    for (JBLOCK* block = blocks; block != blocks + blocksPerRow; ++block) {
        uint64_t mask = 0;
        std::memcpy(&mask, next, sizeof mask);
        next += kMaskLength;
        // Takes the lowest set bit and clears it, the order in which `Pack` stored the values:
        // mask 33 gives place 0, then 32 gives place 5.
        for (; mask != 0; mask &= mask - 1) (*block)[std::countr_zero(mask)] = *next++;
    }
}

PackedCoefficients::Blocks* PackedCoefficients::Request(JDIMENSION blocksPerRow, JDIMENSION rows, JDIMENSION mostRows) {
    wholeBytes += static_cast<long>(blocksPerRow) * rows * static_cast<long>(sizeof(JBLOCK));
    if (wholeBytes > kMaxJpegCoefficientBytes) return nullptr;
    // The store owns the array, and the `unique_ptr` keeps its address valid as `arrays` grows.
    return arrays.emplace_back(std::make_unique<Blocks>(blocksPerRow, rows, std::min(mostRows, rows), tally)).get();
}

// Call this once `info` is created and before decompression starts, when the library requests its
// arrays. `store` must outlive the decoding.
void PackingDecoder::PackCoefficients(jpeg_decompress_struct& info, PackedCoefficients& store) {
    coefficients = &store;
    info.mem->request_virt_barray = [](j_common_ptr common, int, boolean, JDIMENSION blocksPerRow, JDIMENSION rows,
                                       JDIMENSION mostRows) {
        PackingDecoder& self = Of(common);
        PackedCoefficients::Blocks* blocks = nullptr;
        try {
            blocks = self.coefficients->Request(blocksPerRow, rows, mostRows);
        } catch (const std::bad_alloc&) {
        }
        // Jumps only after the handler has ended; no exception may pass through the library's C
        // frames.
        if (!blocks) self.Jump("its coefficients would take too much memory");
        return reinterpret_cast<jvirt_barray_ptr>(blocks);
    };
    info.mem->access_virt_barray = [](j_common_ptr common, jvirt_barray_ptr array, JDIMENSION start, JDIMENSION count,
                                      boolean writable) {
        auto* const blocks = reinterpret_cast<PackedCoefficients::Blocks*>(array);
        JBLOCKARRAY rows = nullptr;
        bool overBudget = false;
        try {
            // Rows outside the array leave `rows` null, which fails below just as a lack of memory
            // does.
            if (blocks->Holds(start, count)) rows = blocks->Rows(start, count, writable != FALSE);
        } catch (const std::bad_alloc&) {
        } catch (const OverBudget&) {
            overBudget = true;
        }
        if (overBudget)
            Of(common).Jump("its coefficients would take more memory than a file of its size drawn so small may");
        if (!rows) Of(common).Jump("its coefficients cannot be read");
        return rows;
    };
}

}  // namespace Kiln
