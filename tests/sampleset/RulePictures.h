#pragma once
// The solid pictures the click-area check's rule tests draw with, each written under the test's own
// folder: a red one and a green one to tell apart on the frame.
#include "support/GameDataFixtures.h"

namespace rulepictures {

const wchar_t* const kRed = L"data/rules/red.png";
const wchar_t* const kGreen = L"data/rules/green.png";
inline const twtest::SolidPicture kRedPicture{kRed, 32, 32, 0xFFE02020u};
inline const twtest::SolidPicture kGreenPicture{kGreen, 32, 32, 0xFF20C040u};

}  // namespace rulepictures
