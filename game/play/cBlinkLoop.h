#pragma once
// A picture that blinks for as long as its screen shows, as a loop of five chained events: the
// first hides it and waits, the second fades it in, the third holds it, the fourth fades it out and
// the fifth waits a short gap before the first comes again. A screen keeps one constant record per
// loop and hands each event it receives to Step; the ids stay the screen's own.
class iGUIComponent;

struct cBlinkLoop {
    static constexpr int STEP_COUNT = 5;

    int menu;
    int component;
    int events[STEP_COUNT];  // hide-and-wait, fade in, hold, fade out, gap
    float waitMin;           // seconds hidden, drawn between the two; equal bounds wait exactly that
    float waitMax;
    float fade;              // seconds of each fade
    float fadeStep;          // the fades advance only this often
    float hold;              // seconds shown
    float gap;               // seconds hidden before the next wait
    // The same picture in the other copy of a scene shown twice (-1: none): every step hides and
    // fades it with the first one; only the first one's fades carry the loop's events.
    int twin = -1;

    bool Owns(int id) const;
    // Runs the step of the id and gives true; false (nothing done) for an id not its own.
    bool Step(int id) const;
    // Takes its events out of this frame's list, cancels their delayed copies and stops the
    // picture's fade: the loop stops wherever it was, and a fresh start afterwards runs alone.
    void Stop() const;
    // Posts the first event, at once or after the delay.
    void Start(float delay = 0.0f) const;

private:
    iGUIComponent* Picture() const;
    iGUIComponent* Twin() const;
};
