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
// new member here, implemented by TfrmMain (MainUnit.cpp) and by the fake.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// What the demonstration asks of the window.
class DemoTarget {
  public:
    virtual ~DemoTarget() = default;
    // A search runs: a step would overwrite the line it searches.
    virtual bool DemoBusy() const = 0;
    // The active tab has an input line and a Search button to type into and press.
    virtual bool DemoCanType() const = 0;
    // Puts text (Windows-1252) into the active tab's input line in place of what it
    // holds; an empty text clears the line.
    virtual void DemoType(const std::string& text) = 0;
    // Presses the active tab's Search button.
    virtual void DemoSearch() = 0;
    // Whether the synonyms panel is switched on.
    virtual bool DemoSynonymsOn() const = 0;
    // The synonym link of the first marked word in the results of the tab on show,
    // if it has one.
    virtual std::optional<int32_t> DemoFirstMarkedWord() const = 0;
    // Shows the synonyms at link in the synonyms panel, from the group's heading.
    virtual void DemoShowSynonyms(int32_t link) = 0;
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
void DemoStep(DemoTarget& target);
// Waits milliseconds by the platform clock, letting the window paint, until the
// user presses a key or clicks.
void DemoPause(unsigned milliseconds);
// Makes the mask sequence repeatable (tests).
void SeedDemoRandom(unsigned seed);
