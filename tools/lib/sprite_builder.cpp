/*
 * Builds a sprite bank from pictures: it cuts each frame into cells, packs the cells onto pages
 * and stores every page tiled and LZSS-compressed. buildSpriteBank first bleeds edge colours into
 * copies of the trimmed sprites' pictures, then fills the sprite, frame, hot-spot and cell tables
 * while collecting one CellJob per cell. Only after that are the jobs sorted and packed, page by
 * page, and the page and position written back into the cells. The jobs point into the vector of
 * pictures and the packing list points into the vector of jobs, so each vector must be complete
 * before anything points into it.
 */
#include "qtools/sprite_builder.h"

#include <algorithm>
#include <stdexcept>

#include "qtools/lzss_encoder.h"
#include "qtools/texture_tiles.h"

namespace qtools {

namespace {

constexpr unsigned kPad = 1;          // pixels of edge around every cell in its page
constexpr unsigned kMinPageSide = 8;  // smallest page side tried
// The lowest alpha that counts as solid in a collision mask; fainter pixels are still drawn but do
// not collide.
constexpr std::uint8_t kSolidAlpha = 128;

struct Rect {
    unsigned x = 0, y = 0, w = 0, h = 0;
};

// One cell: a rectangle of a frame's picture and where it lands.
struct CellJob {
    // Not owned: it points into buildSpriteBank's list of bled pictures, which must outlive the
    // job and not grow meanwhile.
    const Image* image;
    Rect source;
    std::size_t cell;  // index in the cell table
    // Where the cell's own pixels start in the page, inside the edge of kPad pixels.
    unsigned x = 0, y = 0;
    bool placed = false;
    unsigned paddedW() const { return source.w + 2 * kPad; }
    unsigned paddedH() const { return source.h + 2 * kPad; }
};

// The smallest rectangle holding every pixel that is not fully transparent (empty if none).
Rect opaqueBounds(const Image& image) {
    // The bounds start inside out and x1, y1 lie one past the last visible pixel, so x1 stays 0
    // only when nothing is visible. Visible pixels at (2,3) and (5,4) give x0=2, y0=3, x1=6, y1=5,
    // a rectangle 4 wide and 2 high.
    unsigned x0 = image.width, y0 = image.height, x1 = 0, y1 = 0;
    for (unsigned y = 0; y < image.height; ++y)
        for (unsigned x = 0; x < image.width; ++x)
            if (image.alpha(x, y)) {
                x0 = std::min(x0, x);
                y0 = std::min(y0, y);
                x1 = std::max(x1, x + 1);
                y1 = std::max(y1, y + 1);
            }
    return x1 ? Rect{x0, y0, x1 - x0, y1 - y0} : Rect{};
}

// Gives fully transparent pixels next to visible ones the average colour of those neighbours,
// so that filtering at a picture's edge does not darken it.
Image bleedColour(const Image& image) {
    // Neighbours are read from the untouched input and colours written to the copy, so the bleed
    // reaches one pixel and does not depend on scan order. Alpha stays 0, which keeps the later
    // trimming and masks unchanged.
    Image out = image;
    for (unsigned y = 0; y < image.height; ++y) {
        for (unsigned x = 0; x < image.width; ++x) {
            if (image.alpha(x, y)) continue;
            unsigned sum[3] = {0, 0, 0}, n = 0;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    long nx = (long)x + dx, ny = (long)y + dy;
                    if (nx < 0 || ny < 0 || nx >= (long)image.width || ny >= (long)image.height) continue;
                    const std::uint8_t* p = image.at((unsigned)nx, (unsigned)ny);
                    if (!p[3]) continue;
                    for (int c = 0; c < 3; ++c) sum[c] += p[c];
                    ++n;
                }
            if (n)
                for (int c = 0; c < 3; ++c) out.at(x, y)[c] = (std::uint8_t)((sum[c] + n / 2) / n);
        }
    }
    return out;
}

// Places jobs (in order) on shelves of a width x height page. With all set it answers false
// unless every job fits; otherwise jobs that do not fit are left out. Answers the placed jobs.
bool shelfPack(std::vector<CellJob*>& jobs, unsigned width, unsigned height, bool all, std::vector<CellJob*>& placed) {
    // Fills a shelf from left to right and opens the next one below its tallest job. On a page 32
    // wide, padded jobs of 20x10, 10x8 and 12x8 land at (0,0), (20,0) and, as 30 + 12 exceeds 32,
    // at (0,10).
    placed.clear();
    unsigned x = 0, y = 0, shelf = 0;
    std::vector<std::pair<unsigned, unsigned>> spots;
    for (CellJob* job : jobs) {
        unsigned w = job->paddedW(), h = job->paddedH();
        if (x + w > width || y + h > height) {
            // A new shelf under the current one.
            if (w <= width && y + shelf + h <= height && x > 0) {
                y += shelf;
                x = 0;
                shelf = 0;
            } else if (all) {
                return false;
            } else {
                // The shelf stays open, so a smaller job later in the list can still use the space
                // this one could not.
                continue;
            }
        }
        if (x + w > width || y + h > height) {
            if (all) return false;
            continue;
        }
        placed.push_back(job);
        spots.emplace_back(x, y);
        x += w;
        shelf = std::max(shelf, h);
    }
    // Positions reach the jobs only once the whole pass has succeeded, so a page size that fails
    // leaves them untouched. The third job of the example above gets (1,11), past its edge.
    for (std::size_t i = 0; i < placed.size(); ++i) {
        placed[i]->x = spots[i].first + kPad;
        placed[i]->y = spots[i].second + kPad;
    }
    return true;
}

// Page sizes from the smallest area up; among equal areas the squarer, then the wider first.
std::vector<std::pair<unsigned, unsigned>> pageSizes(unsigned maxSide) {
    // For a largest side of 16 the order is 8x8, 16x8, 8x16, 16x16.
    std::vector<std::pair<unsigned, unsigned>> sizes;
    for (unsigned w = kMinPageSide; w <= maxSide; w *= 2)
        for (unsigned h = kMinPageSide; h <= maxSide; h *= 2) sizes.emplace_back(w, h);
    std::stable_sort(sizes.begin(), sizes.end(), [](auto a, auto b) {
        unsigned long areaA = (unsigned long)a.first * a.second, areaB = (unsigned long)b.first * b.second;
        if (areaA != areaB) return areaA < areaB;
        unsigned skewA = std::max(a.first, a.second) / std::min(a.first, a.second);
        unsigned skewB = std::max(b.first, b.second) / std::min(b.first, b.second);
        if (skewA != skewB) return skewA < skewB;
        return a.first > b.first;
    });
    return sizes;
}

// Copies the job's picture rectangle into the page, with the picture's own pixels (clamped at
// its edges) around it.
void blit(Image& page, const CellJob& job) {
    const Image& src = *job.image;
    for (unsigned j = 0; j < job.paddedH(); ++j) {
        // Clamping is to the whole picture, not to the job's rectangle: a piece cut from a larger
        // picture gets the real neighbouring pixels as its edge, and only the picture's outer
        // border is repeated. The picture must not be empty, or the clamp range would be reversed.
        long sy = std::clamp((long)job.source.y + (long)j - (long)kPad, 0L, (long)src.height - 1);
        for (unsigned i = 0; i < job.paddedW(); ++i) {
            long sx = std::clamp((long)job.source.x + (long)i - (long)kPad, 0L, (long)src.width - 1);
            const std::uint8_t* p = src.at((unsigned)sx, (unsigned)sy);
            std::copy(p, p + 4, page.at(job.x - kPad + i, job.y - kPad + j));
        }
    }
}

void checkFits16(std::uint32_t v, const std::string& sprite) {
    if (v > 0xFFFF) throw std::invalid_argument("sprite '" + sprite + "': a picture too large for a sprite bank");
}

} // namespace

// One bit per 4x4 block, set when any pixel in it is solid. The last column and row also take the
// leftover pixels: a width of 10 gives two columns, covering x 0-3 and 4-9. A picture under 4
// pixels in either direction has no mask.
Bytes collisionMask(const Image& image) {
    unsigned cols = image.width / 4, rows = image.height / 4;
    if (!cols || !rows) return {};
    unsigned rowBytes = (cols + 7) / 8;
    Bytes mask((std::size_t)rows * rowBytes, 0);
    for (unsigned r = 0; r < rows; ++r) {
        unsigned yEnd = r + 1 == rows ? image.height : 4 * r + 4;
        for (unsigned c = 0; c < cols; ++c) {
            unsigned xEnd = c + 1 == cols ? image.width : 4 * c + 4;
            bool solid = false;
            for (unsigned y = 4 * r; y < yEnd && !solid; ++y)
                for (unsigned x = 4 * c; x < xEnd && !solid; ++x) solid = image.alpha(x, y) >= kSolidAlpha;
            // The leftmost block is the highest bit, and each row starts on a new byte: column 9
            // is bit 0x40 of the row's second byte.
            if (solid) mask[(std::size_t)r * rowBytes + c / 8] |= (std::uint8_t)(0x80u >> (c % 8));
        }
    }
    return mask;
}

SpriteBankRecords buildSpriteBank(const std::vector<SpriteSource>& sprites, const BankBuildOptions& options,
                                  std::vector<Image>* pagesOut) {
    const unsigned maxSide = options.maxPageSize;
    if (maxSide < 16 || maxSide > 1024 || (maxSide & (maxSide - 1)))
        throw std::invalid_argument("the largest page side must be a power of two from 16 to 1024");
    // The largest cell that still fits a page with its edge on both sides, 254 for a page side of
    // 256.
    const unsigned maxCell = maxSide - 2 * kPad;

    SpriteBankRecords r;
    std::vector<Image> bled;  // each frame's picture with its edge colours bled, in frame order
    // One entry per frame, untrimmed sprites included, because frameNo below counts through this
    // list in the same order.
    for (const SpriteSource& s : sprites)
        for (const FrameSource& f : s.frames) bled.push_back(s.trim ? bleedColour(f.image) : f.image);

    std::vector<CellJob> jobs;
    std::size_t frameNo = 0;
    for (const SpriteSource& s : sprites) {
        if (s.frames.empty()) throw std::invalid_argument("sprite '" + s.name + "' has no frames");
        BankSprite sprite;
        sprite.nameIndex = r.addName(s.name);
        sprite.numFrames = (std::uint32_t)s.frames.size();
        sprite.frameIndex = (std::uint32_t)r.frames.size();
        sprite.width = s.width;
        sprite.height = s.height;
        // Only when both sides are 0 does the sprite take the largest width and height among its
        // frames.
        if (!s.width && !s.height) {
            for (const FrameSource& f : s.frames) {
                sprite.width = std::max(sprite.width, f.image.width);
                sprite.height = std::max(sprite.height, f.image.height);
            }
        }
        sprite.hotSpotIndex = (std::uint32_t)r.hotSpots.size();
        sprite.numHotSpots = (std::uint32_t)s.hotSpots.size();
        for (const HotSpotSource& h : s.hotSpots) r.hotSpots.push_back({r.addName(h.name), h.x, h.y});

        for (const FrameSource& f : s.frames) {
            const Image& image = bled[frameNo++];
            BankFrame frame;
            frame.width = image.width;
            frame.height = image.height;
            frame.offsetX = f.offsetX;
            frame.offsetY = f.offsetY;
            frame.totalW = f.totalW;
            frame.totalH = f.totalH;
            frame.cellIndex = (std::uint32_t)r.cells.size();
            if (f.mask) {
                // Made from the whole picture, not the trimmed area, so its blocks count from the
                // frame's top left corner.
                Bytes mask = collisionMask(image);
                if (!mask.empty()) {
                    frame.collisionIndex = (std::uint32_t)r.collisionData.size();
                    r.collisionData.insert(r.collisionData.end(), mask.begin(), mask.end());
                }
            }
            // An empty or fully transparent picture yields an empty area: the frame is still
            // recorded, with no cells.
            Rect area = image.empty() ? Rect{} : s.trim ? opaqueBounds(image) : Rect{0, 0, image.width, image.height};
            checkFits16(area.x + area.w, s.name);
            checkFits16(area.y + area.h, s.name);
            // Areas larger than a page are cut into a grid. With maxCell 254, a width of 600
            // becomes pieces of 254, 254 and 92 at offsets 0, 254 and 508.
            for (unsigned y = 0; y < area.h; y += maxCell) {
                for (unsigned x = 0; x < area.w; x += maxCell) {
                    Rect piece{area.x + x, area.y + y, std::min(maxCell, area.w - x), std::min(maxCell, area.h - y)};
                    jobs.push_back(CellJob{&image, piece, r.cells.size()});
                    // The offsets are relative to the untrimmed picture; the page index and page
                    // position are placeholders until the cell is packed.
                    r.cells.push_back(BankCell{0, piece.x, piece.y, 0, 0, piece.w, piece.h});
                }
            }
            frame.numCells = (std::uint32_t)(r.cells.size() - frame.cellIndex);
            r.frames.push_back(frame);
        }
        r.sprites.push_back(sprite);
    }

    // Tallest first, then widest; equal cells keep their order.
    std::vector<CellJob*> remaining;
    for (CellJob& j : jobs) remaining.push_back(&j);
    // Descending height means the first job on a shelf sets its height and later ones cannot raise
    // it. The stable sort makes equal input give equal pages.
    std::stable_sort(remaining.begin(), remaining.end(), [](const CellJob* a, const CellJob* b) {
        if (a->source.h != b->source.h) return a->source.h > b->source.h;
        return a->source.w > b->source.w;
    });

    const auto sizes = pageSizes(maxSide);
    std::vector<CellJob*> placed;
    // Each pass makes one page: the smallest that takes everything left, or else a full-size one
    // with whatever fits. A padded cell never exceeds maxSide, so at least the first job is placed
    // and the loop ends.
    while (!remaining.empty()) {
        unsigned width = maxSide, height = maxSide;
        bool all = false;
        for (auto [w, h] : sizes) {
            if (shelfPack(remaining, w, h, true, placed)) {
                width = w;
                height = h;
                all = true;
                break;
            }
        }
        if (!all) shelfPack(remaining, maxSide, maxSide, false, placed);
        if (placed.empty()) throw std::logic_error("sprite bank: a cell fits no page");
        if (r.pages.size() >= kBankNoPage) throw std::invalid_argument("sprite bank: too many pages");

        const unsigned pageIndex = (unsigned)r.pages.size();
        Image page(width, height);
        for (CellJob* job : placed) {
            job->placed = true;
            blit(page, *job);
            BankCell& cell = r.cells[job->cell];
            cell.pageIndex = pageIndex;
            cell.x = job->x;
            cell.y = job->y;
        }
        Bytes stream = lzssEncode(tileArgb8888(page));
        // The data offset is the size of pageData before this stream is appended, so the record
        // must be made first.
        r.pages.push_back(BankPage{kImageTypeArgb8888, width, height, 0, (std::uint32_t)stream.size(),
                                   (std::uint32_t)r.pageData.size()});
        r.pageData.insert(r.pageData.end(), stream.begin(), stream.end());
        if (pagesOut) pagesOut->push_back(std::move(page));

        // Keeps the order of the jobs that stay, so the next page needs no new sort.
        remaining.erase(std::remove_if(remaining.begin(), remaining.end(), [](const CellJob* j) { return j->placed; }),
                        remaining.end());
    }
    return r;
}

} // namespace qtools
