// The built disc's sprite banks, fonts and puzzle banks through the game's own readers (the
// environment of disc_test.cpp points the disc at the built one): every bank, sprite and font of
// disc/sprites.txt at its size, pages the sprite renderer draws, a glyph for every character a
// font prints, labels that fit their buttons and texts their lines, and puzzle banks that pass
// the checker, fit the puzzle screens' panels, and whose word puzzles the keyboard can answer.
#include <gtest/gtest.h>

#include <string.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "framework/lfont.h"
#include "framework/lspritebank.h"
#include "framework/ltext.h"
#include "framework/lzssdecode.h"
#include "puzzle_check.h"
#include "qlcrossword.h"
#include "qlfitword.h"
#include "qlkeyboard.h"
#include "qlprofile.h"
#include "qlpuzzlebank.h"
#include "qtools/puzzle_bank.h"
#include "qtools/sprite_list.h"
#include "qtools/text_ids.h"
#include "qtools/text_wrap.h"
#include "qtools/word_lists.h"
#include "qtools/word_puzzle_generator.h"
#include "tarko/io/lfileiostream.h"
#include "tarko/platform/lplatform.h"
#include "tarko/render/lrtexture.h"

namespace {

using namespace Tarko_lib;
namespace fs = std::filesystem;

const std::string kDisc = QUORLIN_BUILT_DISC;
const std::string kSources = QUORLIN_DISC_SOURCES;

const char* const kTables[] = {"uk_english", "french", "italian", "german", "spanish", "dutch", "us_english", "canadian_english"};

// Sprites the word puzzles and the modes' screens will ask for; their banks are not on the disc
// yet, so the labels that must fit them are not measured.
const std::set<std::string> kLaterSprites = {"Generic_BG_Button_96"};

std::string readSource(const std::string& path) {
    std::ifstream in(kSources + "/" + path, std::ios::binary);
    EXPECT_TRUE(in) << path;
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::vector<qtools::ListedSprite> spriteList() { return qtools::loadSpriteList(kSources + "/sprites.txt"); }

lSharedPtr<lSpriteBank> loadBank(const std::string& name) {
    return lSharedPtr<lSpriteBank>(new lSpriteBank(("wii/" + name + ".LSB").c_str()));
}

std::string bankSpriteName(const lSpriteBank& bank, const lSpriteBankSprite& sprite) {
    return bank.GetName(sprite.nameIndex);
}

TEST(DiscBanks, EveryBankHoldsEveryListedSpriteAndFontAtItsSizeAndNothingElse) {
    std::map<std::string, std::vector<qtools::ListedSprite>> banks;
    for (const qtools::ListedSprite& s : spriteList()) banks[s.bank].push_back(s);
    ASSERT_GE(banks.size(), 16u);

    std::set<std::string> onDisc;
    for (const auto& entry : fs::directory_iterator(kDisc + "/wii"))
        if (entry.path().extension() == ".LSB") onDisc.insert(entry.path().stem().string());
    std::set<std::string> listed;
    for (const auto& b : banks) listed.insert(b.first);
    EXPECT_EQ(listed, onDisc) << "the disc's banks are the list's";

    for (const auto& [name, entries] : banks) {
        SCOPED_TRACE("bank " + name);
        lSharedPtr<lSpriteBank> bank = loadBank(name);
        ASSERT_FALSE(bank->IsEmpty()) << "the game refuses wii/" << name << ".LSB";
        std::set<std::string> held;
        for (const qtools::ListedSprite& s : entries) {
            SCOPED_TRACE(s.where + ": " + s.heldName());
            const lSpriteBankSprite* sprite = bank->FindSprite(s.heldName().c_str());
            ASSERT_NE(sprite, nullptr);
            EXPECT_EQ(s.heldName(), bankSpriteName(*bank.Get(), *sprite)) << "the same letter case";
            held.insert(s.heldName());
            if (s.font) {
                EXPECT_EQ(256u, sprite->numFrames) << "a font sprite has a frame for every glyph";
            } else {
                EXPECT_EQ(s.width, sprite->width);
                EXPECT_EQ(s.height, sprite->height);
            }
        }
        for (int i = 0; i < bank->m_spriteList.Size(); ++i)
            EXPECT_TRUE(held.count(bankSpriteName(*bank.Get(), bank->m_spriteList(i)))) << bankSpriteName(*bank.Get(), bank->m_spriteList(i)) << " is not on the list";
    }
}

TEST(DiscBanks, EveryPageIsAPowerOfTwoInAFormatTheRendererTakesAndDecodesWhole) {
    for (const auto& entry : fs::directory_iterator(kDisc + "/wii")) {
        if (entry.path().extension() != ".LSB") continue;
        const std::string name = entry.path().stem().string();
        SCOPED_TRACE("bank " + name);
        lSharedPtr<lSpriteBank> bank = loadBank(name);
        ASSERT_FALSE(bank->IsEmpty());
        for (int p = 0; p < bank->m_pageList.Size(); ++p) {
            const lSpriteBankPage& page = bank->m_pageList(p);
            SCOPED_TRACE("page " + std::to_string(p));
            EXPECT_TRUE(page.width >= 4 && page.width <= 1024 && !(page.width & (page.width - 1)));
            EXPECT_TRUE(page.height >= 4 && page.height <= 1024 && !(page.height & (page.height - 1)));
            ASSERT_GE(lrTextureResourceWII::WiiFormat((lIMAGE_TYPE)page.type), 0) << "type " << page.type;
            RcPtr<lrTextureResourceWII> texture = lrTextureResourceWII::CreateTexture(page.width, page.height, 1, (lIMAGE_TYPE)page.type);
            ASSERT_TRUE(texture);
            lrTextureResourceLevel level;
            texture->GetMipMapLevel(0, level);
            EXPECT_EQ(level.dataSize, LZSSDecode(level.data, level.dataSize, bank->GetPageData(p), page.size));
        }
    }
}

// Every byte the eight tables hold, as the game reads them.
std::set<unsigned char> tableCharacters() {
    qtools::TextIdList ids = qtools::readTextIds(readSource("text/ids.txt"));
    std::set<unsigned char> chars;
    for (const char* table : kTables) {
        const std::string path = std::string("wii/") + table + ".txz";
        lFileIOStream stream(path.c_str());
        EXPECT_TRUE(stream.IsValid()) << path;
        lText::Reset();
        EXPECT_TRUE(lText::Load(&stream)) << path;
        stream.Close();
        for (const qtools::TextIdInfo& id : ids.ids)
            for (const char* p = lText::Text(id.id); *p; ++p) chars.insert((unsigned char)*p);
    }
    lText::Reset();
    return chars;
}

// A glyph with cells: its width counts more than the pixel the printer adds after every glyph.
bool hasGlyph(const lFont& font, unsigned char c) { return font.ChrWidth((char)c) > 1; }

TEST(DiscFonts, EveryCharacterEachFontPrintsHasAGlyph) {
    const std::set<unsigned char> texts = tableCharacters();
    ASSERT_GT(texts.size(), 60u);
    int fonts = 0;
    for (const qtools::ListedSprite& s : spriteList()) {
        if (!s.font) continue;
        SCOPED_TRACE(s.where + ": " + s.name);
        ++fonts;
        lFont font(loadBank(s.bank), s.name.c_str());
        ASSERT_TRUE(font.HasSprite());
        std::set<unsigned char> prints = texts;
        if (!s.printsTexts) prints = std::set<unsigned char>(s.chars.begin(), s.chars.end());
        for (unsigned char c : prints)
            if (c != ' ' && c != '\n') {
                EXPECT_TRUE(hasGlyph(font, c)) << "no glyph for byte 0x" << std::hex << (int)c;
            }
        if (s.name == "wii_keyboard") {
            // Every letter any language's keyboard types.
            for (int c = 0x21; c <= 0xFF; ++c)
                for (int language = 1; language <= 8; ++language)
                    if (qtools::isKeyboardLetter((unsigned char)c, language)) {
                        EXPECT_TRUE(hasGlyph(font, (unsigned char)c)) << c;
                    }
        }
    }
    EXPECT_EQ(15, fonts);
}

// ---- Labels and wrapped texts -----------------------------------------------------------------

TEST(DiscText, EveryLabelFitsItsButtonAndEveryWrappedTextItsLines) {
    const std::vector<qtools::ListedSprite> list = spriteList();
    qtools::TextIdList ids = qtools::readTextIds(readSource("text/ids.txt"));
    ASSERT_TRUE(ids.problems.empty());

    // Fonts and sprite widths by the names the catalogue uses.
    std::map<std::string, std::unique_ptr<lFont>> fonts;
    std::map<std::string, int> widths;
    for (const qtools::ListedSprite& s : list) {
        if (s.font) {
            fonts[s.name] = std::make_unique<lFont>(loadBank(s.bank), s.name.c_str());
        } else {
            lSharedPtr<lSpriteBank> bank = loadBank(s.bank);
            const lSpriteBankSprite* sprite = bank->FindSprite(s.heldName().c_str());
            ASSERT_NE(sprite, nullptr) << s.heldName();
            // The catalogue names the boxes the game asks for with a trailing blank without it.
            std::string name = s.name;
            while (!name.empty() && name.back() == ' ') name.pop_back();
            widths[name] = (int)sprite->width;
        }
    }
    auto width = [](lFont& font, const std::string& text) {
        int w = 0, h = 0;
        font.GetStringBound(w, h, text.c_str());
        return w;
    };

    int measured = 0;
    for (const char* table : kTables) {
        SCOPED_TRACE(table);
        const std::string path = std::string("wii/") + table + ".txz";
        lFileIOStream stream(path.c_str());
        lText::Reset();
        ASSERT_TRUE(lText::Load(&stream));
        stream.Close();
        for (const qtools::TextIdInfo& id : ids.ids) {
            const std::string text = lText::Text(id.id);
            for (const qtools::TextFit& fit : id.fits) {
                SCOPED_TRACE("text " + std::to_string(id.id) + " in " + fit.font + " on " + (fit.target.empty() ? std::to_string(fit.pixels) : fit.target));
                if (kLaterSprites.count(fit.target)) continue;
                ASSERT_TRUE(fonts.count(fit.font)) << "no such font on the list";
                int room = fit.pixels;
                if (!fit.target.empty()) {
                    ASSERT_TRUE(widths.count(fit.target)) << "no such sprite on the list";
                    room = widths[fit.target] - 12;
                }
                EXPECT_LE(width(*fonts[fit.font], text + (fit.counter ? " (9/9)" : "")), room) << text;
                ++measured;
            }
            if (id.wrap) {
                SCOPED_TRACE("text " + std::to_string(id.id) + " wrapped in " + id.wrap->font);
                ASSERT_TRUE(fonts.count(id.wrap->font)) << "no such font on the list";
                lFont& font = *fonts[id.wrap->font];
                const std::string wrapped =
                    qtools::wrapText(text, id.wrap->pixels, [&](const std::string& s) { return width(font, s); });
                int lines = 0;
                std::istringstream split(wrapped);
                for (std::string line; std::getline(split, line); ++lines) {
                    // A broken line keeps the blank after its last word, which shows nothing.
                    while (!line.empty() && line.back() == ' ') line.pop_back();
                    EXPECT_LE(width(font, line), id.wrap->pixels) << "a word wider than the line: " << line;
                }
                EXPECT_LE(lines, id.wrap->lines) << wrapped;
                ++measured;
            }
        }
    }
    lText::Reset();
    EXPECT_GT(measured, 8 * 250);
}

// ---- Puzzle banks ------------------------------------------------------------------------------

// Every grid of every bank read as the player reads it (a Wordsearch every line in the eight
// directions, a Fitword and a Crossword across and down) against the shared blocklist and the
// bank language's own, among the checker's other rules.
TEST(DiscPuzzles, EveryBankPassesThePuzzleChecker) {
    qcheck::Options options;
    for (int language = 0; language < 8; ++language) {
        std::vector<qtools::WordListProblem> problems;
        options.languageBlocklists[language] =
            qtools::readBlocklists(kSources + "/words", language, problems, &options.languageForeignReadings[language]);
        ASSERT_TRUE(problems.empty()) << qtools::describeProblem(problems.front());
        ASSERT_FALSE(options.languageBlocklists[language].empty());
    }
    for (int language = 0; language < 8; ++language) {
        const std::string path = kDisc + "/wii/puz_" + qtools::kGameLanguages[language].code + ".lql";
        qcheck::Report report = qcheck::checkBank(path, options);
        EXPECT_GE(report.puzzles, 4 * (3 * 20 + 10)) << path;
        for (const qcheck::Problem& p : report.problems) ADD_FAILURE() << qcheck::describe(report, p);
    }
}

// Draws a bank's records whatever the spell-out chance.
class NoSpellout : public PuzzleRandom {
public:
    u32 RandU32() override { return 0; }
    float RandFloat() override { return 1.0f; }
};

// Reads every spell-out block, whatever the spell-out chance.
class EverySpellout : public PuzzleRandom {
public:
    u32 RandU32() override { return 0; }
    float RandFloat() override { return 0.0f; }
};

// Every puzzle of the types in the eight banks, loaded in turn: fn(language, the bank and the
// puzzle named, the puzzle).
template <class Fn>
void forEachBankPuzzle(PuzzleRandom& random, std::initializer_list<int> types, Fn&& fn) {
    for (int language = 0; language < 8; ++language) {
        PuzzleBank bank(random);
        char file[64];
        PuzzleBank::GetFileName(language, file, sizeof file);
        bank.Load(file);
        ASSERT_TRUE(bank.IsFileOpen()) << file;
        for (int i = 0; i < bank.m_pairs.Size(); ++i) {
            const Pair pair = bank.m_pairs(i);
            if (std::find(types.begin(), types.end(), (int)pair.type) == types.end()) continue;
            const std::string where = std::string(file) + ": puzzle " + std::to_string(pair.puzzleId);
            Puzzle* puzzle = bank.GetPuzzle((int)pair.puzzleId, language);
            ASSERT_NE(puzzle, nullptr) << where;
            fn(language, where, *puzzle);
        }
    }
}

// The word puzzles as the game takes them: every Fitword and Crossword of the eight banks loads
// with its spell-out word; every letter a player types (answers, the hidden word) has a key on
// the language's keyboard and a glyph in its font; every letter and text the puzzle screens
// print a glyph in the grid font; and the puzzle's saved state fits the modes' 210 bytes.
// Saves a game's state, loads it into a game set up by setUp and saves that again: the same bytes.
template <class Game, class SetUp>
void expectStateRoundTrip(Game& game, SetUp setUp) {
    u8 block[210], again[210];
    const int size = game.SavePuzzleState(block, sizeof block);
    EXPECT_GE(size, 1);
    EXPECT_LE(size, 210);
    if (size < 1) return;
    Game loaded;
    setUp(loaded);
    EXPECT_EQ(loaded.LoadPuzzleState(block, size), 1);
    EXPECT_EQ(loaded.SavePuzzleState(again, sizeof again), size);
    EXPECT_EQ(memcmp(block, again, (size_t)size), 0);
}

TEST(DiscPuzzles, EveryWordPuzzleHasKeysGlyphsAndRoomForItsState) {
    lPlatform_Init();
    lFont gridFont(loadBank("wii_grid_font"), "wii_grid_font");
    lFont keyFont(loadBank("keyboard"), "wii_keyboard");
    std::vector<std::unique_ptr<QLKeyboard>> keyboards;
    for (int language = 0; language < 8; ++language) keyboards.push_back(std::make_unique<QLKeyboard>(language, false));
    EverySpellout random;
    int checked = 0;
    forEachBankPuzzle(random, {PUZZLE_TYPE_FITWORD, PUZZLE_TYPE_CROSSWORD}, [&](int language, const std::string& where, Puzzle& puzzle) {
        SCOPED_TRACE(where);
        std::string typed, printed;  // letters typed on the keyboard; everything the screens print
        const SpelloutData* spellout = nullptr;
        int state = 0;
        if (puzzle.GetPuzzleType() == PUZZLE_TYPE_FITWORD) {
            const FitwordData& fw = *static_cast<FitwordPuzzle&>(puzzle).m_fitword;
            spellout = static_cast<FitwordPuzzle&>(puzzle).m_spellout;
            printed += fw.title;
            for (int w = 0; w < fw.words.Size(); ++w) printed += fw.words(w).word;
            state = qtools::fitwordStateBytes(fw.words.Size(), fw.numRows * fw.numCols);
            // In every mode: every word dropped, every hint spent, every letter locked, the state
            // saves and loads back equal. The generator is reseeded before both games, as the Fast
            // and Fun deal draws from it.
            for (int mode = 0; mode <= 4; ++mode) {
                SCOPED_TRACE("mode " + std::to_string(mode));
                QLFitword game;
                QLProfile::GetRandomGen().seed(7);
                game.SetPuzzle(&fw, mode);
                game.SetSpellout(spellout);
                game.Play();
                for (int w = 0; w < fw.words.Size(); ++w) {
                    game.SelectWord(w);
                    const eDirection dir = fw.words(w).bDirection ? DIR_VERTICAL : DIR_HORIZONTAL;
                    game.PlaceWord(fw.words(w).startCell - 1, dir, false);
                    game.PlaceWord(fw.words(w).startCell - 1, dir, false);
                }
                EXPECT_EQ(game.GetNumWordsUsed(), fw.words.Size());
                for (int kind = 0; kind < 3; ++kind)
                    while (game.GetHintsLeft()[kind] > 0) game.Hint(kind);
                for (int cell = 0; cell < fw.numRows * fw.numCols; ++cell)
                    if (game.GetLetter(cell) != ' ') game.LockCell(cell);
                expectStateRoundTrip(game, [&](QLFitword& loaded) {
                    QLProfile::GetRandomGen().seed(7);
                    loaded.SetPuzzle(&fw, mode);
                    loaded.SetSpellout(spellout);
                });
            }
        } else {
            const CrosswordData& cw = *static_cast<CrosswordPuzzle&>(puzzle).m_crossword;
            spellout = static_cast<CrosswordPuzzle&>(puzzle).m_spellout;
            for (int w = 0; w < cw.words.Size(); ++w) typed += cw.words(w).word, printed += cw.words(w).clue;
            state = qtools::crosswordStateBytes(cw.words.Size(), cw.numRows * cw.numCols);
            for (int mode = 0; mode <= 4; ++mode) {
                SCOPED_TRACE("mode " + std::to_string(mode));
                QLCrossword game;
                QLProfile::GetRandomGen().seed(7);
                game.SetPuzzle(&cw, mode);
                game.SetSpellout(spellout);
                game.Play();
                for (int w = 0; w < cw.words.Size(); ++w) {
                    const char* word = cw.words(w).word;
                    for (const char* c = word; *c; ++c)
                        EXPECT_GE(game.GetKeyboard()->GetKeyIndex(*c), 0) << "no key for 0x" << std::hex << (int)(unsigned char)*c;
                    game.SelectClue(w);
                    game.GetKeyboard()->SetMaxStringLength((int)strlen(word));
                    game.GetKeyboard()->SetCursorPos(-1);
                    game.Hint();
                    game.PlaceWord(word, cw.words(w).startCell, cw.words(w).bDirection ? DIR_VERTICAL : DIR_HORIZONTAL);
                }
                expectStateRoundTrip(game, [&](QLCrossword& loaded) {
                    QLProfile::GetRandomGen().seed(7);
                    loaded.SetPuzzle(&cw, mode);
                    loaded.SetSpellout(spellout);
                });
                EXPECT_EQ(game.GetCluesUsed(), cw.words.Size());
            }
        }
        if (spellout) typed += spellout->word;
        for (char c : typed) {
            EXPECT_GE(keyboards[(size_t)language]->GetKeyIndex(c), 0) << "no key for 0x" << std::hex << (int)(unsigned char)c;
            EXPECT_TRUE(hasGlyph(keyFont, (unsigned char)c)) << "no key glyph for 0x" << std::hex << (int)(unsigned char)c;
        }
        for (char c : printed + typed)
            if (c != ' ') {
                EXPECT_TRUE(hasGlyph(gridFont, (unsigned char)c)) << "no glyph for 0x" << std::hex << (int)(unsigned char)c;
            }
        EXPECT_GE(state, 1);
        EXPECT_LE(state, 210);
        ++checked;
    });
    EXPECT_GE(checked, 8 * 2 * (3 * 20 + 10));
}

// The Wordsearch screen's panels (their sizes from the list) and fonts: the grid centred on its
// paper below the found count, the title and word list on theirs in two columns, as the screen
// lays them out.
TEST(DiscPuzzles, EveryWordsearchFitsThePanelsOfItsScreen) {
    std::map<std::string, qtools::ListedSprite> sprites;
    for (const qtools::ListedSprite& s : spriteList()) sprites[s.name] = s;
    const qtools::ListedSprite &gridBG = sprites.at("WS_BG_Grid_BG"), &clueBG = sprites.at("WS_BG_Clue_BG"),
                               &cell = sprites.at("ws_cell");
    lFont font(loadBank("wii_grid_font"), "wii_grid_font");
    lFont clueFont(loadBank("wii_grid_font"), "wii_grid_font");
    clueFont.SetPixelSpacingReduction(1, 0);
    auto bound = [](const lFont& f, const std::string& s, int& w, int& h) { f.GetStringBound(w, h, s.c_str()); };
    const int clueX = 640 - (int)clueBG.width, clueY = 45, clueBottom = clueY + (int)clueBG.height - 8;
    const int column = (int)(clueBG.width * 0.5f - 30);
    int foundW = 0, lineH = 0;
    bound(font, "Words found 99/99", foundW, lineH);

    NoSpellout random;
    int checked = 0;
    forEachBankPuzzle(random, {PUZZLE_TYPE_WORDSEARCH}, [&](int, const std::string& where, Puzzle& puzzle) {
        const WordsearchData& ws = *static_cast<WordsearchPuzzle&>(puzzle).m_wordsearch;
        SCOPED_TRACE(where + " (" + ws.title + ")");
        // The grid on its paper, below the found count.
        EXPECT_LE(ws.numCols * (int)cell.width, (int)gridBG.width - 8);
        const int originY = 5 + ((int)gridBG.height - ws.numRows * (int)cell.height) / 2;
        EXPECT_GE(originY, 5 + lineH) << "the grid stays below the found count";
        // The title, wrapped at 0.35 of the display, then the words.
        int w = 0, h = 0;
        const std::string title = qtools::wrapText(ws.title, 224, [&](const std::string& s) {
            int sw = 0, sh = 0;
            bound(font, s, sw, sh);
            return sw;
        });
        bound(font, title, w, h);
        EXPECT_LE(clueX + 10 + w, 640) << "the title stays on the screen";
        int y = clueY + 10 + h, lastBottom = y, pending = 0;
        for (int k = 0; k < ws.numWords; ++k) {
            bound(clueFont, ws.words(k).word, w, h);
            if (w >= column) continue;
            lastBottom = y + h;
            if (++pending == 2) {
                y += h - 3;
                pending = 0;
            }
        }
        if (pending) y += h - 3;
        for (int k = 0; k < ws.numWords; ++k) {
            bound(clueFont, ws.words(k).word, w, h);
            if (w < column) continue;
            EXPECT_LE(w, (int)clueBG.width - 20) << ws.words(k).word << " fits the panel";
            lastBottom = y + h;
            y += h - 3;
        }
        EXPECT_LE(lastBottom, clueBottom) << "the word list stays on its panel";
        ++checked;
    });
    EXPECT_GE(checked, 8 * (3 * 20 + 10));
}

// The Crossword screen's panels (their sizes from the list) and fonts: the grid, a cell a sprite
// of 19 pixels, centred on its paper below the clue count; every answer's row of cells from x 377
// on the screen; every clue, wrapped at 0.4 of the display as the answer panel prints it, between
// the panel's caption band and its boxes at y 255; the state block within a stored puzzle's 210
// bytes.
TEST(DiscPuzzles, EveryCrosswordFitsThePanelsOfItsScreen) {
    std::map<std::string, qtools::ListedSprite> sprites;
    for (const qtools::ListedSprite& s : spriteList()) sprites[s.name] = s;
    const qtools::ListedSprite &gridBG = sprites.at("CW_BG_Grid_BG"), &answerBG = sprites.at("CW_BG_Clue_BG"),
                               &cell = sprites.at("cw_grid_white_cell");
    ASSERT_EQ(19u, cell.width) << "the grid's scale";
    lFont font(loadBank("wii_grid_font"), "wii_grid_font");
    lFont clueFont(loadBank("wii_grid_font"), "wii_grid_font");
    clueFont.SetPixelSpacingReduction(1, 3);
    auto bound = [](const lFont& f, const std::string& s, int& w, int& h) { f.GetStringBound(w, h, s.c_str()); };
    int countW = 0, countH = 0;
    bound(font, "Definiciones: 99/99", countW, countH);
    const int answerMiddle = 43 + (int)answerBG.height / 2, bandBottom = 43 + 36, boxesTop = 255;

    NoSpellout random;
    for (int language = 0; language < 8; ++language) {
        PuzzleBank bank(random);
        char file[64];
        PuzzleBank::GetFileName(language, file, sizeof file);
        bank.Load(file);
        ASSERT_TRUE(bank.IsFileOpen()) << file;
        for (int i = 0; i < bank.m_pairs.Size(); ++i) {
            const Pair pair = bank.m_pairs(i);
            if (pair.type != PUZZLE_TYPE_CROSSWORD) continue;
            Puzzle* puzzle = bank.GetPuzzle((int)pair.puzzleId, language);
            ASSERT_NE(puzzle, nullptr);
            const CrosswordData& cw = *static_cast<CrosswordPuzzle*>(puzzle)->m_crossword;
            SCOPED_TRACE(std::string(file) + ": puzzle " + std::to_string(pair.puzzleId));
            EXPECT_LE(cw.numCols * (int)cell.width, (int)gridBG.width - 8) << "the grid on its paper";
            EXPECT_GE(((int)gridBG.height - cw.numRows * (int)cell.width) / 2, 5 + countH) << "the grid below the clue count";
            EXPECT_LE(cw.numRows * cw.numCols + cw.words.Size() + 6, 210) << "the state block";
            for (int k = 0; k < cw.words.Size(); ++k) {
                EXPECT_LE(377 + (int)strlen(cw.words(k).word) * (int)cell.width, 640) << cw.words(k).word << "'s cells";
                int w = 0, h = 0;
                const std::string clue = qtools::wrapText(cw.words(k).clue, 256, [&](const std::string& s) {
                    int sw = 0, sh = 0;
                    bound(clueFont, s, sw, sh);
                    return sw;
                });
                bound(clueFont, clue, w, h);
                EXPECT_GE(answerMiddle - h / 2, bandBottom) << cw.words(k).clue;
                EXPECT_LE(answerMiddle - h / 2 + h, boxesTop) << cw.words(k).clue;
            }
        }
    }
}

} // namespace
