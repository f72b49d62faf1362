// The self-playing showroom demonstration: started with the argument "DEMO" (in
// any case), the window types a random mask into the active tab and searches it
// whenever it has been left idle, shows the synonyms of the first marked word,
// and pauses two seconds.
//
// Idle means the event loop ran out of events and was about to wait: the event
// dispatcher's aboutToBlock stands for the idle handler. The pause goes through
// the platform clock, so tests advance it; the window keeps painting during it,
// and the first key or click of the user ends it and is handled at once. No step
// starts while a modal window or a menu is open.
#pragma once

#include <string>
#include <vector>

class TfrmMain;

// The characters a demonstration mask is drawn from: 21 letters, 13 "*", 54 "?".
inline constexpr const char* DemoAlphabet =
    "ABCDEFGHIJKLMNOPQRSTU***??????????????******????????????????????????????????????????****";

// Decides the mode from the command-line arguments (the program name excluded)
// and seeds the random generator from the clock when it is on.
void InitDemoMode(const std::vector<std::string>& arguments);
bool DemoModeOn();
void SetDemoMode(bool on);

// DemoIdle: the event queue has run empty since the last step.
bool DemoIdle();
void DemoIdleHandler();

// One demonstration step (from the window's 500-ms timer); nothing unless the
// mode is on and the program was idle.
void DemoStep(TfrmMain& form);
// Waits milliseconds by the platform clock, letting the window paint, until the
// user presses a key or clicks.
void DemoPause(unsigned milliseconds);
// Makes the mask sequence repeatable (tests).
void SeedDemoRandom(unsigned seed);
