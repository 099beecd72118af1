/*
 * Counts the solutions of 6x6 and 9x9 sudokus, grades them by the reasoning they need, and
 * generates new ones. Geometry holds the fixed tables for a size, and two solvers share it: Search
 * backtracks over masks of used digits, while Logic keeps candidate masks per cell and applies
 * deductions. The generator fills an empty grid with Search, then blanks cells as long as Search
 * finds one solution and Logic can still solve the grid. Grids run row by row with 0 for an empty
 * cell; in masks, bit d-1 stands for digit d.
 */
#include "qtools/sudoku_generator.h"

#include "seeded_generator.h"

#include <algorithm>
#include <bitset>
#include <random>
#include <stdexcept>

namespace qtools {

namespace {

constexpr int kMaxCells = 81;
using CellSet = std::bitset<kMaxCells>;

int popcount(unsigned v) { return __builtin_popcount(v); }
// The mask must not be zero, as __builtin_ctz has no defined result for it. Digits 3 and 5 are
// binary 10100, which gives 3.
int lowestDigit(unsigned mask) { return __builtin_ctz(mask) + 1; }

// Rows, columns, blocks and who sees whom, for one size.
struct Geometry {
    int n = 0, blockW = 0, blockH = 0, cells = 0;
    int units = 0;                 // rows 0..n-1, columns n..2n-1, blocks 2n..3n-1
    // Positions follow cell order: the i-th cell of a row is in column i and the i-th cell of a
    // column is in row i, which fish relies on.
    int unit[27][9] = {};          // the cells of each unit
    int unitsOf[kMaxCells][3] = {};  // row, column, block of each cell
    CellSet sees[kMaxCells];       // peers: the other cells of its three units
    // Only the first peerCount entries are used: 8 + 8 + 4 = 20 at size 9, and 5 + 5 + 2 = 12 at
    // size 6.
    int peers[kMaxCells][20] = {};
    int peerCount = 0;
    // Where a block meets a row or a column: the shared cells, the rest of the line and the rest
    // of the block.
    struct Crossing {
        std::vector<int> shared, lineRest, blockRest;
    };
    std::vector<Crossing> crossings;

    explicit Geometry(int size) : n(size), blockW(size == 9 ? 3 : 2), blockH(3), cells(size * size), units(3 * size) {
        const int blocksAcross = n / blockW;
        int fill[27] = {};
        for (int c = 0; c < cells; ++c) {
            // At size 6 blocks are 2 wide and 3 high, three side by side: cell 20 is row 3, column
            // 2, block (3 / 3) * 3 + 2 / 2 = 4, and so belongs to units 3, 8 and 16.
            int r = c / n, col = c % n, b = (r / blockH) * blocksAcross + col / blockW;
            int u[3] = {r, n + col, 2 * n + b};
            for (int k = 0; k < 3; ++k) {
                unitsOf[c][k] = u[k];
                unit[u[k]][fill[u[k]]++] = c;
            }
        }
        for (int c = 0; c < cells; ++c) {
            for (int k = 0; k < 3; ++k)
                for (int i = 0; i < n; ++i)
                    if (unit[unitsOf[c][k]][i] != c) sees[c].set((size_t)unit[unitsOf[c][k]][i]);
            int count = 0;
            for (int o = 0; o < cells; ++o)
                if (sees[c][(size_t)o]) peers[c][count++] = o;
            peerCount = count;
        }
        // Lines that miss the block are dropped. At size 9 a block meets 3 rows and 3 columns, 54
        // crossings in all; at size 6 it meets 3 rows and 2 columns, which makes 30.
        for (int b = 2 * n; b < 3 * n; ++b)
            for (int line = 0; line < 2 * n; ++line) {
                Crossing x;
                for (int i = 0; i < n; ++i) {
                    int c = unit[b][i];
                    (unitsOf[c][line < n ? 0 : 1] == line ? x.shared : x.blockRest).push_back(c);
                }
                if (x.shared.empty()) continue;
                for (int i = 0; i < n; ++i) {
                    int c = unit[line][i];
                    if (unitsOf[c][2] != b) x.lineRest.push_back(c);
                }
                crossings.push_back(std::move(x));
            }
    }
};

// Both tables are built on the first call and live until the program ends, so Search and Logic may
// keep a reference.
const Geometry& geometry(int n) {
    static const Geometry nine(9), six(6);
    if (n == 9) return nine;
    if (n == 6) return six;
    throw std::invalid_argument("sudoku: size " + std::to_string(n) + " is neither 6 nor 9");
}

// ---- Counting and filling by search ------------------------------------------------------------

class Search {
public:
    Search(const Geometry& g, const std::vector<std::int8_t>& grid) : m_g(g), m_full((unsigned)(1u << g.n) - 1) {
        for (int c = 0; c < g.cells; ++c) {
            m_v[c] = grid[(size_t)c];
            if (m_v[c]) use(c, m_v[c]);
        }
    }

    // Solutions up to limit; a random digit order when rng is given (the first solution is kept).
    int count(int limit, std::mt19937_64* rng = nullptr) {
        m_limit = limit;
        m_found = 0;
        m_rng = rng;
        run();
        return m_found;
    }
    const std::int8_t* solution() const { return m_solution; }

private:
    void use(int c, int d) {
        unsigned bit = 1u << (d - 1);
        m_used[m_g.unitsOf[c][0]] |= bit;
        m_used[m_g.unitsOf[c][1]] |= bit;
        m_used[m_g.unitsOf[c][2]] |= bit;
    }
    // Clearing the bits is right only because run places a digit that was free in all three units,
    // so no other cell there relies on the same bit.
    void release(int c, int d) {
        unsigned bit = ~(1u << (d - 1));
        m_used[m_g.unitsOf[c][0]] &= bit;
        m_used[m_g.unitsOf[c][1]] &= bit;
        m_used[m_g.unitsOf[c][2]] &= bit;
    }
    unsigned freeDigits(int c) const {
        return m_full & ~(m_used[m_g.unitsOf[c][0]] | m_used[m_g.unitsOf[c][1]] | m_used[m_g.unitsOf[c][2]]);
    }

    // Depth-first search that branches on the empty cell with the fewest free digits. With no
    // empty cell left the board is a solution; a cell with no free digit makes the last loop run
    // zero times, which ends that branch.
    void run() {
        int best = -1, bestCount = 99;
        unsigned bestFree = 0;
        for (int c = 0; c < m_g.cells; ++c) {
            if (m_v[c]) continue;
            unsigned f = freeDigits(c);
            int k = popcount(f);
            if (k < bestCount) {
                best = c, bestCount = k, bestFree = f;
                if (k <= 1) break;
            }
        }
        if (best < 0) {
            if (m_found++ == 0) std::copy(m_v, m_v + m_g.cells, m_solution);
            return;
        }
        int digits[9], count = 0;
        for (unsigned f = bestFree; f; f &= f - 1) digits[count++] = lowestDigit(f);
        // A Fisher-Yates shuffle drawn straight from the engine; std::shuffle may draw differently
        // from one standard library to another, which would change the grid that results.
        if (m_rng)
            for (int i = count - 1; i > 0; --i) std::swap(digits[i], digits[(*m_rng)() % (unsigned)(i + 1)]);
        for (int i = 0; i < count && m_found < m_limit; ++i) {
            m_v[best] = (std::int8_t)digits[i];
            use(best, digits[i]);
            run();
            release(best, digits[i]);
        }
        // The cell must read as empty again for the callers up the stack, which go on to try other
        // digits.
        m_v[best] = 0;
    }

    const Geometry& m_g;
    unsigned m_full;
    std::int8_t m_v[kMaxCells] = {};
    std::int8_t m_solution[kMaxCells] = {};
    unsigned m_used[27] = {};
    int m_limit = 2, m_found = 0;
    std::mt19937_64* m_rng = nullptr;
};

// ---- Solving by logic --------------------------------------------------------------------------

class Logic {
public:
    Logic(const Geometry& g, const std::vector<std::int8_t>& givens) : m_g(g) {
        unsigned full = (1u << g.n) - 1;
        // All candidates are filled in before the first place, as each placement strikes its digit
        // from the peers' masks. Every cell, givens included, first counts as empty because place
        // lowers m_empty.
        for (int c = 0; c < g.cells; ++c) m_cand[c] = (std::uint16_t)full;
        for (int c = 0; c < g.cells; ++c) {
            m_val[c] = 0;
            ++m_empty;
        }
        for (int c = 0; c < g.cells; ++c)
            if (givens[(size_t)c]) place(c, givens[(size_t)c]);
    }

    // Applies one step at a time and then starts again from the easiest kind, so the result is the
    // hardest kind that was needed. Each technique must answer true only when it placed or removed
    // something; otherwise the loop might not end. A contradiction, or having no step left within
    // the ceiling, gives Beyond.
    SudokuGrade solve(SudokuGrade ceiling) {
        int hardest = 0;
        const int top = (int)ceiling;
        while (m_empty > 0) {
            if (m_broken) return SudokuGrade::Beyond;
            int level;
            if (hiddenSingle(2 * m_g.n, m_g.units)) level = 0;
            else if (top >= 1 && (hiddenSingle(0, 2 * m_g.n) || nakedSingle())) level = 1;
            else if (top >= 2 && (lockedCandidates() || nakedSubset() || hiddenSubset())) level = 2;
            else if (top >= 3 && (fish(2) || xyWing() || xyzWing() || fish(3) || colouring() || fish(4) || xyChain())) level = 3;
            else return SudokuGrade::Beyond;
            hardest = std::max(hardest, level);
        }
        return m_broken ? SudokuGrade::Beyond : (SudokuGrade)hardest;
    }

    void values(std::vector<std::int8_t>& out) const { out.assign(m_val, m_val + m_g.cells); }

private:
    // The cell's own mask becomes zero, which is how the techniques pass over filled cells. A peer
    // that already has the digit marks the grid as contradictory. An empty peer that loses its
    // last candidate here is not marked, but it can never be filled, so solve still ends in
    // Beyond.
    void place(int c, int d) {
        m_val[c] = (std::int8_t)d;
        m_cand[c] = 0;
        --m_empty;
        const std::uint16_t keep = (std::uint16_t)~(1u << (d - 1));
        for (int i = 0; i < m_g.peerCount; ++i) {
            int p = m_g.peers[c][i];
            if (m_val[p] == d) m_broken = true;
            m_cand[p] &= keep;
        }
    }
    // Takes digits away from an empty cell; answers whether any went.
    bool eliminate(int c, unsigned digits) {
        if (m_val[c] || !(m_cand[c] & digits)) return false;
        m_cand[c] &= (std::uint16_t)~digits;
        if (!m_cand[c]) m_broken = true;
        return true;
    }

    // A digit with one place left in one of the units [first, end).
    bool hiddenSingle(int first, int end) {
        for (int u = first; u < end; ++u) {
            // once gathers the digits seen at least once, twice those seen again. Candidates
            // {1,2}, {2,3}, {1,2} give once = {1,2,3} and twice = {1,2}, so 3 has a single place.
            unsigned once = 0, twice = 0;
            for (int i = 0; i < m_g.n; ++i) {
                unsigned m = m_cand[m_g.unit[u][i]];
                twice |= once & m;
                once |= m;
            }
            unsigned single = once & ~twice;
            if (!single) continue;
            for (int i = 0; i < m_g.n; ++i) {
                int c = m_g.unit[u][i];
                if (m_cand[c] & single) {
                    place(c, lowestDigit(m_cand[c] & single));
                    return true;
                }
            }
        }
        return false;
    }

    bool nakedSingle() {
        for (int c = 0; c < m_g.cells; ++c)
            if (!m_val[c] && popcount(m_cand[c]) == 1) {
                place(c, lowestDigit(m_cand[c]));
                return true;
            }
        return false;
    }

    // A digit of a block confined to one line leaves the rest of the line, and the other way.
    bool lockedCandidates() {
        bool changed = false;
        for (const Geometry::Crossing& x : m_g.crossings) {
            unsigned shared = 0, line = 0, block = 0;
            for (int c : x.shared) shared |= m_cand[c];
            for (int c : x.lineRest) line |= m_cand[c];
            for (int c : x.blockRest) block |= m_cand[c];
            // pointing holds digits that the block has only on this line, claiming those that the
            // line has only in this block. The eliminations cannot interfere: the first acts on
            // digits present in line, and claiming has none of those.
            unsigned pointing = shared & ~block, claiming = shared & ~line;
            if (pointing & line)
                for (int c : x.lineRest) changed |= eliminate(c, pointing);
            if (claiming & block)
                for (int c : x.blockRest) changed |= eliminate(c, claiming);
            if (changed) return true;
        }
        return false;
    }

    // Sets of k of the masks (zero masks left out) whose union has exactly k bits, handed to act
    // (members as bits of the masks' positions, and the union) until act answers true.
    template <class Act>
    static bool kSets(const unsigned* masks, int size, int k, Act& act, int from = 0, int depth = 0, unsigned members = 0,
                      unsigned together = 0) {
        if (depth == k) return popcount(together) == k && act(members, together);
        for (int i = from; i < size; ++i) {
            if (!masks[i]) continue;
            unsigned more = together | masks[i];
            // A union only grows, so a set above k bits can be dropped early. For k = 3, {1,2},
            // {2,3}, {1,3} reach act with {1,2,3}; for k = 2 each two of them already make three
            // bits.
            if (popcount(more) > k) continue;
            if (kSets(masks, size, k, act, i + 1, depth + 1, members | 1u << i, more)) return true;
        }
        return false;
    }

    // k cells of a unit holding only k digits between them: the digits leave its other cells.
    bool nakedSubset() {
        for (int k = 2; k <= 4; ++k)
            for (int u = 0; u < m_g.units; ++u) {
                unsigned digits[9];
                for (int i = 0; i < m_g.n; ++i) digits[i] = m_cand[m_g.unit[u][i]];
                auto act = [&](unsigned cells, unsigned subset) {
                    bool changed = false;
                    for (int i = 0; i < m_g.n; ++i)
                        if (!(cells & 1u << i)) changed |= eliminate(m_g.unit[u][i], subset);
                    return changed;
                };
                if (kSets(digits, m_g.n, k, act)) return true;
            }
        return false;
    }

    // k digits of a unit with only k places between them: those cells hold nothing else.
    bool hiddenSubset() {
        for (int k = 2; k <= 4; ++k)
            for (int u = 0; u < m_g.units; ++u) {
                // The table is turned round here: there is one mask for each digit and its bits
                // are positions in the unit, so kSets hands over digits as members and cells as
                // the union.
                unsigned where[9] = {};
                for (int d = 0; d < m_g.n; ++d)
                    for (int i = 0; i < m_g.n; ++i)
                        if (m_cand[m_g.unit[u][i]] & (1u << d)) where[d] |= 1u << i;
                auto act = [&](unsigned digits, unsigned places) {
                    bool changed = false;
                    for (int i = 0; i < m_g.n; ++i)
                        if (places & (1u << i)) changed |= eliminate(m_g.unit[u][i], ~digits & ((1u << m_g.n) - 1));
                    return changed;
                };
                if (kSets(where, m_g.n, k, act)) return true;
            }
        return false;
    }

    // k rows whose places for a digit lie in k columns between them: the digit leaves the rest
    // of those columns (and the same with rows and columns exchanged).
    bool fish(int k) {
        for (int d = 0; d < m_g.n; ++d)
            for (int side = 0; side < 2; ++side) {
                unsigned where[9] = {};
                for (int l = 0; l < m_g.n; ++l) {
                    const int u = side ? m_g.n + l : l;
                    for (int i = 0; i < m_g.n; ++i)
                        if (m_cand[m_g.unit[u][i]] & (1u << d)) where[l] |= 1u << i;
                    // Zero takes the line out of kSets. A line with a single place is a hidden
                    // single, and solve has used those up before it tries fish.
                    if (popcount(where[l]) < 2) where[l] = 0;
                }
                auto act = [&](unsigned base, unsigned cover) {
                    bool changed = false;
                    for (int l = 0; l < m_g.n; ++l) {
                        if (base & (1u << l)) continue;
                        // With side 0, l is a row and i a column: l = 3, i = 4 is cell 3 * 9 + 4 =
                        // 31 at size 9. With side 1 they change places, giving 39.
                        for (int i = 0; i < m_g.n; ++i)
                            if (cover & (1u << i)) changed |= eliminate(side ? i * m_g.n + l : l * m_g.n + i, 1u << d);
                    }
                    return changed;
                };
                if (kSets(where, m_g.n, k, act)) return true;
            }
        return false;
    }

    bool eliminateSeenBy(const CellSet& seen, unsigned digit, int a, int b, int c = -1) {
        bool changed = false;
        for (int o = 0; o < m_g.cells; ++o)
            if (seen[(size_t)o] && o != a && o != b && o != c) changed |= eliminate(o, digit);
        return changed;
    }

    // A cell with x, y and two it sees, with x, z and y, z: one of the two holds z.
    bool xyWing() {
        for (int p = 0; p < m_g.cells; ++p) {
            unsigned pm = m_cand[p];
            if (popcount(pm) != 2) continue;
            for (int i = 0; i < m_g.peerCount; ++i) {
                int a = m_g.peers[p][i];
                unsigned am = m_cand[a];
                if (popcount(am) != 2 || popcount(am & pm) != 1) continue;
                unsigned z = am & ~pm;
                for (int j = i + 1; j < m_g.peerCount; ++j) {
                    int b = m_g.peers[p][j];
                    unsigned bm = m_cand[b];
                    // With the pivot {1,2} and a = {1,3}, z is 3 and b must be {2,3}. If the pivot
                    // is 1, a is 3; if it is 2, b is 3, so a cell that sees both loses 3.
                    if (popcount(bm) != 2 || (bm & ~pm) != z || (bm & pm) == (am & pm)) continue;
                    if (eliminateSeenBy(m_g.sees[a] & m_g.sees[b], z, a, b)) return true;
                }
            }
        }
        return false;
    }

    // A cell with x, y, z and two it sees with x, z and y, z: one of the three holds z.
    bool xyzWing() {
        for (int p = 0; p < m_g.cells; ++p) {
            unsigned pm = m_cand[p];
            if (popcount(pm) != 3) continue;
            for (int i = 0; i < m_g.peerCount; ++i) {
                int a = m_g.peers[p][i];
                unsigned am = m_cand[a];
                if (popcount(am) != 2 || (am & ~pm)) continue;
                for (int j = i + 1; j < m_g.peerCount; ++j) {
                    int b = m_g.peers[p][j];
                    unsigned bm = m_cand[b];
                    if (popcount(bm) != 2 || (bm & ~pm) || bm == am) continue;
                    // Two different pairs out of the same three digits share exactly one. The
                    // pivot may hold z itself, so the cells that lose it must see all three.
                    unsigned z = am & bm;
                    if (eliminateSeenBy(m_g.sees[p] & m_g.sees[a] & m_g.sees[b], z, p, a, b)) return true;
                }
            }
        }
        return false;
    }

    // One digit's chains of conjugate pairs, coloured in turn: a colour that sees itself is false;
    // a cell that sees both colours cannot hold the digit.
    bool colouring() {
        for (int d = 0; d < m_g.n; ++d) {
            const unsigned bit = 1u << d;
            // A cell gets at most one link from each of its three units. A pair sharing both a
            // line and a block is linked twice, which does no harm.
            int links[kMaxCells][3], linkCount[kMaxCells] = {};
            for (int u = 0; u < m_g.units; ++u) {
                int at[2], count = 0;
                for (int i = 0; i < m_g.n && count <= 2; ++i)
                    if (m_cand[m_g.unit[u][i]] & bit) {
                        if (count < 2) at[count] = m_g.unit[u][i];
                        ++count;
                    }
                if (count != 2) continue;
                links[at[0]][linkCount[at[0]]++] = at[1];
                links[at[1]][linkCount[at[1]]++] = at[0];
            }
            int colour[kMaxCells];
            std::fill(colour, colour + kMaxCells, -1);
            for (int start = 0; start < m_g.cells; ++start) {
                if (!linkCount[start] || colour[start] >= 0) continue;
                CellSet side[2];
                int todo[kMaxCells], pending = 0;
                todo[pending++] = start;
                colour[start] = 0;
                while (pending) {
                    int c = todo[--pending];
                    side[colour[c]].set((size_t)c);
                    for (int k = 0; k < linkCount[c]; ++k) {
                        int o = links[c][k];
                        if (colour[o] < 0) {
                            colour[o] = 1 - colour[c];
                            todo[pending++] = o;
                        }
                    }
                }
                for (int s = 0; s < 2; ++s) {
                    bool wrap = false;
                    for (int c = 0; c < m_g.cells && !wrap; ++c)
                        if (side[s][(size_t)c] && (m_g.sees[c] & side[s]).any()) wrap = true;
                    if (!wrap) continue;
                    bool changed = false;
                    for (int c = 0; c < m_g.cells; ++c)
                        if (side[s][(size_t)c]) changed |= eliminate(c, bit);
                    // Return at once, because the links were built from candidates that have just
                    // changed.
                    if (changed) return true;
                }
                bool changed = false;
                for (int c = 0; c < m_g.cells; ++c) {
                    if (side[0][(size_t)c] || side[1][(size_t)c] || !(m_cand[c] & bit)) continue;
                    if ((m_g.sees[c] & side[0]).any() && (m_g.sees[c] & side[1]).any()) changed |= eliminate(c, bit);
                }
                if (changed) return true;
            }
        }
        return false;
    }

    // A chain of two-digit cells, each seeing the next and sharing the digit passed on, from a
    // cell with z to a cell with z: one of the ends holds z.
    bool xyChain() {
        for (int s = 0; s < m_g.cells; ++s) {
            if (popcount(m_cand[s]) != 2) continue;
            for (unsigned z = m_cand[s]; z; z &= z - 1) {
                const unsigned endDigit = z & -z;
                CellSet visited;
                visited.set((size_t)s);
                if (chainFrom(s, s, m_cand[s] & ~endDigit, endDigit, visited, 1)) return true;
            }
        }
        return false;
    }
    // Extends the chain on the assumption that the start does not hold endDigit: the cell at then
    // holds link, which forces the next cell to its other digit. With {3,1}, {1,2}, {2,3} and end
    // digit 3, the link goes 1, 2, 3, so the start or the last cell is 3. length counts the cells
    // up to at, and the cut at 10 keeps chains to ten cells.
    bool chainFrom(int start, int at, unsigned link, unsigned endDigit, CellSet& visited, int length) {
        if (length >= 10) return false;
        for (int i = 0; i < m_g.peerCount; ++i) {
            int c = m_g.peers[at][i];
            unsigned m = m_cand[c];
            if (visited[(size_t)c] || popcount(m) != 2 || !(m & link)) continue;
            unsigned next = m & ~link;
            // length >= 2 means at least three cells with c; a chain of two would be a naked pair,
            // which nakedSubset has already handled.
            if (next == endDigit && length >= 2 && eliminateSeenBy(m_g.sees[start] & m_g.sees[c], endDigit, start, c))
                return true;
            visited.set((size_t)c);
            if (chainFrom(start, c, next, endDigit, visited, length + 1)) return true;
            visited.reset((size_t)c);
        }
        return false;
    }

    const Geometry& m_g;
    std::uint16_t m_cand[kMaxCells] = {};
    std::int8_t m_val[kMaxCells] = {};
    int m_empty = 0;
    bool m_broken = false;
};

} // namespace

// A limit of 2 is enough to tell a unique solution from several, and it stops the search early.
int countSudokuSolutions(int n, const std::vector<std::int8_t>& grid, int limit) {
    const Geometry& g = geometry(n);
    if (grid.size() != (size_t)g.cells) throw std::invalid_argument("sudoku: grid of the wrong size");
    return Search(g, grid).count(limit);
}

// solved may be null. It receives the values placed so far, so after Beyond it can still hold
// zeros.
SudokuGrade gradeSudoku(int n, const std::vector<std::int8_t>& givens, SudokuGrade ceiling,
                        std::vector<std::int8_t>* solved) {
    const Geometry& g = geometry(n);
    if (givens.size() != (size_t)g.cells) throw std::invalid_argument("sudoku: grid of the wrong size");
    Logic logic(g, givens);
    SudokuGrade grade = logic.solve(ceiling);
    if (solved) logic.values(*solved);
    return grade;
}

// Makes whole grids until one reaches lowest, with no limit on attempts, so lowest must not be
// above highest. The engine is seeded once, and each attempt goes on from where the last left the
// stream.
SudokuRecord generateSudoku(int n, SudokuGrade lowest, SudokuGrade highest, std::uint64_t seed) {
    const Geometry& g = geometry(n);
    std::mt19937_64 rng = seededGenerator(seed);
    for (;;) {
        std::vector<std::int8_t> empty((size_t)g.cells, 0);
        Search fill(g, empty);
        fill.count(1, &rng);
        std::vector<std::int8_t> solution(fill.solution(), fill.solution() + g.cells);

        // Cells in pairs opposite through the centre, in random order.
        std::vector<int> order;
        // At size 9 c runs to 40, the centre, which is its own twin; at size 6 it runs to 17,
        // whose twin is 18.
        for (int c = 0; c <= (g.cells - 1) / 2; ++c) order.push_back(c);
        for (size_t i = order.size() - 1; i > 0; --i) std::swap(order[i], order[rng() % (i + 1)]);

        std::vector<std::int8_t> givens = solution;
        for (int c : order) {
            int twin = g.cells - 1 - c;
            givens[(size_t)c] = givens[(size_t)twin] = 0;
            // A pair goes back if the grid gains a second solution or needs more than highest
            // allows. Uniqueness is tested first and, when it fails, spares the grading.
            if (Search(g, givens).count(2) != 1 || Logic(g, givens).solve(highest) == SudokuGrade::Beyond) {
                givens[(size_t)c] = solution[(size_t)c];
                givens[(size_t)twin] = solution[(size_t)twin];
            }
        }
        // The blanking started from a full grid and kept only states that Logic could solve, so
        // this grade is never Beyond; it can still be too easy, and then a new grid is made.
        if (Logic(g, givens).solve(highest) >= lowest) {
            SudokuRecord r;
            r.size = (std::uint8_t)n;
            r.givens = std::move(givens);
            r.solution = std::move(solution);
            return r;
        }
    }
}

} // namespace qtools
