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
//
// Why DemoTarget: the demonstration decides what to type and when; the window
// knows how its controls do it. Through this small interface the demonstration
// needs nothing of the window's widgets, the two do not include each other, and
// the mask generation and the order of a step are tested with a fake target that
// records the calls (DemoMode_test.cpp). A new action of the demonstration is a
// new member here, filled in by TfrmMain (MainUnit.cpp: DemoTargetOfWindow) and by
// the fake.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

// What the demonstration asks of the window: one callable each, which the window
// fills in with its own controls and a test with a recorder.
struct DemoTarget {
    // A search runs: a step would overwrite the line it searches.
    std::function<bool()> busy;
    // The active tab has an input line and a Search button to type into and press.
    std::function<bool()> canType;
    // Puts text (Windows-1252) into the active tab's input line in place of what it
    // holds; an empty text clears the line.
    std::function<void(const std::string&)> type;
    // Presses the active tab's Search button.
    std::function<void()> search;
    // Whether the synonyms panel is switched on.
    std::function<bool()> synonymsOn;
    // The synonym link of the first marked word in the results of the tab on show,
    // if it has one.
    std::function<std::optional<int32_t>()> firstMarkedWord;
    // Shows the synonyms at link in the synonyms panel, from the group's heading.
    std::function<void(int32_t)> showSynonyms;
};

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
void DemoStep(const DemoTarget& target);
// Waits milliseconds by the platform clock, letting the window paint, until the
// user presses a key or clicks.
void DemoPause(unsigned milliseconds);
// Makes the mask sequence repeatable (tests).
void SeedDemoRandom(unsigned seed);
