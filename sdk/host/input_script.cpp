// The input script: parser, player and recorder. The format is described in
// sdk/input_script.h.
//
// C-style code over malloc: the parser runs before the platform starts (the program checks its
// script first) and inside fuzz targets with no platform at all.
#include "sdk/input_script.h"

#include <errno.h>
#include <stdarg.h>
#include <stdlib.h>
#include <string.h>
#include <strings.h>
#include <sys/stat.h>

#include "sdk/wpad.h"

namespace sdkhost {
namespace {

// The line end is not counted, but a carriage return before it is, since the splitting into lines
// looks for the newline alone.
constexpr size_t kMaxLine = 255;
// Shared by both directions: parseLine refuses a longer wait and waitUntil splits a longer one, so
// a recording stays readable whatever its pauses.
constexpr u64 kMaxWait = 100000000;
// Small enough that the cast to Event::span (32 bits) in the drag command loses nothing.
constexpr u64 kMaxDragFrames = 100000;
constexpr s32 kScreenWidth = 640, kScreenHeight = 480;

enum EventKind : u8 { kPoint, kNowhere, kMove, kPress, kRelease };

// One change of the remote, in the order the lines give them.
struct Event {
    // Counted from the script's start. The parser's clock does not run backwards, so the frames
    // never decrease through the array; the player's loop stops at the first event still to come
    // and relies on that.
    u64 frame;
    EventKind kind;
    u32 button;       // kPress, kRelease
    s32 x, y;         // kPoint: the pixel; kMove: where the move starts
    s32 toX, toY;     // kMove: where it ends ...
    u32 span;         // ... span frames after it starts
};

struct ButtonName {
    const char* name;
    u32 bit;
};
// The recorder writes these names and the parser reads them back, so a name must be one word
// without blanks or a #. The error text for press and release lists them by hand and has to follow
// a change here.
const ButtonName kButtons[] = {
    {"A", WPAD_BUTTON_A},         {"B", WPAD_BUTTON_B},         {"HOME", WPAD_BUTTON_HOME},
    {"PLUS", WPAD_BUTTON_PLUS},   {"MINUS", WPAD_BUTTON_MINUS}, {"1", WPAD_BUTTON_1},
    {"2", WPAD_BUTTON_2},         {"UP", WPAD_BUTTON_UP},       {"DOWN", WPAD_BUTTON_DOWN},
    {"LEFT", WPAD_BUTTON_LEFT},   {"RIGHT", WPAD_BUTTON_RIGHT},
};
constexpr int kButtonCount = sizeof kButtons / sizeof kButtons[0];

} // namespace

struct InputScript {
    Event* events;
    size_t count;
    size_t capacity;
    // The frames of the reset lines, in order: they change no state, and the host asks for them
    // apart from it.
    u64* resets;
    size_t resetCount;
    size_t resetCapacity;
    // The last frame at which an event or reset falls or a move arrives, kept up by addEvent and
    // addReset. Trailing waits do not count: a script of "press A" and "wait 50" ends at frame 0.
    u64 end;
    // The player: the state after events [0, next) and the move under way, if any.
    size_t next;
    u64 lastFrame;
    RemoteState state;
    // Points into events, which is sound because the array stops growing once parsing is done. It
    // stays set after the move has arrived, until a point, a nowhere or another move replaces it.
    const Event* move;
};

namespace {

// ---- Parsing ----------------------------------------------------------------------------------

struct Parser {
    InputScript* script;
    const char* name;
    int line;
    char* error;
    size_t errorSize;
    // The frame at which the next command acts. Only advance changes it, and it stays at or below
    // kInputScriptMaxFrame.
    u64 now;
    u32 hold;
    // Per button (index into kButtons): the frame and line of its last change, so that a press
    // and a release in one frame can be refused.
    u64 changedAt[kButtonCount];
    int changedLine[kButtonCount];
    // Needed beside changedAt because frame 0 is a real frame: a zeroed changedAt alone would look
    // like a change there.
    bool changed[kButtonCount];
    int pressedLine[kButtonCount];
};

bool fail(Parser* p, const char* format, ...) __attribute__((format(printf, 2, 3)));
// Answers false in every case, so a parsing step can return its result directly. Without an error
// buffer nothing is written, and when the name and line number already fill the buffer the message
// stops there.
bool fail(Parser* p, const char* format, ...) {
    if (!p->error || !p->errorSize) return false;
    int n = snprintf(p->error, p->errorSize, "%s line %d: ", p->name, p->line);
    if (n < 0 || (size_t)n >= p->errorSize) return false;
    va_list ap;
    va_start(ap, format);
    vsnprintf(p->error + n, p->errorSize - (size_t)n, format, ap);
    va_end(ap);
    return false;
}

// A word as it may be shown in an error: at most 24 characters, nothing unprintable.
void showWord(const char* word, size_t len, char* out, size_t size) {
    size_t n = len < 24 ? len : 24;
    if (n >= size) n = size - 1;
    for (size_t i = 0; i < n; ++i) out[i] = (word[i] > 0x20 && word[i] < 0x7F) ? word[i] : '?';
    out[n] = '\0';
    // A shortened word gives up its last three places to the dots: 30 characters come out as the
    // first 21 and "...".
    if (len > n && n >= 3) memcpy(out + n - 3, "...", 3);
}

struct Word {
    const char* text;
    size_t len;
};

// A word points into the script's text and has no NUL of its own, so the lengths are compared
// first and the comparison is bounded by them. Case does not matter.
bool wordIs(const Word& w, const char* name) { return strlen(name) == w.len && strncasecmp(w.text, name, w.len) == 0; }

bool parseWhole(const Word& w, u64 max, u64* out) {
    // Ten digits at most reach 9999999999, so the sum below cannot overflow 64 bits before it is
    // held against max. Leading zeros count towards the ten. A sign is not a digit and is refused.
    if (w.len == 0 || w.len > 10) return false;
    u64 v = 0;
    for (size_t i = 0; i < w.len; ++i) {
        if (w.text[i] < '0' || w.text[i] > '9') return false;
        v = v * 10 + (u64)(w.text[i] - '0');
    }
    if (v > max) return false;
    *out = v;
    return true;
}

// Makes room for one more item in a growing array of items.
template <class T>
bool roomForOne(Parser* p, T** items, size_t count, size_t* capacity) {
    // Room grows from none to 64 items and then doubles. When realloc fails, the old array is
    // still the script's and is freed with it. Items are moved as plain bytes, so T must be a type
    // that allows this.
    if (count < *capacity) return true;
    const size_t grownCapacity = *capacity ? *capacity * 2 : 64;
    T* grown = (T*)realloc(*items, grownCapacity * sizeof(T));
    if (!grown) return fail(p, "out of memory");
    *items = grown;
    *capacity = grownCapacity;
    return true;
}

bool addEvent(Parser* p, const Event& e) {
    InputScript* s = p->script;
    if (!roomForOne(p, &s->events, s->count, &s->capacity)) return false;
    s->events[s->count++] = e;
    if (e.frame > s->end) s->end = e.frame;
    // A move goes on after its own frame: one from frame 10 with a span of 5 puts the end at 15.
    if (e.kind == kMove && e.frame + e.span > s->end) s->end = e.frame + e.span;
    return true;
}

bool addReset(Parser* p) {
    InputScript* s = p->script;
    if (!roomForOne(p, &s->resets, s->resetCount, &s->resetCapacity)) return false;
    s->resets[s->resetCount++] = p->now;
    if (p->now > s->end) s->end = p->now;
    return true;
}

bool advance(Parser* p, u64 frames) {
    // Compared by subtraction before anything is added, so the sum cannot wrap. As now never
    // passes the maximum, the difference does not go below zero.
    if (frames > kInputScriptMaxFrame - p->now)
        return fail(p, "the script runs past frame %llu", (unsigned long long)kInputScriptMaxFrame);
    p->now += frames;
    return true;
}

bool parsePixel(Parser* p, const Word* xy, const char* command, s32* x, s32* y) {
    u64 px = 0, py = 0;
    if (!parseWhole(xy[0], kScreenWidth - 1, &px) || !parseWhole(xy[1], kScreenHeight - 1, &py))
        return fail(p, "%s wants a pixel of the 640x480 screen: X 0 to 639, Y 0 to 479", command);
    *x = (s32)px;
    *y = (s32)py;
    return true;
}

bool point(Parser* p, const Word* xy, const char* command) {
    s32 x = 0, y = 0;
    return parsePixel(p, xy, command, &x, &y) && addEvent(p, Event{p->now, kPoint, 0, x, y, 0, 0, 0});
}

// Presses or releases one button at the current frame.
bool setButton(Parser* p, int index, bool down) {
    u32 bit = kButtons[index].bit;
    // This returns before the record of the last change is touched, so a repeated press or release
    // adds no event and cannot be refused below. A recording that restates every button depends on
    // it.
    if (((p->hold & bit) != 0) == down) return true;  // no change
    // The player applies all events of a frame before it answers, so a press and release at frame
    // 7 would leave no trace in the state for frame 7.
    if (p->changed[index] && p->changedAt[index] == p->now) {
        return fail(p, "%s is %s in the same frame as it was %s on line %d; nothing would see the press (wait a frame "
                    "between)",
                    kButtons[index].name, down ? "pressed" : "released", down ? "released" : "pressed",
                    p->changedLine[index]);
    }
    p->hold = down ? p->hold | bit : p->hold & ~bit;
    p->changed[index] = true;
    p->changedAt[index] = p->now;
    p->changedLine[index] = p->line;
    if (down) p->pressedLine[index] = p->line;
    return addEvent(p, Event{p->now, down ? kPress : kRelease, bit, 0, 0, 0, 0, 0});
}

int buttonIndex(u32 bit) {
    for (int i = 0; i < kButtonCount; ++i) {
        if (kButtons[i].bit == bit) return i;
    }
    return -1;
}

bool pressForGesture(Parser* p, const char* command) {
    int a = buttonIndex(WPAD_BUTTON_A);
    // Without this check setButton would take the press as no change, the gesture would give no
    // new press, and its release would end the hold the script began earlier.
    if (p->hold & WPAD_BUTTON_A) return fail(p, "%s while A is held (pressed on line %d)", command, p->pressedLine[a]);
    return setButton(p, a, true);
}

// A is still down in the frame reached so far and comes up in the next. The second step leaves the
// release a frame of its own, so another gesture may follow directly: a click at frame 100 presses
// at 100, releases at 101, and the next line acts at 102.
bool releaseAfterGesture(Parser* p) {
    if (!advance(p, 1)) return false;
    if (!setButton(p, buttonIndex(WPAD_BUTTON_A), false)) return false;
    return advance(p, 1);
}

bool parseLine(Parser* p, const char* text, size_t len) {
    Word words[8];
    int count = 0;
    size_t i = 0;
    while (i < len) {
        while (i < len && (text[i] == ' ' || text[i] == '\t' || text[i] == '\r')) ++i;
        // A # ends the line even directly after a word, so "press A#go" reads as "press A".
        if (i >= len || text[i] == '#') break;
        size_t start = i;
        while (i < len && text[i] != ' ' && text[i] != '\t' && text[i] != '\r' && text[i] != '#') ++i;
        // The longest command, drag, has six words; the limit keeps words in bounds and lets the
        // commands report a few words too many themselves.
        if (count == 8) return fail(p, "too many words");
        words[count++] = Word{text + start, i - start};
    }
    if (count == 0) return true;

    const Word& command = words[0];
    int args = count - 1;
    if (wordIs(command, "wait")) {
        u64 n = 0;
        if (args != 1 || !parseWhole(words[1], kMaxWait, &n))
            return fail(p, "wait wants a number of frames, 0 to %llu", (unsigned long long)kMaxWait);
        return advance(p, n);
    }
    if (wordIs(command, "point")) {
        if (args >= 1 && wordIs(words[1], "nowhere")) {
            if (args != 1) return fail(p, "point nowhere wants nothing after it");
            return addEvent(p, Event{p->now, kNowhere, 0, 0, 0, 0, 0, 0});
        }
        if (args != 2) return fail(p, "point wants X Y, or nowhere");
        return point(p, words + 1, "point");
    }
    if (wordIs(command, "press") || wordIs(command, "release")) {
        bool down = wordIs(command, "press");
        int index = -1;
        // With any other number of words the loop does not run and index stays -1, so a missing,
        // extra or unknown button all get the same message.
        for (int b = 0; args == 1 && b < kButtonCount; ++b) {
            if (wordIs(words[1], kButtons[b].name)) index = b;
        }
        if (index < 0)
            return fail(p, "%s wants one button: A, B, HOME, PLUS, MINUS, 1, 2, UP, DOWN, LEFT or RIGHT",
                        down ? "press" : "release");
        return setButton(p, index, down);
    }
    if (wordIs(command, "click")) {
        if (args != 2) return fail(p, "click wants X Y");
        // The point comes before the press in the same frame, so the pointer is already on the
        // pixel in the first frame that shows A held.
        return point(p, words + 1, "click") && pressForGesture(p, "click") && releaseAfterGesture(p);
    }
    if (wordIs(command, "drag")) {
        if (args != 5) return fail(p, "drag wants X1 Y1 X2 Y2 N");
        s32 x1 = 0, y1 = 0, x2 = 0, y2 = 0;
        u64 frames = 0;
        if (!parsePixel(p, words + 1, "drag", &x1, &y1) || !parsePixel(p, words + 3, "drag", &x2, &y2)) return false;
        if (!parseWhole(words[5], kMaxDragFrames, &frames) || frames == 0)
            return fail(p, "drag wants a number of frames, 1 to %llu", (unsigned long long)kMaxDragFrames);
        // Checked here because the move is added, and the script's end worked out from it, before
        // advance makes its own check.
        if (frames > kInputScriptMaxFrame - p->now)
            return fail(p, "the script runs past frame %llu", (unsigned long long)kInputScriptMaxFrame);
        // A drag of 5 frames from frame 10 moves and presses at 10, reaches X2 Y2 at 15 with A
        // still held, and releases at 16; the next line acts at 17.
        return addEvent(p, Event{p->now, kMove, 0, x1, y1, x2, y2, (u32)frames}) && pressForGesture(p, "drag") &&
               advance(p, frames) && releaseAfterGesture(p);
    }
    if (wordIs(command, "reset")) {
        if (args != 0) return fail(p, "reset wants nothing after it");
        return addReset(p);
    }
    char shown[32];
    showWord(command.text, command.len, shown, sizeof shown);
    return fail(p, "unknown command \"%s\" (wait, point, press, release, click, drag, reset or a # comment)", shown);
}

// ---- Playing ----------------------------------------------------------------------------------

// The pixel k/span of the way from a to b, rounded to the nearest (halves away from a).
s32 between(s32 a, s32 b, u64 k, u32 span) {
    s64 d = (s64)(b - a) * (s64)k;
    s64 half = span / 2;
    s64 q = d >= 0 ? (d + half) / span : -((-d + half) / span);
    return a + (s32)q;
}

void restart(InputScript* s) {
    s->next = 0;
    s->lastFrame = 0;
    s->state = kRemoteAtRest;
    s->move = nullptr;
}

} // namespace

// Reads exactly size bytes, so text needs no NUL at its end. The first bad line stops the reading
// and the half-built script is freed: the caller gets a whole script, to be freed with
// inputScriptFree, or null. Empty text gives a script that stays at rest.
InputScript* inputScriptParse(const char* text, size_t size, const char* name, char* error, size_t errorSize) {
    if (error && errorSize) error[0] = '\0';
    InputScript* script = (InputScript*)calloc(1, sizeof(InputScript));
    Parser p;
    memset(&p, 0, sizeof p);
    p.script = script;
    p.name = name ? name : "input script";
    p.error = error;
    p.errorSize = errorSize;
    if (!script) return fail(&p, "out of memory"), nullptr;
    restart(script);

    bool ok = true;
    if (size > kInputScriptMaxBytes) {
        ok = fail(&p, "the script is larger than %zu bytes", kInputScriptMaxBytes);
    }
    size_t pos = 0;
    while (ok && pos < size) {
        ++p.line;
        const char* start = text + pos;
        // The last line may lack its newline; it then runs to the end of the text.
        const char* nl = (const char*)memchr(start, '\n', size - pos);
        size_t len = nl ? (size_t)(nl - start) : size - pos;
        pos += len + (nl ? 1 : 0);
        if (memchr(start, '\0', len)) {
            ok = fail(&p, "a NUL byte: this is not a text file");
        } else if (len > kMaxLine) {
            ok = fail(&p, "the line is longer than %zu characters", kMaxLine);
        } else {
            ok = parseLine(&p, start, len);
        }
    }
    if (!ok) {
        inputScriptFree(script);
        return nullptr;
    }
    return script;
}

InputScript* inputScriptLoad(const char* path, char* error, size_t errorSize) {
    FILE* f = fopen(path, "rbe");
    if (!f) {
        if (error) snprintf(error, errorSize, "cannot read the input script %s: %s", path, strerror(errno));
        return nullptr;
    }
    struct stat st;
    // Asked of the open file rather than of the path, so the answer is about what is read below.
    // Pipes and devices are refused, having no size to read by.
    if (fstat(fileno(f), &st) != 0 || !S_ISREG(st.st_mode) || (u64)st.st_size > kInputScriptMaxBytes) {
        if (error)
            snprintf(error, errorSize, "cannot read the input script %s: not a file of at most %zu bytes", path,
                     kInputScriptMaxBytes);
        fclose(f);
        return nullptr;
    }
    size_t size = (size_t)st.st_size;
    // For an empty file malloc(0) may answer null, which would look like running out of memory;
    // one byte keeps the two apart.
    char* text = (char*)malloc(size ? size : 1);
    size_t got = text ? fread(text, 1, size, f) : 0;
    fclose(f);
    if (!text || got != size) {
        if (error) snprintf(error, errorSize, "cannot read the input script %s", path);
        free(text);
        return nullptr;
    }
    InputScript* script = inputScriptParse(text, size, path, error, errorSize);
    // The script keeps numbers, not pointers into the text, so the text can go at once.
    free(text);
    return script;
}

void inputScriptFree(InputScript* script) {
    if (!script) return;
    free(script->events);
    free(script->resets);
    free(script);
}

// Asking for frames in rising order carries on from the events already applied; asking for an
// earlier one replays from the start, so the answer depends on the frame alone. The script's
// player fields change with each call.
RemoteState inputScriptStateAt(InputScript* s, u64 frame) {
    if (frame < s->lastFrame) restart(s);
    s->lastFrame = frame;
    while (s->next < s->count && s->events[s->next].frame <= frame) {
        const Event& e = s->events[s->next++];
        switch (e.kind) {
        case kPoint:
            s->state.x = e.x;
            s->state.y = e.y;
            s->state.nowhere = false;
            s->move = nullptr;
            break;
        case kNowhere:
            s->state.x = kRemoteAtRest.x;
            s->state.y = kRemoteAtRest.y;
            s->state.nowhere = true;
            s->move = nullptr;
            break;
        case kMove:
            // The position is left to the step after the loop, which gives the starting pixel in
            // the move's own frame (k is 0).
            s->state.nowhere = false;
            s->move = &e;
            break;
        case kPress: s->state.hold |= e.button; break;
        case kRelease: s->state.hold &= ~e.button; break;
        }
    }
    if (s->move) {
        const Event& m = *s->move;
        // Held at span once the move is over, so the pointer rests on the end pixel.
        u64 k = frame - m.frame < m.span ? frame - m.frame : m.span;
        s->state.x = between(m.x, m.toX, k, m.span);
        s->state.y = between(m.y, m.toY, k, m.span);
    }
    return s->state;
}

u64 inputScriptEnd(const InputScript* script) { return script->end; }

// Both ends count, and several resets in the range give one true. With resets at 5, 9 and 9,
// frames 6 to 9 answer true and 6 to 8 false.
bool inputScriptResets(const InputScript* script, u64 from, u64 to) {
    // The first reset at or after from: the frames are in order.
    size_t lo = 0, hi = script->resetCount;
    while (lo < hi) {
        const size_t mid = lo + (hi - lo) / 2;
        if (script->resets[mid] < from) lo = mid + 1;
        else hi = mid;
    }
    return lo < script->resetCount && script->resets[lo] <= to;
}

// ---- Recording --------------------------------------------------------------------------------

namespace {

// Brings the written lines up to frame; a wait longer than the reader takes is written as several.
void waitUntil(InputRecorder* r, u64 frame) {
    // From 0 to frame 250000000 this writes waits of 100000000, 100000000 and 50000000. A frame at
    // or before the one reached writes nothing and does not turn the clock back.
    for (u64 left = frame > r->now ? frame - r->now : 0; left > 0;) {
        const u64 wait = left < kMaxWait ? left : kMaxWait;
        fprintf(r->out, "wait %llu\n", (unsigned long long)wait);
        left -= wait;
    }
    r->now = frame > r->now ? frame : r->now;
}

} // namespace

void inputRecordStart(InputRecorder* r, FILE* out) {
    r->out = out;
    r->now = 0;
    // What a script leaves before its first line: nothing held, the pointer nowhere.
    r->last = kRemoteAtRest;
    r->restate = false;
    fprintf(out, "# The first remote, frame by frame: an input script for quorlin --input.\n");
}

void inputRecordFrame(InputRecorder* r, u64 frame, const RemoteState& state) {
    // Unchanged frames write nothing; the wait before the next change makes up for them.
    if (!r->out || (state == r->last && !r->restate)) return;
    waitUntil(r, frame);
    // A release of a button that is up changes nothing, and so does a point where the pointer
    // already is, so a whole state always plays.
    if (state.nowhere) {
        if (!r->last.nowhere || r->restate) fprintf(r->out, "point nowhere\n");
    } else if (state.x != r->last.x || state.y != r->last.y || r->last.nowhere || r->restate) {
        fprintf(r->out, "point %d %d\n", (int)state.x, (int)state.y);
    }
    // After a resume every button is written, held or not: a player of the whole file still has
    // the state the earlier run left, while r->last says at rest.
    u32 changed = r->restate ? ~0u : state.hold ^ r->last.hold;
    for (const ButtonName& b : kButtons) {
        if (changed & b.bit) fprintf(r->out, "%s %s\n", (state.hold & b.bit) ? "press" : "release", b.name);
    }
    r->last = state;
    r->restate = false;
    fflush(r->out);
}

void inputRecordReset(InputRecorder* r, u64 frame) {
    if (!r->out) return;
    waitUntil(r, frame);
    fprintf(r->out, "reset\n");
    fflush(r->out);
}

void inputRecordPause(InputRecorder* r, u64 frame) {
    if (!r->out) return;
    // The waits in the file must add up to the frame that inputRecordResume takes as its start, or
    // everything recorded afterwards would play early.
    waitUntil(r, frame);
    fprintf(r->out, "# The program starts again (RESET).\n");
    fflush(r->out);
}

// Writes nothing itself, so out should stand at the end of the earlier recording, and frame should
// be the one given to inputRecordPause.
void inputRecordResume(InputRecorder* r, FILE* out, u64 frame) {
    r->out = out;
    r->now = frame;
    r->last = kRemoteAtRest;
    r->restate = true;
}

void inputRecordEnd(InputRecorder* r, long framesShown) {
    if (!r->out) return;
    // Both facts go into a comment line, and no wait is written, so the quiet frames after the
    // last change are not part of what the script plays.
    fprintf(r->out, "# The session ended after %ld frames shown (replay it with --frames %ld).\n", framesShown,
            framesShown);
    fflush(r->out);
}

} // namespace sdkhost
