#pragma once

#include <array>
#include <span>
#include <vector>

#include "platform/engine/render/Bitmap.h"

// Shrinks pictures, as a whole or as their rows arrive: each pixel of the result is the mean of the area of the source
// that it covers, weighted by opacity.

namespace Kiln {

/// Where each source pixel of a row or column lands in a shrunk one: in one pixel, or in two where it lies across their
/// border, each time with the share of that pixel that it covers.
class Footprint {
public:
    struct Share {
        int place;
        float share;
    };

    /// Each place covers a run of sources that begins with the last of the run before it or the one after, so the
    /// sources come in order, and every source lends to some place.
    Footprint(int sourceLength, int length);

    std::span<const Share> Of(int source) const {
        return std::span(shares).subspan(starts[source], starts[source + 1] - starts[source]);
    }
    /// The last source pixel that lends to `place`.
    int LastOf(int place) const { return lasts[place]; }

private:
    std::vector<int> starts;
    std::vector<Share> shares;
    std::vector<int> lasts;
};

/// Red, green and blue weighted by alpha, then alpha.
using Premultiplied = std::array<float, 4>;

/// Shrinks a picture that arrives a row, or part of a row, at a time. Rows that come in order from the top hold no more
/// than two rows of sums, since a source row lends to one row of the result, or to two where it lies across their
/// border; rows that come in any order hold sums for the whole result.
class Shrinker {
public:
    enum class Arrival { TopToBottom, AnyOrder };

    Shrinker(PictureSize source, PictureSize size, Arrival arrival = Arrival::TopToBottom);

    /// The source's next row, counted from the top.
    void Add(const Color32* row) {
        Add(next, std::span(row, sourceWidth), 0, 1);
        while (finished < shrunk.Height() && rows.LastOf(finished) == next) FinishRow(finished++);
        ++next;
    }

    /// Pixels of the source's row `y` that lie `step` apart, from column `first` on.
    void Add(int y, std::span<const Color32> pixels, int first, int step) {
        for (const auto& [place, rowShare] : rows.Of(y)) {
            Premultiplied* row = &sums[static_cast<size_t>(place % rowsOpen) * shrunk.Width()];
            int x = first;
            for (const Color32& pixel : pixels) {
                for (const auto& [column, columnShare] : columns.Of(x)) {
                    Premultiplied& sum = row[column];
                    const float opacity = rowShare * columnShare * pixel.a;
                    sum[0] += opacity * pixel.r;
                    sum[1] += opacity * pixel.g;
                    sum[2] += opacity * pixel.b;
                    sum[3] += opacity;
                }
                x += step;
            }
        }
    }

    Bitmap Finish() &&;

private:
    void FinishRow(int place);

    Bitmap shrunk;
    int sourceWidth;
    Footprint columns;
    Footprint rows;
    int rowsOpen;
    std::vector<Premultiplied> sums;
    int next = 0;
    int finished = 0;
};

}  // namespace Kiln
