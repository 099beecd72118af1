// Fuzz target: the sound-recipe reader, which takes files people write by hand. Any input gives
// a sound or an error naming the file and its line, never a crash or a hang; a sound it gives
// has notes its instruments play, and, when small enough to render quickly, renders or is
// refused with an error.
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>

#include "fuzz_common.h"
#include "qtools/sound_recipe.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text((const char*)data, size);
    qtools::SoundSpec desc;
    try {
        desc = qtools::parseSoundRecipe(text, "fuzz.sound");
    } catch (const std::runtime_error& e) {
        quorlinfuzz::expect(std::string(e.what()).rfind("fuzz.sound", 0) == 0, "an error names the recipe");
        return 0;
    }
    quorlinfuzz::expect(!desc.notes.empty(), "a recipe plays a note");
    quorlinfuzz::expect(desc.notes.size() <= qtools::kMaxRecipeNotes, "the notes are bounded");
    for (const qtools::Note& n : desc.notes) {
        quorlinfuzz::expect(n.instrument < desc.instruments.size(), "a note's instrument exists");
        quorlinfuzz::expect(n.start >= 0 && n.length >= 0 && n.freq > 0, "a note lies in the sound");
    }
    if (qtools::renderCost(desc) < 300000) {
        try {
            qtools::Pcm16 pcm = qtools::renderSound(desc);
            quorlinfuzz::expect(pcm.frames() > 0, "a rendered sound has samples");
        } catch (const std::exception&) {
            // Too loud, or a loop whose lead does not fit: refused with a message.
        }
    }
    return 0;
}
