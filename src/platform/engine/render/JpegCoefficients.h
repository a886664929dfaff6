#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

// jpeglib.h relies on <cstdio> having been included.
#include <jpeglib.h>
#include <cstdio>

#include "platform/engine/render/Bitmap.h"
#include "platform/engine/render/JumpingDecoder.h"

// The store of the coefficients of a JPEG file in several scans, packed, and the decoder's memory hooks that use it.

namespace Kiln {

/// The coefficients of the largest picture: three components, each at full size, 2 bytes a sample.
inline constexpr long kMaxJpegCoefficientBytes =
    3L * kMaxPictureSide * kMaxPictureSide * static_cast<long>(sizeof(JCOEF));

/// What a block takes packed besides its nonzero coefficients: the mask of which they are.
inline constexpr long kPackedMaskBytes = sizeof(uint64_t);

/// Thrown when the packed coefficients of a file would take more than its budget.
struct OverBudget {};

/// The bytes that the packed coefficients of one file take, against what they may.
class CoefficientTally {
public:
    explicit CoefficientTally(long most) : most(most) {}

    /// Counts a row that goes from `before` to `after` bytes; throws `OverBudget` before it can grow past `most`.
    void Resize(size_t before, size_t after) {
        const long grown = bytes - static_cast<long>(before) + static_cast<long>(after);
        if (grown > most) throw OverBudget{};
        bytes = grown;
    }

private:
    long most;
    long bytes = 0;
};

/// The coefficients of a file in several scans, which the decoder keeps for every block until the last scan. They are
/// kept packed, a row of blocks at a time: each block as a mask of its nonzero coefficients and then their values,
/// since most of a block's finer coefficients are zero. Only the rows that the decoder asks for at one time are whole.
class PackedCoefficients {
public:
    /// Whole rows of blocks, as the decoder asks for them.
    class Blocks {
    public:
        Blocks(JDIMENSION blocksPerRow, JDIMENSION rows, JDIMENSION mostRows, CoefficientTally& tally);

        bool Holds(JDIMENSION start, JDIMENSION count) const {
            return count <= mostRows && start <= packed.size() && count <= packed.size() - start;
        }

        /// The rows from `start` on, which stay as they are given until the next call; ones that were asked for as
        /// `writable` are packed then.
        JBLOCKARRAY Rows(JDIMENSION start, JDIMENSION count, bool writable);

    private:
        /// Smoothing the blocks of a picture whose finer scans are missing reads up to an iMCU row past the rows that
        /// the decoder asks for, as its own arrays, whole in memory, allow; so as many more rows are given, up to the
        /// tallest an iMCU row of blocks may be.
        static constexpr JDIMENSION kRowsPastTheEnd = MAX_SAMP_FACTOR;

        /// The mask of a block's nonzero coefficients comes first, in as many coefficients as it takes.
        static constexpr size_t kMaskLength = kPackedMaskBytes / sizeof(JCOEF);

        void Pack(const JBLOCK* blocks, std::vector<JCOEF>& into);
        /// A row that was never written is all zero.
        void Unpack(const std::vector<JCOEF>& from, JBLOCK* blocks) const;

        CoefficientTally& tally;
        JDIMENSION blocksPerRow;
        std::vector<std::vector<JCOEF>> packed;
        JDIMENSION mostRows;
        std::vector<JBLOCK> window;
        std::vector<JBLOCKROW> windowRows;
        std::vector<JCOEF> scratch;
        JDIMENSION first = 0;
        JDIMENSION rowCount = 0;
        bool written = false;
    };

    /// The packed coefficients of all arrays may take no more than `budget` bytes.
    explicit PackedCoefficients(long budget) : tally(budget) {}

    /// Null when the arrays would take more than the whole picture's coefficients may.
    Blocks* Request(JDIMENSION blocksPerRow, JDIMENSION rows, JDIMENSION mostRows);

private:
    std::vector<std::unique_ptr<Blocks>> arrays;
    long wholeBytes = 0;
    CoefficientTally tally;
};

/// A JPEG decoder that may keep the coefficients of a file in several scans packed. The decoder's `client_data` points
/// to it as this class.
class PackingDecoder : public JumpingDecoder {
protected:
    /// Makes `info` keep its arrays of blocks in `store`, packed, in place of its own. A failure to keep them ends the
    /// decode by a jump.
    void PackCoefficients(jpeg_decompress_struct& info, PackedCoefficients& store);

private:
    PackedCoefficients* coefficients = nullptr;
};

}  // namespace Kiln
