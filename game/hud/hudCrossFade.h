#pragma once
// The cross-fade of a text and its partner, shared by every such pair of the HUD (task text and
// counter, task rows and their spare row, the inventory name line, the hint count): the partner
// takes over the old text and fades out over it while the main text fades in with the new one.
class cText;

// The partner becomes visible with the main text's current text and fades from 1 to 0 (posting
// partnerFinish at the end, -1 for none); the main text takes newText (null keeps its text) and
// fades from 0 to alpha. Both fades last the given time and take their first step at once, so a
// time of 0 or less swaps the texts in this frame. A null text of either does nothing.
void CrossFadeText(cText* main, cText* partner, const wchar_t* newText, float seconds, float alpha,
                   int partnerFinish);
