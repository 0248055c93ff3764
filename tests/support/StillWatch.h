#pragma once
// Whether an act (a click that should do nothing) changed what a player sees or hears: the shown
// menus are looked at over a stretch of frames without the act and again over as many after it. A
// component drawn alike through the stretch without it is still; one of those drawn otherwise after
// the act (its picture or words, box, texture corners, colour, alpha, blend or turn, or its own place,
// size, colour and alpha) is a change the act made, and so is a sound started while the act runs that
// the stretch without it did not start. What moves by itself (a sway, an animation, a particle, the
// clock) is not still, so it is left out. The pointer's own menu is left out too (it follows the
// mouse). So the watch does not see: a change to what moves by itself or to the pointer, a sound
// started after the act's own few frames, or a flash shorter than the gap between two looks.
#include <functional>
#include <map>
#include <set>
#include <string>

#include <gtest/gtest.h>

class iGUIComponent;

namespace twtest {

class cSoundSpy;

// What the shown menus draw now, by component: each entry it submits and its own state, one line
// each, under its menu's and its own id.
struct DrawnLooks {
    std::map<const iGUIComponent*, std::string> looks;
    std::map<const iGUIComponent*, std::string> names;  // "menu/component"
};
DrawnLooks LookAtShownMenus();

// `pass` lets frames go by without input; `act` does the act (and the frames it takes). The shown
// menus are looked at, then `looks` times after a pass without the act, then the act and `looks`
// times after a pass again: every look after the act must match the last one before it on each
// still component; a sound started while `act` runs must have started in the stretch before it too.
::testing::AssertionResult ActChangesNothingStill(const std::function<::testing::AssertionResult()>& pass,
                                                  const std::function<::testing::AssertionResult()>& act,
                                                  const cSoundSpy& spy, int looks = 6);

}  // namespace twtest
