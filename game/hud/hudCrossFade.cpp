/*
 * Runs the HUD's text cross-fades through each text's own animator, stepping every fade once
 * straight away; a text that has no animator keeps its current alpha.
 */
#include "game/hud/hudCrossFade.h"

#include "engine/gui/cGUIAnimator.h"
#include "engine/gui/cText.h"

namespace {
void FadeAtOnce(cText* text, float from, float to, float seconds, int finish) {
    cGUIAnimator* animator = text->GetAnimator();
    if (!animator) return;
    animator->FadeAlpha(from, to, seconds, finish, 0, 0.0f);
    animator->UpdateFade();
}
}  // namespace

void CrossFadeText(cText* main, cText* partner, const wchar_t* newText, float seconds, float alpha,
                   int partnerFinish) {
    if (!main || !partner) return;
    partner->SetVisible(true);
    // Copied before main takes newText, so the partner holds the old text.
    partner->SetText(main->GetText());
    FadeAtOnce(partner, 1.0f, 0.0f, seconds, partnerFinish);
    if (newText) main->SetText(newText);
    FadeAtOnce(main, 0.0f, alpha, seconds, -1);
}
