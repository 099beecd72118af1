// A game disc for tests, made with the tools' writers in a fresh disc folder (see TempDisc):
// the eight languages' text tables, whose texts echo their ids ("T530"), every sound effect as
// a short DSP-ADPCM tone of its own, the music cues as short Ogg Vorbis files, puzzle banks,
// sprite banks of flat-colour sprites, and fonts. Each part is added on its own, so that a test
// writes only what it reads.
#pragma once
#include <math.h>

#include <cctype>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "disc_paths.h"
#include "audio_fixtures.h"
#include "qlresourcemanager.h"
#include "qlsound.h"
#include "qtools/dsp_adpcm.h"
#include "qtools/font_builder.h"
#include "qtools/puzzle_bank.h"
#include "qtools/sprite_bank.h"
#include "qtools/sprite_builder.h"
#include "qtools/text_table.h"
#include "sprite_fixtures.h"
#include "temp_disc.h"

class FixtureDisc : public TempDisc {
public:
    // Texts 0 to this - 1: every id the game asks for.
    static constexpr int kTextCount = 536;

    // The text table file of each game language, in the game's language order.
    static constexpr const char* kTextFiles[8] = {
        "uk_english.txz", "french.txz",     "italian.txz",    "german.txz",
        "spanish.txz",    "dutch.txz",      "us_english.txz", "canadian_english.txz",
    };

    // The text of an id in every language's table.
    static std::string text(int id) { return "T" + std::to_string(id); }

    // "wii/<file>" for each of the eight languages, compressed, its header naming the language;
    // the ids of `own` hold the text given there instead.
    void addTexts(int count = kTextCount, const std::map<int, std::string>& own = {}) const {
        std::vector<qtools::TextEntry> entries;
        for (int id = 0; id < count; ++id) entries.push_back({std::to_string(id), own.count(id) ? own.at(id) : text(id), 0});
        for (int language = 0; language < 8; ++language) {
            const int textLanguage = qtools::kGameLanguages[language].textLanguageId;
            write(std::string("wii/") + kTextFiles[language],
                  qtools::writeTextTable(qtools::kTextLanguageNames[textLanguage], entries, qtools::TextBody::Compressed));
        }
    }

    // Every effect the game plays, "wii/audio/<name>.dsp": a tone whose pitch and length follow
    // from its id, so that no two are the same sound.
    void addEffects() const {
        for (int id = 0; id < Tarko_lib::QL_NUM_SFX; ++id) write(effectPath(id), effect(id));
    }
    static std::string effectPath(int id) { return std::string("wii/audio/") + Tarko_lib::QLSound::kEffectNames[id] + ".dsp"; }
    static qtools::Bytes effect(int id) {
        const unsigned rate = 32000;
        std::vector<int16_t> pcm((size_t)(280 + 14 * id));
        for (size_t i = 0; i < pcm.size(); ++i)
            pcm[i] = (int16_t)lround(6000 * sin(2 * M_PI * (300 + 20 * id) * (double)i / rate));
        return qtools::dspAdpcmEncode(pcm, rate);
    }

    // The four music cues, "wii/audio/cues/<name>.ogg", each seconds long.
    void addCues(double seconds = 0.2) const {
        const qtools::Bytes cue = makeOggCue(seconds);
        for (int id = 0; id < Tarko_lib::QL_NUM_MUSIC; ++id) write(cuePath(id), cue);
    }
    static std::string cuePath(int cue) { return std::string("wii/audio/") + Tarko_lib::QLSound::kMusicNames[cue] + ".ogg"; }

    // The bank of one game language, "wii/puz_<code>.lql".
    void addPuzzleBank(int language, const std::vector<qtools::BankPuzzle>& puzzles) const {
        write(std::string("wii/puz_") + qtools::kGameLanguages[language].code + ".lql", qtools::writePuzzleBank(puzzles));
    }
    // The same puzzles as every language's bank.
    void addPuzzleBanks(const std::vector<qtools::BankPuzzle>& puzzles) const {
        for (int language = 0; language < 8; ++language) addPuzzleBank(language, puzzles);
    }

    // A sprite of one colour (0xAARRGGBB) filling its box.
    struct FlatSprite {
        std::string name;
        unsigned width;
        unsigned height;
        std::uint32_t argb;
    };
    // The bank "wii/<bank>.LSB" (the name lower-cased, as the game asks for it) holding the
    // sprites, each one frame.
    void addSpriteBank(const std::string& bank, const std::vector<FlatSprite>& sprites) const {
        std::vector<qtools::SpriteSource> sources;
        for (const FlatSprite& sprite : sprites) {
            qtools::SpriteSource source;
            source.name = sprite.name;
            source.trim = false;
            qtools::FrameSource frame;
            frame.image = spritefixtures::flat(sprite.width, sprite.height, sprite.argb);
            source.frames.push_back(frame);
            sources.push_back(source);
        }
        write(bankPath(bank), qtools::writeSpriteBankFile(qtools::buildSpriteBank(sources)));
    }
    // The bank "wii/<bank>.LSB" holding one font sprite of that name: DejaVu Sans at size pixels.
    void addFont(const std::string& bank, const std::string& font, unsigned size) const {
        qtools::FontSpec desc;
        desc.name = font;
        desc.face = "DejaVuSans.ttf";
        desc.size = size;
        write(bankPath(bank), qtools::writeSpriteBankFile(qtools::buildSpriteBank({qtools::buildFontSprite(desc)})));
    }
    static std::string bankPath(const std::string& bank) { return discBankPath(bank); }

    // The colour of the start-up's logo image.
    static constexpr std::uint32_t kSplashColour = 0xFF3A6EA5;
    // What the game reads as it starts: the texts, the effects, the logo image "nintendo" of
    // the bank "splash" (a flat kSplashColour) and the default font. No movies: the splash
    // sequence passes over them.
    void addStartUp() const {
        addTexts();
        addEffects();
        addSpriteBank("splash", {{"nintendo", 64, 48, kSplashColour}});
        addFont(Tarko_lib::QLResourceManager::kDefaultFontBank, Tarko_lib::QLResourceManager::kDefaultFontName, 14);
    }
};
