// blockforms: every form of the blocklists' entries, from the spell-checking dictionaries (see
// qtools/word_forms.h), written into the blocklists' generated parts or checked against them.
#include <stdlib.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "qtools/file_bytes.h"
#include "qtools/puzzle_bank.h"
#include "qtools/run_program.h"
#include "qtools/text_table.h"
#include "qtools/word_forms.h"
#include "qtools/word_lists.h"

namespace fs = std::filesystem;

namespace {

const char kUsage[] =
    "usage: blockforms [options] WORDS_DIR\n"
    "\n"
    "Expands the entries of the blocklists of WORDS_DIR (blocklist.txt and <code>/blocklist.txt)\n"
    "into every form the hunspell dictionaries give of them, and writes the forms below each\n"
    "list's hand-written part, after its line \"#@generated\". An entry is expanded with the\n"
    "dictionary its section names (a line \"#@forms CODE\": en, fr, it, de, es, nl; none for\n"
    "words whose forms are typed beside them, fixed for words of no other form, either followed\n"
    "by their readers' language): every stem of that dictionary whose word is the entry, with\n"
    "its affix rules, as unmunch gives them (en: the American, British and Canadian\n"
    "dictionaries together). A form is written as the blocklists write words (capitals, accents\n"
    "dropped but for the umlauts, ß and Ñ) and left out when it is an entry already, or listed in\n"
    "WORDS_DIR/ordinary.txt (FORM | why). A form of the shared list that a bank reads as an\n"
    "ordinary word (one of its answers, or a word of its language's dictionary, the entry's own\n"
    "language aside) goes into the lists of the other banks instead. A section whose line ends\n"
    "in \"slurs\" holds the gravest slurs: every spelling one letter away from them, their typed\n"
    "forms and inflections (a letter dropped or doubled, a vowel changed for another; 4 letters\n"
    "or more) is blocked where they are, but one a dictionary of any bank knows, an answer of any\n"
    "bank or an ordinary form. The public lists of rude words (WORDS_DIR/public/*.txt) are read\n"
    "beside the hand-written lists: each word of one word of 3 letters or more (of 3 only when\n"
    "decided) is blocked in every bank unless public/decisions.txt (ENTRY | BANKS | why) names\n"
    "its banks, with its dictionary's forms or those typed in public/forms.txt. Every entry has\n"
    "its forms: a stem, typed forms, or a fixed section. A language's list ends in its foreign\n"
    "readings (#@foreign): the words it blocks that its theme words show read backwards and that\n"
    "its readers do not read. The same lists and dictionaries give the same bytes.\n"
    "WORDS_DIR/dictionaries.txt records the dictionaries the forms were made from (each one's\n"
    "package and the SHA-256 of its files), written with them.\n"
    "A form the lists hold leaves them only with --drop: a run that would drop one (the\n"
    "dictionaries differ, an entry or an answer changed) lists them and writes nothing.\n"
    "\n"
    "options:\n"
    "  --check               write nothing: tell every list whose generated part differs,\n"
    "                        every ordinary form that no entry has, and every entry without\n"
    "                        forms or public word left undecided; exit status 1 if any. When\n"
    "                        the installed dictionaries are not those recorded, tell which and\n"
    "                        compare nothing: exit status 3\n"
    "  --drop                let the forms the dictionaries no longer give leave the lists\n"
    "  --dictionaries DIR    the dictionaries' folder (default /usr/share/hunspell)\n"
    "  --unmunch PROGRAM     hunspell's unmunch (default: unmunch, found on the PATH)\n"
    "  --help                this text\n";

std::string readText(const fs::path& path) {
    qtools::Bytes bytes;
    if (!qtools::readFileBytes(path.string(), bytes)) throw std::runtime_error(path.string() + ": cannot be read");
    return std::string(bytes.begin(), bytes.end());
}

void writeText(const fs::path& path, const std::string& text) {
    if (!qtools::replaceFileBytes(path.string(), qtools::Bytes(text.begin(), text.end())))
        throw std::runtime_error(path.string() + ": cannot be written");
}

// What a program said of its failure: the lines of its standard error that tell of an error
// (unmunch prints every line of the affix file it parses there too), or else its last line.
std::string errorsIn(const fs::path& errors) {
    std::string said, last;
    qtools::Bytes bytes;
    qtools::readFileBytes(errors.string(), bytes);
    const std::string text(bytes.begin(), bytes.end());
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t lf = std::min(text.find('\n', at), text.size());
        const std::string line = text.substr(at, lf - at);
        at = lf + 1;
        if (line.empty()) continue;
        last = line;
        if (line.find("rror") != std::string::npos) said += (said.empty() ? "" : "; ") + line;
    }
    return said.empty() ? last : said;
}

// The lines a program prints, whether it succeeds or not (none when it cannot be run).
std::vector<std::string> linesOf(const std::vector<std::string>& args) {
    std::vector<std::string> lines;
    try {
        qtools::runProgram(args, {}, [&](const std::string& line) { lines.push_back(line); });
    } catch (const std::runtime_error&) {
    }
    return lines;
}

// The installed dictionaries as the record writes them, each file's SHA-256 (their packages
// not yet known, "-").
std::vector<qtools::DictionaryRecord> installedDictionaries(const fs::path& dir) {
    std::vector<qtools::DictionaryRecord> out;
    std::vector<std::string> sums = {"sha256sum", "--"};
    for (const qtools::BankDictionary& d : qtools::kBankDictionaries) {
        if (std::any_of(out.begin(), out.end(), [&](const qtools::DictionaryRecord& r) { return r.name == d.name; })) continue;
        out.push_back({d.name, "-", "", ""});
        for (const char* ext : {".dic", ".aff"}) sums.push_back((dir / (std::string(d.name) + ext)).string());
    }
    // "<64 hex digits>  <file>", a line a file in their order
    const std::vector<std::string> digests = linesOf(sums);
    if (digests.size() != 2 * out.size() || std::any_of(digests.begin(), digests.end(), [](const std::string& d) { return d.find(' ') != 64; }))
        throw std::runtime_error("cannot take the SHA-256 of the dictionaries (sha256sum)");
    for (std::size_t i = 0; i < out.size(); ++i) {
        out[i].dicSha256 = digests[2 * i].substr(0, 64);
        out[i].affSha256 = digests[2 * i + 1].substr(0, 64);
    }
    return out;
}

// Names the Debian package that holds each dictionary's .dic, with its version ("-" for a file
// no package holds). dpkg-query reads its whole database at each call, so it is asked once for
// all of them, and only when a record is written or a difference told.
void addPackages(std::vector<qtools::DictionaryRecord>& records, const fs::path& dir) {
    std::vector<std::string> owners = {"dpkg-query", "-S"};
    for (const qtools::DictionaryRecord& r : records) {
        std::error_code ec;
        owners.push_back(fs::weakly_canonical(dir / (r.name + ".dic"), ec).string());
    }
    // "hunspell-en-us: /usr/share/hunspell/en_US.dic", a line a file some package holds (the
    // others' lines come all the same, though dpkg-query then fails).
    std::map<std::string, std::string> ownerOf;  // file, package
    std::vector<std::string> packages = {"dpkg-query", "-W", "-f=${Package} ${Version}\n"};
    for (const std::string& line : linesOf(owners)) {
        const std::size_t colon = line.find(": ");
        if (colon == std::string::npos) continue;
        const std::string package = line.substr(0, std::min(colon, line.find(',')));
        ownerOf[line.substr(colon + 2)] = package;
        packages.push_back(package);
    }
    std::map<std::string, std::string> versionOf;
    if (packages.size() > 3)
        for (const std::string& line : linesOf(packages))
            if (const std::size_t space = line.find(' '); space != std::string::npos) versionOf[line.substr(0, space)] = line.substr(space + 1);
    for (std::size_t i = 0; i < records.size(); ++i)
        if (auto owner = ownerOf.find(owners[i + 2]); owner != ownerOf.end() && versionOf.count(owner->second))
            records[i].package = owner->second + " " + versionOf[owner->second];
}

class Dictionaries {
public:
    Dictionaries(fs::path dir, std::string unmunch) : m_dir(std::move(dir)), m_unmunch(std::move(unmunch)) {
        // A folder of its own, made fresh: nothing another run (or anyone else) left there is
        // ever read as a dictionary's.
        std::string pattern = (fs::temp_directory_path() / "blockforms-XXXXXX").string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a scratch folder in " + fs::temp_directory_path().string());
        m_temp = pattern;
    }
    ~Dictionaries() {
        std::error_code ec;
        fs::remove_all(m_temp, ec);
    }
    Dictionaries(const Dictionaries&) = delete;
    Dictionaries& operator=(const Dictionaries&) = delete;

    // Every form of the stems of `name` whose word is one of the entries (folded), and the
    // entries it has a stem of.
    std::vector<std::string> formsOf(const std::string& name, const std::set<std::string>& entries, std::set<std::string>& found) {
        const Stems& all = stemsOf(name);
        std::vector<std::size_t> picked;
        for (const std::string& entry : entries)
            if (auto it = all.byWord.find(entry); it != all.byWord.end()) {
                found.insert(entry);
                picked.insert(picked.end(), it->second.begin(), it->second.end());
            }
        std::vector<std::string> forms;
        if (picked.empty()) return forms;
        // In the dictionary's own order, as unmunch would meet them there.
        std::sort(picked.begin(), picked.end());
        std::string stems = std::to_string(picked.size()) + "\n";
        for (std::size_t i : picked) stems += all.lines[i] + "\n";
        const fs::path part = m_temp / (name + ".dic");
        writeText(part, stems);
        unmunch(part, name, [&](const std::string& spelling) { forms.push_back(spelling); });
        return forms;
    }

    // The words of `name`, every form unmunch gives of all its stems, that are among `folded`.
    std::set<std::string> knownOf(const std::string& name, const std::set<std::string>& folded) {
        std::set<std::string> out;
        unmunch(m_dir / (name + ".dic"), name, [&](const std::string& spelling) {
            const std::string f = qtools::foldLetters(spelling);
            if (folded.count(f)) out.insert(f);
        });
        return out;
    }

private:
    // A dictionary's stems that a blocklist can spell, by their word (folded): each line as
    // unmunch reads it (its fields one space apart), in the file's order. A section language is
    // expanded once for each set of banks its entries go to, so the file is read once a run.
    struct Stems {
        std::vector<std::string> lines;
        std::map<std::string, std::vector<std::size_t>> byWord;
    };
    const Stems& stemsOf(const std::string& name) {
        auto [it, fresh] = m_stems.try_emplace(name);
        if (!fresh) return it->second;
        Stems& stems = it->second;
        const std::string dic = readText(m_dir / (name + ".dic"));
        for (std::size_t at = dic.find('\n'); at != std::string::npos && at + 1 < dic.size();) {
            const std::size_t lf = dic.find('\n', at + 1);
            std::string line = dic.substr(at + 1, lf == std::string::npos ? std::string::npos : lf - at - 1);
            at = lf;
            const std::string spelling = qtools::blocklistSpelling(qtools::dictionaryWord(line));
            if (spelling.empty()) continue;
            for (char& c : line)
                if (c == '\t' || c == '\r') c = ' ';
            stems.byWord[qtools::foldLetters(spelling)].push_back(stems.lines.size());
            stems.lines.push_back(std::move(line));
        }
        return stems;
    }

    // unmunch splits an affix rule's fields at each single space: the rules of a file that
    // separates them with tabs or runs of spaces (the Dutch one) are read from a copy with one
    // space between fields, made once a run. A file without a rule would give no form but the
    // stems themselves, so it is refused.
    fs::path affixFile(const std::string& name) {
        const fs::path copy = m_temp / (name + ".aff");
        if (m_affixCopies.insert(name).second) {
            std::string aff;
            for (char c : readText(m_dir / (name + ".aff"))) {
                if (c == '\t') c = ' ';
                if (c != ' ' || aff.empty() || aff.back() != ' ') aff += c;
            }
            if (aff.find("\nPFX ") == std::string::npos && aff.find("\nSFX ") == std::string::npos && aff.compare(0, 4, "PFX ") != 0 &&
                aff.compare(0, 4, "SFX ") != 0)
                throw std::runtime_error((m_dir / (name + ".aff")).string() + " has no affix rule (PFX or SFX): it gives no forms");
            writeText(copy, aff);
        }
        return copy;
    }

    // Runs unmunch and hands on the blocklist spelling of every word it prints. It prints words
    // with the flags of the rules it did not apply ("chie/j'n'q'|"), rests of the Dutch
    // compounding rules ("-/CbCcCp|geil") and, with flags of several bytes, words no rule makes:
    // a word is what comes before its flags, and one with anything but letters is dropped. A run
    // that fails, or gives no word at all of a dictionary with stems, is an error, with what
    // unmunch said of it.
    template <class Fn>
    void unmunch(const fs::path& dic, const std::string& name, Fn&& each) {
        const fs::path errors = m_temp / "unmunch.err";
        std::size_t words = 0;
        const qtools::StandardError toErrors = qtools::StandardError::into(errors.string());
        const int status = qtools::runProgram({m_unmunch, dic.string(), affixFile(name).string()}, toErrors, [&](const std::string& line) {
            const std::string spelling = qtools::blocklistSpelling(qtools::dictionaryWord(line));
            if (spelling.empty()) return;
            ++words;
            each(spelling);
        });
        if (status != 0)
            throw std::runtime_error(m_unmunch + " failed on " + dic.string() + " (is hunspell-tools installed?): " + errorsIn(errors));
        if (!words) throw std::runtime_error(m_unmunch + " gave no word of " + dic.string() + ": " + errorsIn(errors));
    }

    fs::path m_dir, m_temp;
    std::string m_unmunch;
    std::set<std::string> m_affixCopies;
    std::map<std::string, Stems> m_stems;  // by dictionary name
};

} // namespace

int main(int argc, char** argv) {
    bool check = false, drop = false;
    std::string words, dictionaries = "/usr/share/hunspell", unmunchProgram = "unmunch";
    for (int i = 1; i < argc; ++i) {
        const char* a = argv[i];
        if (!std::strcmp(a, "--help")) {
            std::fputs(kUsage, stdout);
            return 0;
        } else if (!std::strcmp(a, "--check")) {
            check = true;
        } else if (!std::strcmp(a, "--drop")) {
            drop = true;
        } else if (!std::strcmp(a, "--dictionaries") && i + 1 < argc) {
            dictionaries = argv[++i];
        } else if (!std::strcmp(a, "--unmunch") && i + 1 < argc) {
            unmunchProgram = argv[++i];
        } else if (a[0] == '-' && a[1]) {
            std::fprintf(stderr, "blockforms: unknown option %s\n%s", a, kUsage);
            return 2;
        } else if (words.empty()) {
            words = a;
        } else {
            std::fprintf(stderr, "blockforms: one word folder, please\n%s", kUsage);
            return 2;
        }
    }
    if (words.empty()) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    try {
        for (const qtools::BankDictionary& d : qtools::kBankDictionaries)
            for (const char* ext : {".dic", ".aff"})
                if (const fs::path file = fs::path(dictionaries) / (std::string(d.name) + ext); !fs::exists(file))
                    throw std::runtime_error(file.string() + " is missing (scripts/setup installs the hunspell dictionaries)");

        std::vector<qtools::WordListProblem> problems;
        qtools::FormSources sources;
        // The lists as they are, kept to tell which a run changes.
        std::vector<fs::path> files = {fs::path(words) / qtools::kBlocklistFile};
        std::vector<std::string> texts = {readText(files[0])};
        sources.shared = qtools::readBlocklistSource(texts[0], files[0].string(), problems);
        for (int b = 0; b < 8; ++b) {
            files.push_back(fs::path(words) / qtools::kGameLanguages[b].code / qtools::kBlocklistFile);
            texts.push_back(readText(files.back()));
            sources.own[b] = qtools::readBlocklistSource(texts.back(), files.back().string(), problems);
            qtools::WordLists lists = qtools::readWordLists(words, b);
            for (const qtools::WordTheme& t : lists.themes) sources.answers[b].insert(sources.answers[b].end(), t.words.begin(), t.words.end());
            for (const qtools::ClueEntry& c : lists.clues) sources.answers[b].push_back(c.answer);
            sources.answers[b].insert(sources.answers[b].end(), lists.spellouts.begin(), lists.spellouts.end());
            for (const qtools::WordTheme& t : lists.themes) sources.themeWords[b].insert(sources.themeWords[b].end(), t.words.begin(), t.words.end());
        }
        const fs::path ordinaryFile = fs::path(words) / qtools::kOrdinaryFile;
        sources.ordinary = qtools::readOrdinaryForms(readText(ordinaryFile), ordinaryFile.string(), problems);
        // The public lists, in the order of their names, with their decisions and typed forms.
        const fs::path publicDir = fs::path(words) / qtools::kPublicFolder;
        sources.decisionsFile = (publicDir / qtools::kDecisionsFile).string();
        sources.publicFormsFile = (publicDir / qtools::kPublicFormsFile).string();
        if (fs::is_directory(publicDir)) {
            std::vector<fs::path> lists;
            for (const fs::directory_entry& e : fs::directory_iterator(publicDir)) {
                const std::string name = e.path().filename().string();
                if (e.is_regular_file() && e.path().extension() == ".txt" && name != qtools::kDecisionsFile && name != qtools::kPublicFormsFile)
                    lists.push_back(e.path());
            }
            std::sort(lists.begin(), lists.end());
            for (const fs::path& list : lists)
                sources.publicLists.push_back(qtools::readPublicList(readText(list), list.stem().string(), list.string(), problems));
            if (fs::exists(sources.decisionsFile))
                sources.decisions = qtools::readPublicDecisions(readText(sources.decisionsFile), sources.decisionsFile, problems);
            if (fs::exists(sources.publicFormsFile)) {
                sources.publicForms = qtools::readBlocklistSource(readText(sources.publicFormsFile), sources.publicFormsFile, problems);
                for (const qtools::BlocklistSource::Entry& e : sources.publicForms.entries)
                    if (!e.language.empty())
                        problems.push_back({sources.publicFormsFile, e.line, "the public words' typed forms are in none and fixed sections only"});
            }
        }

        // What the lists were made from, and what is installed: a check compares the forms only
        // when they are the same dictionaries.
        const fs::path recordFile = fs::path(words) / qtools::kDictionaryRecordFile;
        std::vector<qtools::DictionaryRecord> recorded;
        const bool isRecorded = fs::exists(recordFile);
        const std::string recordText = isRecorded ? readText(recordFile) : std::string();
        if (isRecorded) recorded = qtools::readDictionaryRecord(recordText, recordFile.string(), problems);
        for (const qtools::WordListProblem& p : problems) std::fprintf(stderr, "blockforms: %s\n", qtools::describeProblem(p).c_str());
        if (!problems.empty()) return 1;
        if (check && !isRecorded) {
            std::printf("%s is missing: blockforms writes it with the lists\n", recordFile.string().c_str());
            return 1;
        }
        std::vector<qtools::DictionaryRecord> installed = installedDictionaries(dictionaries);
        if (!check || !qtools::dictionaryDifferences(recorded, installed).empty()) addPackages(installed, dictionaries);
        const std::vector<std::string> differences = qtools::dictionaryDifferences(recorded, installed);
        std::string different;
        for (const std::string& d : differences) different += (different.empty() ? "" : ", ") + d;
        if (!differences.empty()) {
            std::printf("blockforms: the installed dictionaries are not those the lists were made from (%s): %s\n", recordFile.string().c_str(),
                        different.c_str());
            if (check) {
                std::printf("blockforms: the forms are not compared\n");
                return 3;
            }
        }

        Dictionaries dicts(dictionaries, unmunchProgram);
        const qtools::GeneratedForms generated = qtools::generateForms(
            sources,
            [&](const std::string& language, const std::vector<std::string>& entries) {
                std::set<std::string> folded;
                for (const std::string& e : entries) folded.insert(qtools::foldLetters(e));
                qtools::Expansion expansion;
                for (const std::string& name : qtools::dictionariesOf(language)) {
                    const std::vector<std::string> more = dicts.formsOf(name, folded, expansion.stems);
                    expansion.forms.insert(expansion.forms.end(), more.begin(), more.end());
                }
                return expansion;
            },
            [&](int bank, const std::set<std::string>& folded) { return dicts.knownOf(qtools::kBankDictionaries[bank].name, folded); });

        // An entry without forms, a public word no decision places: nothing is written.
        for (const qtools::WordListProblem& p : generated.problems) std::fprintf(stderr, "blockforms: %s\n", qtools::describeProblem(p).c_str());
        if (!generated.problems.empty()) {
            std::fprintf(stderr, "blockforms: %zu problems; nothing is written\n", generated.problems.size());
            return 1;
        }

        // A form the lists hold leaves them only when asked: a run that would drop one (other
        // dictionaries, an entry or an answer changed) tells which and writes nothing.
        const std::map<std::string, std::vector<int>> leaving = qtools::leavingForms(sources, generated);
        if (!check && !leaving.empty() && !drop) {
            std::printf("blockforms: %zu forms the lists hold would leave them; nothing is written (--drop lets them go):\n", leaving.size());
            for (const auto& [form, banks] : leaving) {
                std::string where;
                for (int b : banks) where += std::string(where.empty() ? "" : " ") + qtools::kGameLanguages[b].code;
                std::printf("  %s (%s)\n", qtools::latin1ToUtf8(form).c_str(), banks.size() == 8 ? "every bank" : where.c_str());
            }
            return 1;
        }

        bool differs = false;
        for (std::size_t f = 0; f < files.size(); ++f) {
            const qtools::BlocklistSource& source = f ? sources.own[f - 1] : sources.shared;
            const std::vector<std::string>& forms = f ? generated.own[f - 1] : generated.shared;
            const std::vector<std::string> foreign = f ? generated.foreign[f - 1] : std::vector<std::string>();
            const std::string text = qtools::withGeneratedForms(source, forms, foreign);
            if (texts[f] == text) continue;
            if (!check) {
                writeText(files[f], text);
                std::printf("%s: %zu words, %zu foreign readings\n", files[f].string().c_str(), forms.size(), foreign.size());
                continue;
            }
            differs = true;
            if (source.foreign != foreign) {
                std::string said;
                for (const std::string& w : foreign) said += " " + qtools::latin1ToUtf8(w);
                std::printf("%s: the foreign readings are not those its theme words show:%s\n", files[f].string().c_str(),
                            said.empty() ? " none" : said.c_str());
                if (std::set<std::string>(source.generated.begin(), source.generated.end()) == std::set<std::string>(forms.begin(), forms.end()))
                    continue;
            }
            const std::set<std::string> have(source.generated.begin(), source.generated.end()), want(forms.begin(), forms.end());
            std::string missing, extra;
            for (const std::string& w : want)
                if (!have.count(w)) missing += " " + qtools::latin1ToUtf8(w);
            for (const std::string& w : have)
                if (!want.count(w)) extra += " " + qtools::latin1ToUtf8(w);
            if (missing.empty() && extra.empty())
                std::printf("%s: the generated part holds the forms the dictionaries give, but not as blockforms writes it "
                            "(its \"%s\" line, the forms' order, a repeat or the blank line before it)\n",
                            files[f].string().c_str(), qtools::kGeneratedMarker);
            else
                std::printf("%s: the generated forms differ from what the dictionaries give%s%s%s%s\n", files[f].string().c_str(),
                            missing.empty() ? "" : "; missing:", missing.c_str(), extra.empty() ? "" : "; not given:", extra.c_str());
        }
        if (!check) {
            for (const qtools::GeneratedForms::Count& c : generated.counts)
                std::printf("%s/%s.txt: %zu entries, %zu words: %zu blocked in every bank, %zu in some, %zu in none\n",
                            publicDir.string().c_str(), c.list.c_str(), c.given, c.words, c.everywhere, c.somewhere, c.nowhere);
            const std::string record = qtools::writeDictionaryRecord(installed);
            if (!isRecorded || recordText != record) {
                writeText(recordFile, record);
                std::printf("%s: the dictionaries the forms were made from\n", recordFile.string().c_str());
            }
        }
        for (const std::string& form : generated.unusedOrdinary) {
            std::printf("%s: %s is the form of no entry\n", ordinaryFile.string().c_str(), qtools::latin1ToUtf8(form).c_str());
            differs = true;
        }
        if (check && !differs) std::printf("blockforms: the blocklists hold every form the dictionaries give\n");
        return differs ? 1 : 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "blockforms: %s\n", e.what());
        return 2;
    }
}
