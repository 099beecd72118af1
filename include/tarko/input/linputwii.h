// The console's input system: up to four remotes, read through the remote libraries once a
// frame into rows 0-3 of the table.
#pragma once
#include "sdk/kpad.h"
#include "tarko/input/linput.h"

namespace Tarko_lib {

class lInputSystemWII : public lInputSystemBase {
public:
    static constexpr u32 kNumChannels = 4;

    lInputSystemWII() = default;
    ~lInputSystemWII() override = default;

    // Brings the remote libraries up, once per program; answers true.
    bool Init(void* arg) override;
    // Logs only: the remote libraries stay up.
    void Deinit() override;
    // For each channel with a record this frame: button slots on a change of their bit, then
    // the motion sensors and the pointer (the mouse axes).
    void Update() override;
    void GlobalFocus(bool) override {}
    u32 NumDevices() override { return kNumChannels; }
    lInputDevice* GetDevice(unsigned int) override { return nullptr; }
    // From the channel's last record: absent, an unknown device, or what WPADProbe says.
    lInputStatus CheckStatus(unsigned int channel) override;
    lInputDeviceType CheckType(unsigned int channel) override;
    const u8* GetKeyScanCodeBuffer(int*) override { return nullptr; }
    const char* GetKeyAsciiBuffer(int*) override { return nullptr; }
    char ScanToAscii(u8, bool) override { return 0; }
    void ClearKeyBuffers() override {}
    void Vibrate(u8, u8) override {}

    // The record of the last frame each channel was read: the reference for button edges and
    // for the status and type answers.
    static KPADStatus s_lastStatus[kNumChannels];
    static bool s_bInit;
};

} // namespace Tarko_lib
