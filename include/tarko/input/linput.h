// The engine's controller input: one table of float values, one per input slot and pad, that
// the selected input system writes once a frame and every reader polls.
//
// Buttons are written on a change only: 1.0 when the button goes down, 0.0 when it comes up.
// A reader that has acted on a press writes 0.0 into the slot itself, and so consumes the press
// until the button is released and pressed again. Sensor values and the pointer are written
// every frame.
#pragma once
#include "tarko/platform/ltypes.h"

namespace Tarko_lib {

// The table's columns. Several platforms' names share one slot.
enum lInputType : u32 {
    LI_NONE = 0,

    // Keyboard: the PC scan code of each key.
    LI_KEY_ESCAPE = 0x01,
    LI_KEY_1 = 0x02,
    LI_KEY_2 = 0x03,
    LI_KEY_3 = 0x04,
    LI_KEY_4 = 0x05,
    LI_KEY_5 = 0x06,
    LI_KEY_6 = 0x07,
    LI_KEY_7 = 0x08,
    LI_KEY_8 = 0x09,
    LI_KEY_9 = 0x0A,
    LI_KEY_0 = 0x0B,
    LI_KEY_MINUS = 0x0C,
    LI_KEY_EQUALS = 0x0D,
    LI_KEY_BACK = 0x0E,
    LI_KEY_TAB = 0x0F,
    LI_KEY_Q = 0x10,
    LI_KEY_W = 0x11,
    LI_KEY_E = 0x12,
    LI_KEY_R = 0x13,
    LI_KEY_T = 0x14,
    LI_KEY_Y = 0x15,
    LI_KEY_U = 0x16,
    LI_KEY_I = 0x17,
    LI_KEY_O = 0x18,
    LI_KEY_P = 0x19,
    LI_KEY_LBRACKET = 0x1A,
    LI_KEY_RBRACKET = 0x1B,
    LI_KEY_RETURN = 0x1C,
    LI_KEY_LCONTROL = 0x1D,
    LI_KEY_A = 0x1E,
    LI_KEY_S = 0x1F,
    LI_KEY_D = 0x20,
    LI_KEY_F = 0x21,
    LI_KEY_G = 0x22,
    LI_KEY_H = 0x23,
    LI_KEY_J = 0x24,
    LI_KEY_K = 0x25,
    LI_KEY_L = 0x26,
    LI_KEY_SEMICOLON = 0x27,
    LI_KEY_APOSTROPHE = 0x28,
    LI_KEY_GRAVE = 0x29,
    LI_KEY_LSHIFT = 0x2A,
    LI_KEY_BACKSLASH = 0x2B,
    LI_KEY_Z = 0x2C,
    LI_KEY_X = 0x2D,
    LI_KEY_C = 0x2E,
    LI_KEY_V = 0x2F,
    LI_KEY_B = 0x30,
    LI_KEY_N = 0x31,
    LI_KEY_M = 0x32,
    LI_KEY_COMMA = 0x33,
    LI_KEY_PERIOD = 0x34,
    LI_KEY_SLASH = 0x35,
    LI_KEY_RSHIFT = 0x36,
    LI_KEY_MULTIPLY = 0x37,
    LI_KEY_LMENU = 0x38,
    LI_KEY_SPACE = 0x39,
    LI_KEY_CAPITAL = 0x3A,
    LI_KEY_F1 = 0x3B,
    LI_KEY_F2 = 0x3C,
    LI_KEY_F3 = 0x3D,
    LI_KEY_F4 = 0x3E,
    LI_KEY_F5 = 0x3F,
    LI_KEY_F6 = 0x40,
    LI_KEY_F7 = 0x41,
    LI_KEY_F8 = 0x42,
    LI_KEY_F9 = 0x43,
    LI_KEY_F10 = 0x44,
    LI_KEY_NUMLOCK = 0x45,
    LI_KEY_SCROLL = 0x46,
    LI_KEY_NUMPAD7 = 0x47,
    LI_KEY_NUMPAD8 = 0x48,
    LI_KEY_NUMPAD9 = 0x49,
    LI_KEY_SUBTRACT = 0x4A,
    LI_KEY_NUMPAD4 = 0x4B,
    LI_KEY_NUMPAD5 = 0x4C,
    LI_KEY_NUMPAD6 = 0x4D,
    LI_KEY_ADD = 0x4E,
    LI_KEY_NUMPAD1 = 0x4F,
    LI_KEY_NUMPAD2 = 0x50,
    LI_KEY_NUMPAD3 = 0x51,
    LI_KEY_NUMPAD0 = 0x52,
    LI_KEY_DECIMAL = 0x53,
    LI_KEY_F11 = 0x57,
    LI_KEY_F12 = 0x58,
    LI_KEY_F13 = 0x64,
    LI_KEY_F14 = 0x65,
    LI_KEY_F15 = 0x66,
    LI_KEY_KANA = 0x70,
    LI_KEY_CONVERT = 0x79,
    LI_KEY_NOCONVERT = 0x7B,
    LI_KEY_YEN = 0x7D,
    LI_KEY_NUMPADEQUALS = 0x8D,
    LI_KEY_CIRCUMFLEX = 0x90,
    LI_KEY_AT = 0x91,
    LI_KEY_COLON = 0x92,
    LI_KEY_UNDERLINE = 0x93,
    LI_KEY_KANJI = 0x94,
    LI_KEY_STOP = 0x95,
    LI_KEY_AX = 0x96,
    LI_KEY_UNLABELED = 0x97,
    LI_KEY_NUMPADENTER = 0x9C,
    LI_KEY_RCONTROL = 0x9D,
    LI_KEY_NUMPADCOMMA = 0xB3,
    LI_KEY_DIVIDE = 0xB5,
    LI_KEY_SYSRQ = 0xB7,
    LI_KEY_RMENU = 0xB8,
    LI_KEY_HOME = 0xC7,
    LI_KEY_UP = 0xC8,
    LI_KEY_PRIOR = 0xC9,
    LI_KEY_LEFT = 0xCB,
    LI_KEY_RIGHT = 0xCD,
    LI_KEY_END = 0xCF,
    LI_KEY_DOWN = 0xD0,
    LI_KEY_NEXT = 0xD1,
    LI_KEY_INSERT = 0xD2,
    LI_KEY_DELETE = 0xD3,
    LI_KEY_LWIN = 0xDB,
    LI_KEY_RWIN = 0xDC,
    LI_KEY_APPS = 0xDD,

    // Mouse.
    LI_MOUSE_X_AXIS = 0x100,
    LI_MOUSE_Y_AXIS = 0x101,
    LI_MOUSE_Z_AXIS = 0x102,
    LI_MOUSE_BUTTON1 = 0x103,
    LI_MOUSE_BUTTON2 = 0x104,
    LI_MOUSE_BUTTON3 = 0x105,
    LI_MOUSE_BUTTON4 = 0x106,

    // Pad 1, generic.
    LI_PAD1_THUMBL_X_AXIS = 0x200,
    LI_PAD1_THUMBL_Y_AXIS = 0x201,
    LI_PAD1_THUMBL_Z_AXIS = 0x202,
    LI_PAD1_THUMBR_X_AXIS = 0x203,
    LI_PAD1_THUMBR_Y_AXIS = 0x204,
    LI_PAD1_THUMBR_Z_AXIS = 0x205,
    LI_PAD1_DPAD_UP = 0x206,
    LI_PAD1_DPAD_DOWN = 0x207,
    LI_PAD1_DPAD_LEFT = 0x208,
    LI_PAD1_DPAD_RIGHT = 0x209,
    LI_PAD1_POV1_UP = 0x20A,
    LI_PAD1_POV1_DOWN = 0x20B,
    LI_PAD1_POV1_LEFT = 0x20C,
    LI_PAD1_POV1_RIGHT = 0x20D,
    LI_PAD1_POV2_UP = 0x20E,
    LI_PAD1_POV2_DOWN = 0x20F,
    LI_PAD1_POV2_LEFT = 0x210,
    LI_PAD1_POV2_RIGHT = 0x211,
    LI_PAD1_POV3_UP = 0x212,
    LI_PAD1_POV3_DOWN = 0x213,
    LI_PAD1_POV3_LEFT = 0x214,
    LI_PAD1_POV3_RIGHT = 0x215,
    LI_PAD1_POV4_UP = 0x216,
    LI_PAD1_POV4_DOWN = 0x217,
    LI_PAD1_POV4_LEFT = 0x218,
    LI_PAD1_POV4_RIGHT = 0x219,
    LI_PAD1_BUTTON1 = 0x21A,
    LI_PAD1_BUTTON2 = 0x21B,
    LI_PAD1_BUTTON3 = 0x21C,
    LI_PAD1_BUTTON4 = 0x21D,
    LI_PAD1_BUTTON5 = 0x21E,
    LI_PAD1_BUTTON6 = 0x21F,
    LI_PAD1_BUTTON7 = 0x220,
    LI_PAD1_BUTTON8 = 0x221,
    LI_PAD1_BUTTON9 = 0x222,
    LI_PAD1_BUTTON10 = 0x223,
    LI_PAD1_BUTTON11 = 0x224,
    LI_PAD1_BUTTON12 = 0x225,
    LI_PAD1_BUTTON13 = 0x226,
    LI_PAD1_BUTTON14 = 0x227,
    LI_PAD1_BUTTON15 = 0x228,
    LI_PAD1_BUTTON16 = 0x229,
    LI_PAD1_BUTTON17 = 0x22A,
    LI_PAD1_BUTTON18 = 0x22B,
    LI_PAD1_BUTTON19 = 0x22C,
    LI_PAD1_BUTTON20 = 0x22D,
    LI_PAD1_BUTTON21 = 0x22E,
    LI_PAD1_BUTTON22 = 0x22F,
    LI_PAD1_BUTTON23 = 0x230,
    LI_PAD1_BUTTON24 = 0x231,
    LI_PAD1_BUTTON25 = 0x232,
    LI_PAD1_BUTTON26 = 0x233,
    LI_PAD1_BUTTON27 = 0x234,
    LI_PAD1_BUTTON28 = 0x235,
    LI_PAD1_BUTTON29 = 0x236,
    LI_PAD1_BUTTON30 = 0x237,
    LI_PAD1_BUTTON31 = 0x238,
    LI_PAD1_BUTTON32 = 0x239,
    LI_PAD1_UP = 0x23A,
    LI_PAD1_DOWN = 0x23B,
    LI_PAD1_LEFT = 0x23C,
    LI_PAD1_RIGHT = 0x23D,

    // The Wii remote: the slots this platform writes.
    LI_WII_PAD1_BUTTON_A = 0x21A,
    LI_WII_PAD1_BUTTON_B = 0x21B,
    LI_WII_PAD1_BUTTON_HOME = 0x21C,
    LI_WII_PAD1_BUTTON_PLUS = 0x21D,
    LI_WII_PAD1_BUTTON_MINUS = 0x21E,
    LI_WII_PAD1_BUTTON_1 = 0x21F,
    LI_WII_PAD1_BUTTON_2 = 0x220,
    LI_WII_PAD1_BUTTON_Z = 0x221,
    LI_WII_PAD1_BUTTON_C = 0x222,
    LI_WII_PAD1_ACCEL_X = 0x223,
    LI_WII_PAD1_ACCEL_Y = 0x224,
    LI_WII_PAD1_ACCEL_Z = 0x225,
    LI_WII_PAD1_DISTANCE = 0x226,
    LI_WII_PAD1_VERTICAL_X = 0x227,
    LI_WII_PAD1_VERTICAL_Y = 0x228,
    LI_WII_PAD1_HORIZON_X = 0x229,
    LI_WII_PAD1_HORIZON_Y = 0x22A,

    // XInput.
    LI_XINPUT_PAD1_BUTTON_A = 0x21A,
    LI_XINPUT_PAD1_BUTTON_B = 0x21B,
    LI_XINPUT_PAD1_BUTTON_X = 0x21C,
    LI_XINPUT_PAD1_BUTTON_Y = 0x21D,
    LI_XINPUT_PAD1_BUTTON_START = 0x21E,
    LI_XINPUT_PAD1_BUTTON_BACK = 0x21F,
    LI_XINPUT_PAD1_BUTTON_LEFT_THUMB = 0x220,
    LI_XINPUT_PAD1_BUTTON_RIGHT_THUMB = 0x221,
    LI_XINPUT_PAD1_BUTTON_LEFT_SHOULDER = 0x222,
    LI_XINPUT_PAD1_BUTTON_RIGHT_SHOULDER = 0x223,
    LI_XINPUT_PAD1_LEFT_TRIGGER = 0x224,
    LI_XINPUT_PAD1_RIGHT_TRIGGER = 0x225,

    // PlayStation 2.
    LI_PS2_PAD1_BUTTON_TRIANGLE = 0x21A,
    LI_PS2_PAD1_BUTTON_CIRCLE = 0x21B,
    LI_PS2_PAD1_BUTTON_CROSS = 0x21C,
    LI_PS2_PAD1_BUTTON_SQUARE = 0x21D,
    LI_PS2_PAD1_BUTTON_START = 0x21E,
    LI_PS2_PAD1_BUTTON_SELECT = 0x21F,
    LI_PS2_PAD1_BUTTON_L1 = 0x220,
    LI_PS2_PAD1_BUTTON_R1 = 0x221,
    LI_PS2_PAD1_BUTTON_L2 = 0x222,
    LI_PS2_PAD1_BUTTON_R2 = 0x223,

    // PSP.
    LI_PSP_PAD1_BUTTON_TRIANGLE = 0x21A,
    LI_PSP_PAD1_BUTTON_CIRCLE = 0x21B,
    LI_PSP_PAD1_BUTTON_CROSS = 0x21C,
    LI_PSP_PAD1_BUTTON_SQUARE = 0x21D,
    LI_PSP_PAD1_BUTTON_START = 0x21E,
    LI_PSP_PAD1_BUTTON_SELECT = 0x21F,
    LI_PSP_PAD1_BUTTON_L = 0x220,
    LI_PSP_PAD1_BUTTON_R = 0x221,
    LI_PSP_PAD1_BUTTON_HOLD_STATE = 0x222,
    LI_PSP_PAD1_BUTTON_INTERCEPTED = 0x223,

    // Xbox.
    LI_XBOX_PAD1_BUTTON_A = 0x21A,
    LI_XBOX_PAD1_BUTTON_B = 0x21B,
    LI_XBOX_PAD1_BUTTON_X = 0x21C,
    LI_XBOX_PAD1_BUTTON_Y = 0x21D,
    LI_XBOX_PAD1_BUTTON_BLACK = 0x21E,
    LI_XBOX_PAD1_BUTTON_WHITE = 0x21F,
    LI_XBOX_PAD1_BUTTON_LEFT_TRIGGER = 0x220,
    LI_XBOX_PAD1_BUTTON_RIGHT_TRIGGER = 0x221,
    LI_XBOX_PAD1_BUTTON_START = 0x222,
    LI_XBOX_PAD1_BUTTON_BACK = 0x223,
    LI_XBOX_PAD1_BUTTON_LEFT_THUMB = 0x224,
    LI_XBOX_PAD1_BUTTON_RIGHT_THUMB = 0x225,

    // Nintendo DS.
    LI_NDS_PAD1_BUTTON_B = 0x21A,
    LI_NDS_PAD1_BUTTON_X = 0x21B,
    LI_NDS_PAD1_BUTTON_A = 0x21C,
    LI_NDS_PAD1_BUTTON_Y = 0x21D,
    LI_NDS_PAD1_BUTTON_START = 0x21E,
    LI_NDS_PAD1_BUTTON_SELECT = 0x21F,
    LI_NDS_PAD1_BUTTON_L = 0x220,
    LI_NDS_PAD1_BUTTON_R = 0x221,

    LI_NUM_INPUT_TYPES = 0x23E,
};

enum lInputStatus {
    LI_STATUS_OK = 0,
    LI_STATUS_ERROR = 1,
    LI_STATUS_PROCESSING = 2,
    LI_STATUS_DISCONNECTED = 3,
    LI_STATUS_UNKNOWN = 4,
};

enum lInputDeviceType {
    LI_DEVICE_KEYBOARD = 0,
    LI_DEVICE_MOUSE = 1,
    LI_DEVICE_JOYSTICK = 2,
    LI_DEVICE_CONTROLPAD = 3,
    LI_WIN32_DEVICE_X360_GAMEPAD = 4,
    LI_PS2_DEVICE_DUALSHOCK = 5,
    LI_WII_DEVICE_WIIMOTE = 6,
    LI_WII_DEVICE_WIIMOTE_NUNCHUK = 7,
    LI_WII_DEVICE_WIIMOTE_CLASSIC = 8,
    LI_WII_DEVICE_WIIMOTE_FUTURE = 9,
    LI_WII_DEVICE_WIIMOTE_MASTER = 10,
    LI_WII_DEVICE_WIIMOTE_UNKNOWN = 11,
    LI_DEVICE_UNKNOWN = 12,
};

class lInputDevice;

// An input system: the table and the device operations a platform fills in.
class lInputSystemBase {
public:
    static constexpr u32 kNumPads = 8;

    lInputSystemBase();
    virtual ~lInputSystemBase();
    lInputSystemBase(const lInputSystemBase&) = delete;
    lInputSystemBase& operator=(const lInputSystemBase&) = delete;

    virtual bool Init(void* arg) = 0;
    virtual void Deinit() = 0;
    // Reads the devices and writes the table; once a frame.
    virtual void Update() = 0;
    // Told true when the system is selected, false when it is deselected.
    virtual void GlobalFocus(bool focus) = 0;
    virtual u32 NumDevices() = 0;
    virtual lInputDevice* GetDevice(unsigned int index) = 0;
    virtual lInputStatus CheckStatus(unsigned int channel) = 0;
    virtual lInputDeviceType CheckType(unsigned int channel) = 0;
    virtual const u8* GetKeyScanCodeBuffer(int* count) = 0;
    virtual const char* GetKeyAsciiBuffer(int* count) = 0;
    virtual char ScanToAscii(u8 scanCode, bool shift) = 0;
    virtual void ClearKeyBuffers() = 0;
    virtual void Vibrate(u8 a, u8 b) = 0;

    // The table entry for (type, pad). A slot above 573 or a pad above 7 reads 0.0.
    float GetInputState(lInputType type, unsigned int pad) const {
        if ((u32)type >= LI_NUM_INPUT_TYPES || pad >= kNumPads) return 0.0f;
        return _inputStateTable[pad * LI_NUM_INPUT_TYPES + type];
    }
    // Writes the entry; a slot above 573 or a pad above 7 is ignored.
    void SetInputState(lInputType type, float value, unsigned int pad) {
        if ((u32)type >= LI_NUM_INPUT_TYPES || pad >= kNumPads) return;
        _inputStateTable[pad * LI_NUM_INPUT_TYPES + type] = value;
    }

    // Makes system the selected one (lInput), telling the previous selection it lost the focus
    // and the new one it has it. Selecting the system already selected does nothing. Neither
    // initialises nor shuts anything down.
    static void Select(lInputSystemBase* system);

    // Not read on this platform.
    u32 _keyRepeatDelay = 250;
    u32 _keyRepeatRate = 90;
    bool _extendedAsciiState = true;
    // Row = pad, column = slot.
    float _inputStateTable[kNumPads * LI_NUM_INPUT_TYPES] = {};
};

// The selected input system; null until one is selected.
extern lInputSystemBase* lInput;

} // namespace Tarko_lib
