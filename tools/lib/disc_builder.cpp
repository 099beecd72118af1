// The sample disc's steps and the incremental, parallel build over them. See disc_builder.h.
#include "qtools/disc_builder.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <mutex>
#include <set>
#include <stdexcept>
#include <thread>

#include "qtools/dsp_adpcm.h"
#include "qtools/file_bytes.h"
#include "qtools/home_sounds.h"
#include "qtools/movie_recipe.h"
#include "qtools/ogg_vorbis.h"
#include "qtools/puzzle_generator.h"
#include "qtools/save_banner.h"
#include "qtools/sound_recipe.h"
#include "qtools/sprite_description.h"
#include "qtools/text_ids.h"
#include "qtools/text_table.h"
#include "sdk/dvd.h"
#include "statements.h"

namespace fs = std::filesystem;

namespace qtools {
namespace {

// Listed among the inputs of every text table and left out of the languages in discSteps, as it
// lies in the same folder.
constexpr const char* kCatalogue = "text/ids.txt";
constexpr const char* kReferenceLanguage = "text/us_english.txt";
constexpr const char* kTemplates = "templates";
constexpr float kMusicQuality = 0.5f;

// Every regular file under dir with the extension (any, when empty), as paths relative to root,
// sorted.
std::vector<std::string> filesUnder(const fs::path& root, const std::string& dir, const std::string& extension) {
    std::vector<std::string> out;
    const fs::path base = root / dir;
    std::error_code ec;
    // A missing folder gives an empty list, so a kind of source that is absent simply adds no
    // files.
    if (!fs::is_directory(base, ec)) return out;
    for (fs::recursive_directory_iterator it(base, ec), end; it != end; it.increment(ec)) {
        if (ec) break;
        if (it->is_regular_file(ec) && (extension.empty() || it->path().extension() == extension))
            out.push_back(fs::relative(it->path(), root).generic_string());
    }
    // Directory order is unspecified. Some steps take this list as their inputs, and inputsHash
    // depends on the order, so unsorted files could make an unchanged step look changed.
    std::sort(out.begin(), out.end());
    return out;
}

// Cuts at the last dot of the whole path, so callers pass a path that has an extension:
// "audio/click.sound" gives "audio/click".
std::string withoutExtension(const std::string& path) { return path.substr(0, path.find_last_of('.')); }

// An empty dir means no previews are wanted. The name may hold folders of its own, which are made
// as needed.
void preview(const std::string& dir, const std::string& name, const Bytes& bytes) {
    if (dir.empty()) return;
    fs::path path = fs::path(dir) / name;
    fs::create_directories(path.parent_path());
    if (!writeFileBytes(path.string(), bytes)) throw std::runtime_error(path.string() + ": cannot be written");
}

// Lists the first 20 problems and counts the others: 23 problems give 20 lines and "... and 3
// more".
std::string problemsText(const std::string& name, const std::vector<TextProblem>& problems) {
    std::string s;
    for (std::size_t i = 0; i < problems.size() && i < 20; ++i) s += "\n  " + describeProblem(name, problems[i]);
    if (problems.size() > 20) s += "\n  ... and " + std::to_string(problems.size() - 20) + " more";
    return s;
}

TextSource readSource(const std::string& path) {
    TextSource src = readTextSource(readTextFile(path));
    if (!src.problems.empty()) throw std::runtime_error("the text source is not well formed:" + problemsText(path, src.problems));
    return src;
}

// The file's name decides both the output and the language: text/us_english.txt makes
// wii/us_english.txz for US_ENGLISH. The catalogue and the reference language are inputs of each
// table, since the check reads both; a change to either remakes them all.
DiscStep textStep(const std::string& root, const std::string& source) {
    const std::string stem = fs::path(source).stem().string();
    std::string language = stem;
    for (char& c : language) c = (char)std::toupper((unsigned char)c);
    DiscStep step;
    step.output = "wii/" + stem + ".txz";
    step.inputs = {source, kCatalogue, kReferenceLanguage};
    step.weight = 3;
    // Captures copies, because the step runs after this function has returned and possibly on
    // another thread.
    step.make = [=](const std::string&) {
        // Tested when the step runs, not while listing, so one misnamed file becomes an error of
        // its own and the other steps still go ahead.
        if (!textLanguageId(language)) throw std::runtime_error(source + ": not one of the game's eight languages");
        const std::string path = joinPath(root, source);
        TextSource src = readSource(path);
        TextIdList ids = readTextIds(readTextFile(joinPath(root, kCatalogue)));
        if (!ids.problems.empty()) throw std::runtime_error("the catalogue is not well formed:" + problemsText(kCatalogue, ids.problems));
        TextSource reference = readSource(joinPath(root, kReferenceLanguage));
        std::vector<TextProblem> problems = checkTextLanguage(ids, src.entries, language, &reference.entries);
        if (!problems.empty()) throw std::runtime_error("the texts break the catalogue's limits:" + problemsText(path, problems));
        return writeTextTable(language, src.entries, TextBody::Compressed);
    };
    return step;
}

// Adds the recipe's path to a rendering error. The WAV preview holds the samples before they are
// encoded, under the output's name with .wav added.
Pcm16 renderRecipe(const std::string& path, const std::string& previewDir, const std::string& output) {
    SoundSpec desc = loadSoundRecipe(path);
    Pcm16 pcm;
    try {
        pcm = renderSound(desc);
    } catch (const std::exception& e) {
        throw std::runtime_error(path + ": " + e.what());
    }
    preview(previewDir, output + ".wav", wavWrite(pcm));
    return pcm;
}

// The extension chooses the path: .music must loop and becomes Ogg Vorbis, any other recipe must
// be mono and becomes DSP ADPCM. The high weight puts music at the front of the build queue.
DiscStep soundStep(const std::string& root, const std::string& source) {
    DiscStep step;
    const bool music = fs::path(source).extension() == ".music";
    step.output = "wii/" + withoutExtension(source) + (music ? ".ogg" : ".dsp");
    step.inputs = {source};
    step.weight = music ? 100 : 2;
    const std::string path = joinPath(root, source), output = step.output;
    step.make = [=](const std::string& previewDir) {
        if (music) {
            // The recipe is read here for its loop alone, so one that does not loop fails before
            // the rendering; renderRecipe reads it again.
            SoundSpec desc = loadSoundRecipe(path);
            if (!desc.loop) throw std::runtime_error(path + ": music must loop");
            return oggVorbisEncode(renderRecipe(path, previewDir, output), kMusicQuality);
        }
        Pcm16 pcm = renderRecipe(path, previewDir, output);
        if (pcm.channels != 1) throw std::runtime_error(path + ": a sound effect is mono");
        return dspAdpcmEncode(pcm.samples, pcm.rate);
    };
    return step;
}

DiscStep movieStep(const std::string& root, const std::string& source) {
    DiscStep step;
    step.output = "wii/" + withoutExtension(source) + ".thp";
    step.inputs = {source};
    step.weight = 50;
    const std::string path = joinPath(root, source), output = step.output;
    // The recipe is read while listing because it names the other files the movie uses. They must
    // be among the inputs, or a change to one would leave the old movie in place.
    try {
        for (const std::string& file : loadMovieRecipe(path).files())
            step.inputs.push_back(fs::relative(file, root).generic_string());
    } catch (const std::exception& e) {
        // Reported when the step runs, with the other steps' errors.
        const std::string why = e.what();
        step.make = [why](const std::string&) -> Bytes { throw std::runtime_error(why); };
        return step;
    }
    step.make = [=](const std::string& previewDir) {
        MovieRecipe recipe = loadMovieRecipe(path);
        ThpMovie movie = renderMovie(recipe);
        if (!previewDir.empty()) {
            // Every 15th frame is enough for a preview: a movie of 40 frames gives 0, 15 and 30.
            // The name begins with a slash, so the pictures land in a folder named after the
            // output.
            for (std::size_t k = 0; k < movie.frames.size(); k += 15) {
                char name[64];
                snprintf(name, sizeof name, "/frame_%03zu.png", k);
                fs::path png = fs::path(previewDir) / (output + name);
                fs::create_directories(png.parent_path());
                savePng(movie.frames[k], png.string());
            }
            for (const Pcm16& track : movie.tracks) preview(previewDir, output + ".wav", wavWrite(track));
        }
        return writeThp(movie);
    };
    return step;
}

// These steps are listed whether or not their pictures exist, so a missing SVG shows up as an
// error of the build.
std::vector<DiscStep> saveSteps(const std::string& root) {
    std::vector<DiscStep> steps;
    DiscStep banner;
    banner.output = "save/save_banner.tpl.bin";
    banner.inputs = {"save/banner.svg"};
    banner.make = [root](const std::string& previewDir) {
        Image picture = loadPicture(joinPath(root, "save/banner.svg"), kSaveBannerWidth, kSaveBannerHeight);
        if (!previewDir.empty()) {
            fs::create_directories(fs::path(previewDir) / "save");
            savePng(picture, previewDir + "/save/save_banner.png");
        }
        return writeSaveBanner(picture);
    };
    steps.push_back(banner);
    // One step for each icon, numbered from 1, all drawn from the same SVG.
    for (unsigned n = 1; n <= kSaveIconCount; ++n) {
        DiscStep icon;
        char name[64];
        snprintf(name, sizeof name, "save/save_icon_%02u.tpl.bin", n);
        icon.output = name;
        icon.inputs = {"save/icon.svg"};
        icon.make = [root, n](const std::string& previewDir) {
            const std::string path = joinPath(root, "save/icon.svg");
            std::string svg = readTextFile(path);
            const std::string mark = "{{frame}}";
            // Each mark becomes the icon's number, so one picture can differ from frame to frame:
            // for n = 3, "{{frame}}0" turns into "30". The search starts again from the beginning
            // each time and ends because a number never contains the mark.
            for (std::size_t at; (at = svg.find(mark)) != std::string::npos;) svg.replace(at, mark.size(), std::to_string(n));
            Image picture;
            try {
                picture = renderSvgText(svg, kSaveIconSide, kSaveIconSide);
            } catch (const std::exception& e) {
                // The picture is rendered from text in memory, so the path is added to the error
                // here.
                throw std::runtime_error(path + ": " + e.what());
            }
            if (!previewDir.empty()) {
                fs::create_directories(fs::path(previewDir) / "save");
                savePng(picture, previewDir + "/save/save_icon_0" + std::to_string(n) + ".png");
            }
            return writeSaveIcon(picture);
        };
        steps.push_back(icon);
    }
    return steps;
}

// A step that only reports why the sources cannot make its file (found while listing the steps;
// reported when the step runs, with the other steps' errors).
DiscStep failingStep(const std::string& output, const std::string& why) {
    // Since make always throws, buildDisc never writes a stamp for it: the step runs and reports
    // again on each build until the sources change.
    DiscStep step;
    step.output = output;
    step.make = [why](const std::string&) -> Bytes { throw std::runtime_error(why); };
    return step;
}

// The bank's file, with its pages written as PNG for a preview.
Bytes spriteBankFile(const std::vector<SpriteSource>& sprites, const BankBuildOptions& options,
                     const std::string& previewDir, const std::string& output) {
    std::vector<Image> pages;
    // Pages are asked for only when a preview will use them; otherwise the builder gets a null
    // pointer.
    SpriteBankRecords records = buildSpriteBank(sprites, options, previewDir.empty() ? nullptr : &pages);
    if (!previewDir.empty()) {
        const fs::path dir = fs::path(previewDir) / withoutExtension(output);
        fs::create_directories(dir);
        for (std::size_t i = 0; i < pages.size(); ++i) {
            char name[32];
            snprintf(name, sizeof name, "page_%02zu.png", i);
            savePng(pages[i], (dir / name).string());
        }
    }
    return writeSpriteBankFile(records);
}

// banks/<bank>/bank.txt, the pictures beside it and the templates several banks share.
DiscStep bankStep(const std::string& root, const std::string& folder) {
    const std::string bank = fs::path(folder).filename().string();
    DiscStep step;
    step.output = "wii/" + bank + ".LSB";
    step.weight = 20;
    // Every file in the bank's folder and in the templates folder counts as an input, whatever its
    // extension, without looking at which ones bank.txt uses. A change to one template therefore
    // remakes all the banks.
    for (const char* dir : {folder.c_str(), kTemplates})
        for (const std::string& file : filesUnder(root, dir, "")) step.inputs.push_back(file);
    const std::string description = joinPath(root, folder + "/bank.txt"), output = step.output;
    step.make = [description, output](const std::string& previewDir) {
        BankDescription d = loadBankDescription(description);
        return spriteBankFile(d.sprites, d.options, previewDir, output);
    };
    return step;
}

std::vector<DiscStep> fontSteps(const std::string& root) {
    const std::string list = "fonts/fonts.txt", path = joinPath(root, list);
    std::vector<DiscStep> steps;
    // The list is optional: without it there are no font banks and no error.
    if (!fs::exists(path)) return steps;
    std::vector<FontBankSource> fonts;
    try {
        fonts = parseFontList(readTextFile(path), folderOf(path), path);
    } catch (const std::exception& e) {
        // A list that cannot be parsed names no banks, so one step stands for them all. Font banks
        // built earlier are then in no step, and removeStrays deletes them until the list can be
        // read again.
        steps.push_back(failingStep("wii/fonts.LSB", e.what()));
        return steps;
    }
    for (const FontBankSource& font : fonts) {
        DiscStep step;
        step.output = "wii/" + font.bank + ".LSB";
        // All fonts share the list, so editing one line of it remakes each font's bank.
        step.inputs = {list};
        // A face kept beside the list is one of its sources too.
        const std::string local = folderOf(path) + "/";
        // rfind with position 0 tests for a prefix. A face at <sources>/fonts/a.ttf becomes the
        // input "fonts/a.ttf"; one from elsewhere is not listed, and a change to it goes unnoticed
        // by the hash.
        if (font.font.face.rfind(local, 0) == 0) step.inputs.push_back("fonts/" + font.font.face.substr(local.size()));
        step.weight = 5;
        const std::string output = step.output, where = font.where;
        const FontSpec desc = font.font;
        step.make = [desc, output, where](const std::string& previewDir) {
            std::vector<SpriteSource> sprites;
            try {
                sprites.push_back(buildFontSprite(desc));
            } catch (const std::exception& e) {
                throw std::runtime_error(where + ": " + e.what());
            }
            return spriteBankFile(sprites, {}, previewDir, output);
        };
        steps.push_back(std::move(step));
    }
    return steps;
}

// The eight banks share their Sudoku puzzles: whichever step comes first makes them, once.
struct SharedSudoku {
    // call_once lets one step fill puzzles while the others wait; afterwards they are only read,
    // so no lock is needed. Should the generator throw, that step fails and the next one to arrive
    // tries again.
    std::once_flag once;
    std::vector<BankPuzzle> puzzles;
};

std::vector<DiscStep> puzzleSteps(const std::string& root) {
    std::vector<DiscStep> steps;
    if (!fs::is_directory(fs::path(root) / "words")) return steps;
    // Every language's step holds a share of this, so it lives as long as the last of them.
    auto sudoku = std::make_shared<SharedSudoku>();
    for (int language = 0; language < 8; ++language) {
        const std::string code = kGameLanguages[language].code;
        DiscStep step;
        step.output = "wii/puz_" + code + ".lql";
        step.inputs = filesUnder(root, "words/" + code, ".txt");
        // The blocklist is shared, so a change to it remakes the banks of all eight languages.
        step.inputs.push_back(std::string("words/") + kBlocklistFile);
        step.weight = 30;
        const std::string words = joinPath(root, "words");
        step.make = [sudoku, words, language](const std::string&) {
            const PuzzleGenOptions options;  // the disc's fixed seed and counts
            WordLists lists = readWordLists(words, language);
            // All the problems are gathered into one error, so the word lists can be put right in
            // a single pass.
            if (!lists.problems.empty()) {
                std::string why = "the word sources have problems:";
                for (const WordListProblem& p : lists.problems) why += "\n  " + describeProblem(p);
                throw std::runtime_error(why);
            }
            std::call_once(sudoku->once, [&] { sudoku->puzzles = generateSudokuPuzzles(options); });
            return generatePuzzleBank(lists, sudoku->puzzles, options).bytes;
        };
        steps.push_back(std::move(step));
    }
    return steps;
}

// The home-button menu's data (their formats are the menu's own, sdk/include/sdk/hbm.h): the
// message table and the configuration as written, and the two sound archives from the recipes
// of its four events, the remote speaker's at the speaker's lower rate.
const char* const kHomeSoundEvents[] = {"open", "close", "hover", "select"};
constexpr unsigned kSpeakerRate = 8000;

// Every file is optional to the menu: a step is made only when its sources are there.
std::vector<DiscStep> homeButtonSteps(const std::string& root) {
    std::vector<DiscStep> steps;
    for (const char* name : {"home.csv", "config.txt"}) {
        if (!fs::exists(fs::path(root) / "HomeButton" / name)) continue;
        DiscStep step;
        step.output = std::string("HomeButton/") + name;
        step.inputs = {std::string("HomeButton/") + name};
        const std::string path = joinPath(root, step.inputs[0]);
        step.make = [path](const std::string&) {
            Bytes bytes;
            if (!readFileBytes(path, bytes)) throw std::runtime_error(path + ": cannot be read");
            return bytes;
        };
        steps.push_back(std::move(step));
    }
    // An archive holds all four events, so if one recipe is missing neither archive is made.
    bool sounds = true;
    for (const char* event : kHomeSoundEvents)
        sounds = sounds && fs::exists(fs::path(root) / "HomeButton" / (std::string(event) + ".sound"));
    for (const char* archive : {"HomeButtonSe.arc", "SpeakerSe.arc"}) {
        if (!sounds) break;
        DiscStep step;
        step.output = std::string("HomeButton/") + archive;
        for (const char* event : kHomeSoundEvents) step.inputs.push_back(std::string("HomeButton/") + event + ".sound");
        step.weight = 4;
        const bool speaker = std::strcmp(archive, "SpeakerSe.arc") == 0;
        std::vector<std::string> paths;
        for (const std::string& input : step.inputs) paths.push_back(joinPath(root, input));
        step.make = [paths, speaker](const std::string&) {
            std::vector<HomeSound> sounds;
            for (std::size_t i = 0; i < paths.size(); ++i) {
                SoundSpec desc = loadSoundRecipe(paths[i]);
                // Set before rendering, so the sound is synthesised at the speaker's rate and
                // needs no resampling afterwards.
                if (speaker) desc.rate = kSpeakerRate;
                Pcm16 pcm;
                try {
                    pcm = renderSound(desc);
                } catch (const std::exception& e) {
                    throw std::runtime_error(paths[i] + ": " + e.what());
                }
                if (pcm.channels != 1) throw std::runtime_error(paths[i] + ": a home-button sound is mono");
                HomeSound sound;
                sound.event = (std::uint16_t)i;
                sound.rate = (std::uint16_t)pcm.rate;
                sound.samples = pcm.samples;
                sounds.push_back(std::move(sound));
            }
            return writeHomeSounds(sounds);
        };
        steps.push_back(std::move(step));
    }
    return steps;
}

// The drive probe reads the first 128 bytes of this file and looks at none of them.
DiscStep probeStep() {
    DiscStep step;
    step.output = "wii/title.lsb";
    step.make = [](const std::string&) {
        std::string text =
            "Quorlin Collection sample disc.\n"
            "The game reads the start of this file now and then to learn whether the disc is still\n"
            "in the drive.\n";
        // Padded with spaces to 256 bytes, twice what the probe reads, with a line end as the last
        // byte.
        text.resize(256, ' ');
        text.back() = '\n';
        return Bytes(text.begin(), text.end());
    };
    return step;
}

// ---- Stamps ---------------------------------------------------------------------------------

struct Stamp {
    // The hash of what a step was made from, and the hash of the bytes it wrote. Both must still
    // hold for buildDisc to keep the file.
    std::uint64_t inputs = 0, output = 0;
};

// A missing stamp and one without both numbers give false alike, and the step is then made again.
bool readStamp(const std::string& path, Stamp& stamp) {
    FILE* f = fopen(path.c_str(), "r");
    if (!f) return false;
    unsigned long long a = 0, b = 0;
    bool ok = fscanf(f, "inputs %llx output %llx", &a, &b) == 2;
    fclose(f);
    stamp = {a, b};
    return ok;
}

void writeStamp(const std::string& path, const Stamp& stamp) {
    fs::create_directories(fs::path(path).parent_path());
    char text[64];
    snprintf(text, sizeof text, "inputs %016llx output %016llx\n", (unsigned long long)stamp.inputs,
             (unsigned long long)stamp.output);
    if (!writeFileBytes(path, Bytes(text, text + strlen(text)))) throw std::runtime_error(path + ": cannot be written");
}

// The length includes the closing zero byte, which keeps neighbouring strings apart: "ab" then "c"
// hashes differently from "a" then "bc".
std::uint64_t hashString(const std::string& s, std::uint64_t h) { return contentHash(s.data(), s.size() + 1, h); }

// Covers the generator string, the output's name, and each input's name and bytes. What a make
// function itself does is not covered: after a change to its code, old files are kept unless
// options.generator differs or force is set.
std::uint64_t inputsHash(const DiscBuildOptions& options, const DiscStep& step) {
    std::uint64_t h = hashString(options.generator, contentHash(nullptr, 0));
    h = hashString(step.output, h);
    for (const std::string& input : step.inputs) {
        h = hashString(input, h);
        Bytes bytes;
        if (readFileBytes(joinPath(options.sources, input), bytes)) h = contentHash(bytes.data(), bytes.size(), h);
        else h = hashString("(missing)", h);
    }
    return h;
}

// Writes the file whole: a reader sees the old bytes or the new, never part.
void writeWhole(const fs::path& path, const Bytes& bytes) {
    fs::create_directories(path.parent_path());
    if (!replaceFileBytes(path.string(), bytes)) throw std::runtime_error(path.string() + ": cannot be written");
}

// Deletes every file in the output folder that no step makes, apart from the contents file. The
// stamps and the previews must therefore lie outside that folder, and nothing else should be kept
// there.
void removeStrays(const DiscBuildOptions& options, const std::vector<DiscStep>& steps, DiscBuildResult& result) {
    std::set<fs::path> wanted = {fs::path(options.output) / sdkhost::kDiscContentsFile};
    for (const DiscStep& s : steps) wanted.insert(fs::path(options.output) / s.output);
    // Paths are collected first and removed afterwards, because the walk must not have its folders
    // changed under it.
    std::vector<fs::path> strays, folders;
    std::error_code ec;
    for (fs::recursive_directory_iterator it(options.output, ec), end; it != end; it.increment(ec)) {
        if (ec) break;
        if (it->is_directory(ec)) folders.push_back(it->path());
        else if (!wanted.count(it->path())) strays.push_back(it->path());
    }
    for (const fs::path& p : strays) {
        fs::remove(p, ec);
        fs::remove(fs::path(options.stamps) / (fs::relative(p, options.output).string() + ".stamp"), ec);
        ++result.removed;
        if (options.log) options.log("removed " + fs::relative(p, options.output).generic_string());
    }
    // Deepest first, so a folder emptied of folders goes too.
    std::sort(folders.rbegin(), folders.rend());
    // HomeButton stays even when empty, as buildDisc creates it on purpose for a disc without that
    // menu's data.
    for (const fs::path& f : folders)
        if (fs::is_empty(f, ec) && f.filename() != "HomeButton") fs::remove(f, ec);
}

} // namespace

// Ordered by sdkhost::discContentsBefore, the order shared with the SDK side. Each file is a line
// of size and path, and the last line gives the count: a disc of the probe file alone has "256
// wii/title.lsb" and "end 1".
std::string discContentsText(std::vector<DiscFile> files) {
    std::sort(files.begin(), files.end(), [](const DiscFile& a, const DiscFile& b) {
        return sdkhost::discContentsBefore(a.path.data(), a.path.size(), b.path.data(), b.path.size());
    });
    std::string text = "# The files of this disc and their sizes in bytes: the game refuses a disc folder that lacks any\n"
                       "# of them or holds one at another size.\n";
    for (const DiscFile& file : files) text += std::to_string(file.size) + " " + file.path + "\n";
    return text + "end " + std::to_string(files.size()) + "\n";
}

// Leaves out the contents file, which cannot list its own size. Without an error code passed in, a
// folder that cannot be read throws.
std::vector<DiscFile> discFilesIn(const std::string& disc) {
    std::vector<DiscFile> files;
    const fs::path root(disc);
    for (fs::recursive_directory_iterator it(root), end; it != end; ++it) {
        // Lexically: a file that is a link is listed where it lies, not where it leads.
        const std::string path = it->path().lexically_relative(root).generic_string();
        if (it->is_regular_file() && path != sdkhost::kDiscContentsFile) files.push_back({path, it->file_size()});
    }
    return files;
}

// Lists what the folder really holds, whereas buildDisc lists what its steps should have made.
void writeDiscContents(const std::string& disc) {
    const std::string text = discContentsText(discFilesIn(disc));
    writeWhole(fs::path(disc) / sdkhost::kDiscContentsFile, Bytes(text.begin(), text.end()));
}

// The 64-bit FNV-1a hash: exclusive-or with the byte, then multiply by the prime. Passing an
// earlier result as hash continues it, so hashing two pieces in turn equals hashing them joined.
// With size 0 the data is not touched and may be null.
std::uint64_t contentHash(const void* data, std::size_t size, std::uint64_t hash) {
    const unsigned char* p = (const unsigned char*)data;
    for (std::size_t i = 0; i < size; ++i) {
        hash ^= p[i];
        hash *= 0x100000001b3ull;
    }
    return hash;
}

// Lists the steps without making anything. Faults in one source mostly become failing steps; a
// missing source folder or two steps with one output throw and stop the whole build.
std::vector<DiscStep> discSteps(const std::string& sources) {
    const fs::path root(sources);
    if (!fs::is_directory(root)) throw std::runtime_error(sources + ": not a folder of disc sources");
    std::vector<DiscStep> steps;
    for (const std::string& source : filesUnder(root, "text", ".txt"))
        if (source != kCatalogue) steps.push_back(textStep(sources, source));
    for (const char* extension : {".sound", ".music"})
        for (const std::string& source : filesUnder(root, "audio", extension)) steps.push_back(soundStep(sources, source));
    for (const std::string& source : filesUnder(root, "movies", ".movie")) steps.push_back(movieStep(sources, source));
    for (DiscStep& s : saveSteps(sources)) steps.push_back(std::move(s));
    steps.push_back(probeStep());
    for (DiscStep& s : homeButtonSteps(sources)) steps.push_back(std::move(s));
    std::error_code ec;
    for (fs::directory_iterator it(root / "banks", ec), end; !ec && it != end; it.increment(ec)) {
        const std::string folder = fs::relative(it->path(), root).generic_string();
        const std::string bank = it->path().filename().string();
        // Loose files beside the bank folders are passed over.
        if (!it->is_directory(ec)) continue;
        if (!fs::exists(it->path() / "bank.txt")) steps.push_back(failingStep("wii/" + bank + ".LSB", folder + ": no bank.txt"));
        else if (bank.find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789_") != std::string::npos)
            steps.push_back(failingStep("wii/" + bank + ".LSB", folder + ": a bank's name is lower-case letters, digits and _"));
        else steps.push_back(bankStep(sources, folder));
    }
    for (DiscStep& s : fontSteps(sources)) steps.push_back(std::move(s));
    for (DiscStep& s : puzzleSteps(sources)) steps.push_back(std::move(s));
    // Sorting puts equal outputs next to each other for the test below, and makes the list
    // independent of the order folders are read in.
    std::sort(steps.begin(), steps.end(), [](const DiscStep& a, const DiscStep& b) { return a.output < b.output; });
    // Two steps with one output would overwrite each other from different threads. A bank folder
    // "menu" and a font bank "menu" both make wii/menu.LSB and are caught here.
    for (std::size_t i = 1; i < steps.size(); ++i)
        if (steps[i].output == steps[i - 1].output)
            throw std::runtime_error(steps[i].output + ": made by two sources (a bank folder and the font list?)");
    return steps;
}

// Compares each step with its stamp, runs the changed ones on several threads, then removes strays
// and writes the contents file. A step's failure goes into result.errors and does not stop the
// others.
DiscBuildResult buildDisc(const DiscBuildOptions& given) {
    DiscBuildOptions options = given;
    if (options.stamps.empty()) options.stamps = options.output + ".stamps";
    DiscBuildResult result;
    std::vector<DiscStep> steps = discSteps(options.sources);
    fs::create_directories(options.output);
    fs::create_directories(fs::path(options.output) / "HomeButton");

    struct Job {
        // Points into steps, which must not change until the workers are done.
        const DiscStep* step;
        std::uint64_t inputs;
    };
    std::vector<Job> jobs;
    for (const DiscStep& step : steps) {
        // Taken before the step runs and stored in its stamp afterwards. If a source is edited in
        // the meantime, the next build sees another hash and makes the file again.
        const std::uint64_t inputs = inputsHash(options, step);
        const fs::path out = fs::path(options.output) / step.output;
        Stamp stamp;
        Bytes current;
        // The file on disc is hashed too, so one that was damaged, edited or deleted is made again
        // even though its sources are the same.
        if (!options.force && readStamp(options.stamps + "/" + step.output + ".stamp", stamp) && stamp.inputs == inputs &&
            readFileBytes(out.string(), current) && contentHash(current.data(), current.size()) == stamp.output) {
            ++result.kept;
            continue;
        }
        jobs.push_back({&step, inputs});
    }
    // Heaviest first, so a long job does not start last and run on alone while the other threads
    // stand idle. Equal weights keep the order of their names.
    std::stable_sort(jobs.begin(), jobs.end(), [](const Job& a, const Job& b) { return a.step->weight > b.step->weight; });

    std::mutex lock;
    std::atomic<std::size_t> next{0};
    auto work = [&]() {
        // The atomic increment hands each worker a different index, and a worker stops when its
        // index is past the end.
        for (std::size_t i; (i = next++) < jobs.size();) {
            const DiscStep& step = *jobs[i].step;
            const fs::path out = fs::path(options.output) / step.output;
            const std::string stampPath = options.stamps + "/" + step.output + ".stamp";
            try {
                Bytes bytes = step.make(options.previewDir);
                // The file goes before its stamp. If the build stops between the two, the old
                // stamp does not match and the step runs again.
                writeWhole(out, bytes);
                writeStamp(stampPath, {jobs[i].inputs, contentHash(bytes.data(), bytes.size())});
                // Taken only after the slow work. It guards result, and it also keeps calls to
                // options.log from overlapping.
                std::lock_guard<std::mutex> hold(lock);
                ++result.made;
                if (options.log) options.log("made " + step.output);
            } catch (const std::exception& e) {
                std::error_code ec;
                // The old output goes along with its stamp, so a failed step leaves no outdated
                // file on the disc and is tried again next time.
                fs::remove(out, ec);
                fs::remove(stampPath, ec);
                std::lock_guard<std::mutex> hold(lock);
                result.errors.push_back(step.output + ": " + e.what());
                if (options.log) options.log("error: " + result.errors.back());
            }
        }
    };
    // hardware_concurrency may return 0 when it cannot tell, hence at least 1.
    unsigned threads = options.jobs ? options.jobs : std::max(1u, std::thread::hardware_concurrency());
    threads = (unsigned)std::min<std::size_t>(threads, std::max<std::size_t>(jobs.size(), 1));
    std::vector<std::thread> pool;
    // Counts from 1 because the calling thread works too: 8 threads wanted for 3 jobs become 3,
    // two in the pool and this one.
    for (unsigned t = 1; t < threads; ++t) pool.emplace_back(work);
    work();
    for (std::thread& t : pool) t.join();
    // Threads finish in a varying order; sorting gives the same report each time.
    std::sort(result.errors.begin(), result.errors.end());

    // Runs after the join, so no worker is writing to the folder while it is walked.
    removeStrays(options, steps, result);
    // Every file the steps make, those that failed included: a disc without them is not whole.
    // One that failed is listed at size 0, which is not what the disc holds (it holds none).
    // Written only when it changes, as the files are.
    std::vector<DiscFile> files;
    for (const DiscStep& step : steps) {
        std::error_code ec;
        const std::uintmax_t size = fs::file_size(fs::path(options.output) / step.output, ec);
        files.push_back({step.output, ec ? 0 : (std::uint64_t)size});
    }
    const std::string contents = discContentsText(files);
    const fs::path listPath = fs::path(options.output) / sdkhost::kDiscContentsFile;
    Bytes current;
    if (!readFileBytes(listPath.string(), current) || std::string(current.begin(), current.end()) != contents) {
        try {
            writeWhole(listPath, Bytes(contents.begin(), contents.end()));
        } catch (const std::exception& e) {
            // Reported like a step's error, so the caller still gets the result of the rest of the
            // build.
            result.errors.push_back(std::string(sdkhost::kDiscContentsFile) + ": " + e.what());
            if (options.log) options.log("error: " + result.errors.back());
        }
    }
    return result;
}

} // namespace qtools
