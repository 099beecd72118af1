// The menu's font: no font can be assumed on the disc, so the menu carries its own. Each
// letter is drawn on a grid 5 wide and 12 high — three rows for accents over capitals, seven
// for the letter, two for descenders — then doubled in size with its diagonals smoothed (each new
// texel takes a neighbour's value where two neighbours agree across a corner) and its upright
// strokes thickened, so the labels read cleanly at 640x480. Accented Latin-1 letters are built
// from a base letter and an accent.
#include <string.h>

#include "hbm_private.h"

namespace sdkhbm {
namespace {

// A cell number ties the font together: glyphCell turns a code point into one, buildAtlas paints
// that cell's letter at its place in the texture, and textLine in draw.cpp reads it from there.
// Cells run through kGlyphs, kWholeGlyphs and kComposed in that order, so the tables' lengths and
// order decide the numbering. On the way to the texture, letterGrid fills a Grid, doubleSmoothed
// enlarges it and buildAtlas thickens and stores the result.
constexpr int kGridWidth = 5;
// Three rows above, seven for the letter and two below: row 3 + 9 is the end of the grid, so a
// letter with descenders just fits.
constexpr int kGridHeight = 12;
constexpr int kTop = 3;  // grid row of a letter's first row

// A letter: its seven rows from the cap height down to the baseline, then up to two rows of
// descender ('#' set, '.' clear).
struct Glyph {
    char c;
    // Rows left out of an entry are null pointers, which drawRows skips; most letters give seven
    // and have no descender.
    const char* rows[9];
};

// The space must stay first, because textLine takes cell 0 for it and draws nothing. Otherwise the
// order is free, since letters are found by searching. The table covers 0x20 to 0x7E without gaps.
const Glyph kGlyphs[] = {
    {' ', {".....", ".....", ".....", ".....", ".....", ".....", "....."}},
    {'!', {"..#..", "..#..", "..#..", "..#..", "..#..", ".....", "..#.."}},
    {'"', {".#.#.", ".#.#.", ".....", ".....", ".....", ".....", "....."}},
    {'#', {".#.#.", ".#.#.", "#####", ".#.#.", "#####", ".#.#.", ".#.#."}},
    {'$', {"..#..", ".####", "#.#..", ".###.", "..#.#", "####.", "..#.."}},
    {'%', {"##...", "##..#", "...#.", "..#..", ".#...", "#..##", "...##"}},
    {'&', {".##..", "#..#.", "#.#..", ".#...", "#.#.#", "#..#.", ".##.#"}},
    {'\'', {"..#..", "..#..", ".....", ".....", ".....", ".....", "....."}},
    {'(', {"...#.", "..#..", ".#...", ".#...", ".#...", "..#..", "...#."}},
    {')', {".#...", "..#..", "...#.", "...#.", "...#.", "..#..", ".#..."}},
    {'*', {".....", "..#..", "#.#.#", ".###.", "#.#.#", "..#..", "....."}},
    {'+', {".....", "..#..", "..#..", "#####", "..#..", "..#..", "....."}},
    {',', {".....", ".....", ".....", ".....", ".....", "..#..", "..#..", ".#..."}},
    {'-', {".....", ".....", ".....", ".###.", ".....", ".....", "....."}},
    {'.', {".....", ".....", ".....", ".....", ".....", ".....", "..#.."}},
    {'/', {"....#", "....#", "...#.", "..#..", ".#...", "#....", "#...."}},
    {'0', {".###.", "#...#", "#..##", "#.#.#", "##..#", "#...#", ".###."}},
    {'1', {"..#..", ".##..", "..#..", "..#..", "..#..", "..#..", ".###."}},
    {'2', {".###.", "#...#", "....#", "...#.", "..#..", ".#...", "#####"}},
    {'3', {"#####", "...#.", "..#..", "...#.", "....#", "#...#", ".###."}},
    {'4', {"...#.", "..##.", ".#.#.", "#..#.", "#####", "...#.", "...#."}},
    {'5', {"#####", "#....", "####.", "....#", "....#", "#...#", ".###."}},
    {'6', {"..##.", ".#...", "#....", "####.", "#...#", "#...#", ".###."}},
    {'7', {"#####", "....#", "...#.", "..#..", ".#...", ".#...", ".#..."}},
    {'8', {".###.", "#...#", "#...#", ".###.", "#...#", "#...#", ".###."}},
    {'9', {".###.", "#...#", "#...#", ".####", "....#", "...#.", ".##.."}},
    {':', {".....", ".....", "..#..", ".....", ".....", "..#..", "....."}},
    {';', {".....", ".....", "..#..", ".....", ".....", "..#..", "..#..", ".#..."}},
    {'<', {"...#.", "..#..", ".#...", "#....", ".#...", "..#..", "...#."}},
    {'=', {".....", ".....", "#####", ".....", "#####", ".....", "....."}},
    {'>', {".#...", "..#..", "...#.", "....#", "...#.", "..#..", ".#..."}},
    {'?', {".###.", "#...#", "....#", "...#.", "..#..", ".....", "..#.."}},
    {'@', {".###.", "#...#", "#.###", "#.#.#", "#.###", "#....", ".####"}},
    {'A', {".###.", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"}},
    {'B', {"####.", "#...#", "#...#", "####.", "#...#", "#...#", "####."}},
    {'C', {".###.", "#...#", "#....", "#....", "#....", "#...#", ".###."}},
    {'D', {"####.", "#...#", "#...#", "#...#", "#...#", "#...#", "####."}},
    {'E', {"#####", "#....", "#....", "####.", "#....", "#....", "#####"}},
    {'F', {"#####", "#....", "#....", "####.", "#....", "#....", "#...."}},
    {'G', {".###.", "#...#", "#....", "#.###", "#...#", "#...#", ".####"}},
    {'H', {"#...#", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"}},
    {'I', {".###.", "..#..", "..#..", "..#..", "..#..", "..#..", ".###."}},
    {'J', {"..###", "...#.", "...#.", "...#.", "...#.", "#..#.", ".##.."}},
    {'K', {"#...#", "#..#.", "#.#..", "##...", "#.#..", "#..#.", "#...#"}},
    {'L', {"#....", "#....", "#....", "#....", "#....", "#....", "#####"}},
    {'M', {"#...#", "##.##", "#.#.#", "#.#.#", "#...#", "#...#", "#...#"}},
    {'N', {"#...#", "#...#", "##..#", "#.#.#", "#..##", "#...#", "#...#"}},
    {'O', {".###.", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."}},
    {'P', {"####.", "#...#", "#...#", "####.", "#....", "#....", "#...."}},
    {'Q', {".###.", "#...#", "#...#", "#...#", "#.#.#", "#..#.", ".##.#"}},
    {'R', {"####.", "#...#", "#...#", "####.", "#.#..", "#..#.", "#...#"}},
    {'S', {".####", "#....", "#....", ".###.", "....#", "....#", "####."}},
    {'T', {"#####", "..#..", "..#..", "..#..", "..#..", "..#..", "..#.."}},
    {'U', {"#...#", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."}},
    {'V', {"#...#", "#...#", "#...#", "#...#", "#...#", ".#.#.", "..#.."}},
    {'W', {"#...#", "#...#", "#...#", "#.#.#", "#.#.#", "#.#.#", ".#.#."}},
    {'X', {"#...#", "#...#", ".#.#.", "..#..", ".#.#.", "#...#", "#...#"}},
    {'Y', {"#...#", "#...#", ".#.#.", "..#..", "..#..", "..#..", "..#.."}},
    {'Z', {"#####", "....#", "...#.", "..#..", ".#...", "#....", "#####"}},
    {'[', {".###.", ".#...", ".#...", ".#...", ".#...", ".#...", ".###."}},
    {'\\', {"#....", "#....", ".#...", "..#..", "...#.", "....#", "....#"}},
    {']', {".###.", "...#.", "...#.", "...#.", "...#.", "...#.", ".###."}},
    {'^', {"..#..", ".#.#.", "#...#", ".....", ".....", ".....", "....."}},
    {'_', {".....", ".....", ".....", ".....", ".....", ".....", "#####"}},
    {'`', {".#...", "..#..", ".....", ".....", ".....", ".....", "....."}},
    {'a', {".....", ".....", ".###.", "....#", ".####", "#...#", ".####"}},
    {'b', {"#....", "#....", "#.##.", "##..#", "#...#", "#...#", "####."}},
    {'c', {".....", ".....", ".###.", "#....", "#....", "#...#", ".###."}},
    {'d', {"....#", "....#", ".##.#", "#..##", "#...#", "#...#", ".####"}},
    {'e', {".....", ".....", ".###.", "#...#", "#####", "#....", ".###."}},
    {'f', {"..##.", ".#..#", ".#...", "###..", ".#...", ".#...", ".#..."}},
    {'g', {".....", ".....", ".####", "#...#", "#...#", "#..##", ".##.#", "....#", ".###."}},
    {'h', {"#....", "#....", "#.##.", "##..#", "#...#", "#...#", "#...#"}},
    {'i', {"..#..", ".....", ".##..", "..#..", "..#..", "..#..", ".###."}},
    {'j', {"...#.", ".....", "..##.", "...#.", "...#.", "...#.", "...#.", "#..#.", ".##.."}},
    {'k', {"#....", "#....", "#..#.", "#.#..", "##...", "#.#..", "#..#."}},
    {'l', {".##..", "..#..", "..#..", "..#..", "..#..", "..#..", ".###."}},
    {'m', {".....", ".....", "##.#.", "#.#.#", "#.#.#", "#.#.#", "#.#.#"}},
    {'n', {".....", ".....", "#.##.", "##..#", "#...#", "#...#", "#...#"}},
    {'o', {".....", ".....", ".###.", "#...#", "#...#", "#...#", ".###."}},
    {'p', {".....", ".....", "####.", "#...#", "#...#", "##..#", "#.##.", "#....", "#...."}},
    {'q', {".....", ".....", ".####", "#...#", "#...#", "#..##", ".##.#", "....#", "....#"}},
    {'r', {".....", ".....", "#.##.", "##..#", "#....", "#....", "#...."}},
    {'s', {".....", ".....", ".####", "#....", ".###.", "....#", "####."}},
    {'t', {".#...", ".#...", "###..", ".#...", ".#...", ".#..#", "..##."}},
    {'u', {".....", ".....", "#...#", "#...#", "#...#", "#..##", ".##.#"}},
    {'v', {".....", ".....", "#...#", "#...#", "#...#", ".#.#.", "..#.."}},
    {'w', {".....", ".....", "#...#", "#...#", "#.#.#", "#.#.#", ".#.#."}},
    {'x', {".....", ".....", "#...#", ".#.#.", "..#..", ".#.#.", "#...#"}},
    {'y', {".....", ".....", "#...#", "#...#", "#...#", "#..##", ".##.#", "....#", ".###."}},
    {'z', {".....", ".....", "#####", "...#.", "..#..", ".#...", "#####"}},
    {'{', {"...##", "..#..", "..#..", ".#...", "..#..", "..#..", "...##"}},
    {'|', {"..#..", "..#..", "..#..", "..#..", "..#..", "..#..", "..#.."}},
    {'}', {"##...", "..#..", "..#..", "...#.", "..#..", "..#..", "##..."}},
    {'~', {".....", ".....", ".#...", "#.#.#", "...#.", ".....", "....."}},
};

// Latin-1 letters drawn whole.
struct WholeGlyph {
    // A full code point, not a char: these are above 0x7F, where a signed char would turn negative
    // and fail the comparison in glyphCell.
    u32 c;
    const char* rows[9];
};

const WholeGlyph kWholeGlyphs[] = {
    {0xA1, {"..#..", ".....", "..#..", "..#..", "..#..", "..#..", "..#.."}},  // ¡
    {0xBF, {"..#..", ".....", "..#..", ".#...", "#....", "#...#", ".###."}},  // ¿
    {0xC6, {".####", "#.#..", "#.#..", "#####", "#.#..", "#.#..", "#.###"}},  // Æ
    {0xD8, {".###.", "#..##", "#.#.#", "#.#.#", "#.#.#", "##..#", ".###."}},  // Ø
    {0xDF, {".##..", "#..#.", "#.#..", "#..#.", "#...#", "#...#", "#.##."}},  // ß
    {0xE6, {".....", ".....", "##.#.", "..#.#", ".####", "#.#..", ".#.##"}},  // æ
    {0xF8, {".....", ".....", ".###.", "#..##", "#.#.#", "##..#", ".###."}},  // ø
};

// The dotless i, base of the accented i's.
const char* const kDotlessI[9] = {".....", ".....", ".##..", "..#..", "..#..", "..#..", ".###."};

// The values index kAccents, so both lists must keep the same order.
enum Accent { kGrave, kAcute, kCircumflex, kTilde, kDiaeresis, kRing, kCedilla };

// Two rows each; the cedilla hangs below the letter, the others sit above it.
const char* const kAccents[][2] = {
    {".#...", "..#.."},  // grave
    {"...#.", "..#.."},  // acute
    {"..#..", ".#.#."},  // circumflex
    {".##.#", "#.##."},  // tilde
    {".....", ".#.#."},  // diaeresis
    {".###.", ".#.#."},  // ring
    {"..#..", ".#..."},  // cedilla
};

// Latin-1 letters made of a base letter and an accent.
struct Composed {
    u32 c;
    // Apart from 'i', the base must be in kGlyphs: letterGrid uses what plainGlyph finds without a
    // null test.
    char base;  // 'i' stands for the dotless i
    Accent accent;
};

// A code point should stand here once only, and not in kWholeGlyphs too: glyphCell stops at the
// first match, so a second entry would fill a cell that no text reaches.
const Composed kComposed[] = {
    {0xC0, 'A', kGrave},     {0xC1, 'A', kAcute},     {0xC2, 'A', kCircumflex}, {0xC3, 'A', kTilde},
    {0xC4, 'A', kDiaeresis}, {0xC5, 'A', kRing},      {0xC7, 'C', kCedilla},    {0xC8, 'E', kGrave},
    {0xC9, 'E', kAcute},     {0xCA, 'E', kCircumflex}, {0xCB, 'E', kDiaeresis}, {0xCC, 'I', kGrave},
    {0xCD, 'I', kAcute},     {0xCE, 'I', kCircumflex}, {0xCF, 'I', kDiaeresis}, {0xD1, 'N', kTilde},
    {0xD2, 'O', kGrave},     {0xD3, 'O', kAcute},     {0xD4, 'O', kCircumflex}, {0xD5, 'O', kTilde},
    {0xD6, 'O', kDiaeresis}, {0xD9, 'U', kGrave},     {0xDA, 'U', kAcute},      {0xDB, 'U', kCircumflex},
    {0xDC, 'U', kDiaeresis}, {0xDD, 'Y', kAcute},     {0xE0, 'a', kGrave},      {0xE1, 'a', kAcute},
    {0xE2, 'a', kCircumflex}, {0xE3, 'a', kTilde},    {0xE4, 'a', kDiaeresis},  {0xE5, 'a', kRing},
    {0xE7, 'c', kCedilla},   {0xE8, 'e', kGrave},     {0xE9, 'e', kAcute},      {0xEA, 'e', kCircumflex},
    {0xEB, 'e', kDiaeresis}, {0xEC, 'i', kGrave},     {0xED, 'i', kAcute},      {0xEE, 'i', kCircumflex},
    {0xEF, 'i', kDiaeresis}, {0xF1, 'n', kTilde},     {0xF2, 'o', kGrave},      {0xF3, 'o', kAcute},
    {0xF4, 'o', kCircumflex}, {0xF5, 'o', kTilde},    {0xF6, 'o', kDiaeresis},  {0xF9, 'u', kGrave},
    {0xFA, 'u', kAcute},     {0xFB, 'u', kCircumflex}, {0xFC, 'u', kDiaeresis}, {0xFD, 'y', kAcute},
    {0xFF, 'y', kDiaeresis},
};

// Taken from the tables themselves, so a new letter moves the numbers of the cells behind it in
// glyphCell, letterGrid and buildAtlas alike.
constexpr int kPlainCount = (int)(sizeof kGlyphs / sizeof kGlyphs[0]);
constexpr int kWholeCount = (int)(sizeof kWholeGlyphs / sizeof kWholeGlyphs[0]);
constexpr int kComposedCount = (int)(sizeof kComposed / sizeof kComposed[0]);
// Columns times whole rows of cells is what the texture holds. One letter too many stops the build
// here instead of letting buildAtlas write past the image.
static_assert(kPlainCount + kWholeCount + kComposedCount <= kAtlasColumns * (kAtlasHeight / kCellHeight),
              "the font's cells fit its texture");
// buildAtlas works out a texel's place from whole tiles, so a partly filled tile at the right or
// bottom edge would break its sums.
static_assert(kAtlasWidth % 8 == 0 && kAtlasHeight % 4 == 0, "I8 tiles are 8 x 4");

// Row first, then column. As a parameter it is a pointer to the caller's array, so drawing into it
// changes that array.
typedef bool Grid[kGridHeight][kGridWidth];

// Sets squares and does not clear any, so an accent can be laid over a letter already in the grid.
// The caller must keep top + count within kGridHeight; letters use 3 + 9 = 12, exactly the limit.
void drawRows(Grid grid, const char* const* rows, int count, int top) {
    for (int r = 0; r < count; ++r) {
        // Skips the rows an entry left out, which is how nine rows can be asked for with a letter
        // that has seven.
        if (!rows[r]) continue;
        for (int x = 0; x < kGridWidth && rows[r][x]; ++x)
            if (rows[r][x] == '#') grid[top + r][x] = true;
    }
}

// Null when the table has no such letter. The bases in kComposed are in it, apart from the 'i'
// that letterGrid handles itself.
const Glyph* plainGlyph(char c) {
    for (const Glyph& g : kGlyphs)
        if (g.c == c) return &g;
    return nullptr;
}

// The grid of the cell's letter.
void letterGrid(int cell, Grid grid) {
    // sizeof(Grid) and not sizeof grid: the parameter is a pointer, and its size would clear only
    // the first few squares.
    memset(grid, 0, sizeof(Grid));
    if (cell < kPlainCount) {
        drawRows(grid, kGlyphs[cell].rows, 9, kTop);
        return;
    }
    // The number is made relative to the next table. The first cell after kGlyphs becomes 0 here,
    // the first entry of kWholeGlyphs.
    cell -= kPlainCount;
    if (cell < kWholeCount) {
        drawRows(grid, kWholeGlyphs[cell].rows, 9, kTop);
        return;
    }
    // What is left must lie within kComposed; there is no test for a cell beyond the last one.
    const Composed& k = kComposed[cell - kWholeCount];
    bool capital = k.base >= 'A' && k.base <= 'Z';
    // The plain 'i' has its dot in the grid's row 3, where a small letter's accent would run into
    // it, so the dotless form takes its place.
    drawRows(grid, k.base == 'i' ? kDotlessI : plainGlyph(k.base)->rows, 9, kTop);
    // Over a capital the accent sits one row clear of it; over a small letter one row clear
    // of its x-height; the cedilla takes the two rows under the baseline.
    int top = k.accent == kCedilla ? kTop + 7 : capital ? 0 : kTop - 1;
    // For a capital E with an acute the accent fills rows 0 and 1, row 2 is clear and the letter
    // starts at 3. For a small e it fills rows 2 and 3, row 4 is clear and the letter starts at 5.
    // A cedilla fills rows 10 and 11.
    drawRows(grid, kAccents[k.accent], 2, top);
}

// Twice the size, each texel taking a neighbour's value where two neighbours agree across its
// corner and the other two differ.
void doubleSmoothed(const Grid grid, u8 out[kGridHeight * 2][kGridWidth * 2]) {
    // Squares outside the grid count as clear, so letters touching the edge need no special case
    // and nothing is read out of bounds.
    auto at = [&grid](int y, int x) { return y >= 0 && y < kGridHeight && x >= 0 && x < kGridWidth && grid[y][x]; };
    for (int y = 0; y < kGridHeight; ++y) {
        for (int x = 0; x < kGridWidth; ++x) {
            // p is the square itself, a the one above, b right, c left and d below.
            bool p = at(y, x), a = at(y - 1, x), b = at(y, x + 1), c = at(y, x - 1), d = at(y + 1, x);
            // A clear square with its upper and left neighbours set and the other two clear gets
            // its top left quarter set, which fills the notch of a diagonal step. The reverse, a
            // set square with those two clear and the others set, loses that quarter. The two
            // inequalities protect other shapes: a lone dot has four clear neighbours and would
            // vanish without them, and a straight stroke keeps its ends.
            bool tl = (c == a && c != d && a != b) ? a : p;
            bool tr = (a == b && a != c && b != d) ? b : p;
            bool bl = (d == c && d != b && c != a) ? c : p;
            bool br = (b == d && b != a && d != c) ? d : p;
            // 255 and 0 reach textMode as full and no alpha, so letters have hard edges.
            out[2 * y][2 * x] = tl ? 255 : 0;
            out[2 * y][2 * x + 1] = tr ? 255 : 0;
            out[2 * y + 1][2 * x] = bl ? 255 : 0;
            out[2 * y + 1][2 * x + 1] = br ? 255 : 0;
        }
    }
}

} // namespace

// Gives -1 for a character the font lacks. layOutLabel refuses such a label, while textLine leaves
// a gap. The tables are searched from the start at each call, which suits the short texts of a
// menu.
int glyphCell(u32 c) {
    if (c >= 0x20 && c < 0x7F) {
        for (int i = 0; i < kPlainCount; ++i)
            if ((u8)kGlyphs[i].c == c) return i;
        return -1;
    }
    // Everything outside printable ASCII ends up here. Control characters, the no-break space and
    // other scripts match neither table and give -1.
    for (int i = 0; i < kWholeCount; ++i)
        if (kWholeGlyphs[i].c == c) return kPlainCount + i;
    for (int i = 0; i < kComposedCount; ++i)
        if (kComposed[i].c == c) return kPlainCount + kWholeCount + i;
    return -1;
}

// image must have room for kAtlasBytes. Clearing it first leaves unused cells and the margins
// around letters transparent. The result is in the tiled I8 layout that setPictures expects for
// its atlas.
void buildAtlas(u8* image) {
    memset(image, 0, kAtlasBytes);
    const int tilesAcross = kAtlasWidth / 8;
    for (int cell = 0; cell < kPlainCount + kWholeCount + kComposedCount; ++cell) {
        Grid grid;
        letterGrid(cell, grid);
        u8 big[kGridHeight * 2][kGridWidth * 2];
        doubleSmoothed(grid, big);
        // The cell's top left corner in texels, by the same division textLine uses for its
        // coordinates; the two must change together.
        int cx = (cell % kAtlasColumns) * kCellWidth, cy = (cell / kAtlasColumns) * kCellHeight;
        // Bold: every texel also sets the one to its right, so upright strokes are three
        // texels wide.
        for (int y = 0; y < kGridHeight * 2; ++y) {
            // Runs one texel past the ten of the enlarged letter, to 11 in all, because thickening
            // pushes the right edge out by one. kCellWidth must therefore be at least 11, or a
            // letter would reach into its neighbour's cell.
            for (int x = 0; x <= kGridWidth * 2; ++x) {
                // Reads from big and not from the image, so the thickening does not feed on itself
                // and run on to the right. Values are 0 or 255, so the OR gives 255 where either
                // texel is set. The bounds tests cover the first and last columns, where one of
                // the two is missing.
                u8 v = (x < kGridWidth * 2 ? big[y][x] : 0) | (x > 0 ? big[y][x - 1] : 0);
                int tx = cx + x, ty = cy + y;
                // I8 textures are stored tile by tile, 32 bytes for 8 x 4 texels. The texel at tx
                // 10, ty 5 is in the second tile of the second row, number tilesAcross + 1, at
                // byte 1 * 8 + 2 = 10 within it.
                size_t tile = (size_t)(ty / 4) * tilesAcross + (size_t)(tx / 8);
                image[tile * 32 + (size_t)(ty % 4) * 8 + (size_t)(tx % 8)] = v;
            }
        }
    }
}

} // namespace sdkhbm
