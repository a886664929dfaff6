// Shrinks pictures: the shrinker that the readers feed their rows to, and `Shrink` for a whole bitmap.
#include "platform/engine/render/Shrinker.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace Kiln {
namespace {

// The colour sums are weighted by alpha, so dividing by the alpha sum restores the plain colour.
// Half opaque red and half clear gives alpha 127.5 and red 255 * 127.5 / 127.5 = 255. The early
// return avoids dividing by 0.
Color32 Unpremultiplied(const Premultiplied& sum) {
    if (sum[3] <= 0) return {0, 0, 0, 0};
    const auto channel = [](float value) { return static_cast<uint8_t>(std::clamp(std::lround(value), 0L, 255L)); };
    return {channel(sum[0] / sum[3]), channel(sum[1] / sum[3]), channel(sum[2] / sum[3]), channel(sum[3])};
}

}  // namespace

// Lists, source by source, the places each source pixel lends to and its share of them. For 5 to 2
// the step is 2.5: place 0 takes 0.4, 0.4 and 0.2 of sources 0 to 2, place 1 takes 0.2, 0.4 and
// 0.4 of sources 2 to 4. Source 2 thus has two shares, from `starts[2]` = 2 up to `starts[3]` = 4.
Footprint::Footprint(int sourceLength, int length) : starts(sourceLength + 1), lasts(length) {
    const double step = static_cast<double>(sourceLength) / length;
    for (int place = 0; place < length; ++place) {
        const double begin = place * step;
        // The last end is exact, since a product rounded upwards could run past the source and
        // write beyond `starts`.
        const double end = place + 1 == length ? sourceLength : (place + 1) * step;
        for (int source = static_cast<int>(begin); source < end; ++source) {
            const double covered = std::min<double>(source + 1, end) - std::max<double>(source, begin);
            shares.push_back({place, static_cast<float>(covered / step)});
            starts[source + 1] = static_cast<int>(shares.size());
            lasts[place] = source;
        }
    }
}

// When shrinking, a source row touches at most two result rows, so two rows of sums suffice from
// top to bottom; any other order needs them all.
Shrinker::Shrinker(PictureSize source, PictureSize size, Arrival arrival)
    : shrunk(size.width, size.height),
      sourceWidth(source.width),
      columns(source.width, size.width),
      rows(source.height, size.height),
      rowsOpen(arrival == Arrival::TopToBottom ? std::min(2, size.height) : size.height),
      sums(static_cast<size_t>(size.width) * rowsOpen) {}

Bitmap Shrinker::Finish() && {
    while (finished < shrunk.Height()) FinishRow(finished++);
    return std::move(shrunk);
}

// Rows share sums by remainder: with two open, rows 0 and 2 use the same ones, so they must be
// zeroed here before the later row adds to them.
void Shrinker::FinishRow(int place) {
    const auto row = std::span(sums).subspan(static_cast<size_t>(place % rowsOpen) * shrunk.Width(), shrunk.Width());
    std::ranges::transform(row, &shrunk.At(0, place), Unpremultiplied);
    std::ranges::fill(row, Premultiplied{});
}

Bitmap Shrink(const Bitmap& source, PictureSize size) {
    if (!source.Size().Covers(size) || size.width < 0 || size.height < 0) {
        throw std::invalid_argument(fmt::format("A picture of {} x {} cannot shrink to {} x {}", source.Width(),
                                                source.Height(), size.width, size.height));
    }
    if (!size.IsKnown()) return Bitmap(size.width, size.height);
    Shrinker shrinker(source.Size(), size);
    for (int y = 0; y < source.Height(); ++y) shrinker.Add(&source.At(0, y));
    return std::move(shrinker).Finish();
}

}  // namespace Kiln
