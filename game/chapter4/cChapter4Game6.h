#pragma once
// Chapter 4's flute melody puzzle (game 5): the player listens to a short melody and plays it back on
// a flute with seven holes. Seven fixed melodies of growing length come in turn; each one repeated in
// full lights one of seven spots in the picture above the flute, and the seventh completes the stage.
// A wrong note tints the flute red and fades it out and back; the first wrong note of a profile
// explains the game once. The record keeps the number of melodies played, so a visit resumes there.
#include <array>
#include <vector>

#include "engine/core/cTimer.h"
#include "game/play/cPuzzleScene.h"

class cGUIMenu;
class iGUIComponent;

class cChapter4Game6 : public cPuzzleScene {
public:
    static constexpr int HOLES = 7;
    static constexpr int MELODIES = 7;
    static constexpr int SPOTS = 7;
    static constexpr int NOTE_COPIES = 3;

    // Components of the scene menu.
    static constexpr int SHINE_FIRST = 100;
    static constexpr int OBJECT_FIRST = 200;
    static constexpr int DARK_FIRST = 300;
    static constexpr int FLUTE_LIGHT = 399;
    static constexpr int FLUTE_LEFT = 400;
    static constexpr int FLUTE_RIGHT = 401;
    static constexpr int CLICK_FIRST = 500;
    static constexpr int HOLE_FIRST = 600;
    static constexpr int LISTEN_FIRST = 700;
    static constexpr int LISTEN_LAST = 708;
    static constexpr int LISTEN_LAYER_FIRST = 2000;  // the areas of melody r lie in layer 2000 + r
    static constexpr int NOTE_EMITTER_FIRST = 2000;
    static constexpr int LIGHT_UP_FIRST = 4000;
    static constexpr int SPARK_FIRST = 5000;
    static constexpr int CURSOR_SPARKLE = 9999;

    static constexpr float FLASH_SECONDS = 0.3f;

    // One melody: up to 25 notes, each a hole and the time to the next note's start.
    class cMelody {
    public:
        static constexpr int MAX_NOTES = 25;

        // Appends a note; a 26th is reported and dropped.
        void AddNote(int hole, float seconds);
        // When the note starts: the lengths of the notes before it. An index at or beyond the count is
        // reported and taken as the last note.
        float GetNoteStart(int index) const;
        int GetCount() const { return m_count; }
        // The hole of the note (-1 outside the melody).
        int GetHole(int index) const;
        void Clear() { m_count = 0; }

    private:
        int m_count = 0;
        std::array<int, MAX_NOTES> m_holes{};
        std::array<float, MAX_NOTES> m_lengths{};
    };

    cChapter4Game6();
    ~cChapter4Game6() override;

    // The flute's notes first (three ids per hole, each its own copy), then the kit's Load.
    void Load() override;

    // Reads and writes the saved state: melodies played (0 to 7) and the tip bit.
    void LoadProgress();
    void SaveProgress();
    // The skip cost for the melodies played.
    void UpdateSkipCost();
    // The skip cost in minutes for a base and the melodies played (at most six weigh in).
    static int SkipCostFor(int base, int completedMelodies);
    // One note's sound and picture; a wrong one only sparkles once.
    void PlayNote(int hole, bool wrong);
    // The shine of the spot fades in, its dark cover out, its sparks start.
    void LightSpot(int spot);
    // One note played by the player, judged against the current melody.
    void CheckPlayedNote(int hole);

    const cMelody& GetMelody(int r) const { return m_melodies[static_cast<size_t>(r)]; }
    int GetCompletedMelodies() const { return m_completedMelodies; }
    const std::vector<int>& GetPlayedNotes() const { return m_playedNotes; }
    bool IsTipShown() const { return m_tipShown; }
    bool IsSpotPulsing(int spot) const;
    // The effects-channel id of a copy of a hole's note.
    static int NoteSound(int hole, int copy);
    // The melody count the record holds, as the scene reads it (0 to 7).
    static int ReadCompletedMelodies(const cGameProgress& record);

protected:
    void BuildScene() override;
    void ResetMembers() override;
    void SetUpFromState() override;
    bool OnSceneEvent(int id, void* data, int value) override;
    void UpdateScene() override;
    void UnloadScene() override;

private:
    struct cSpotPulse {
        float phase = 0.0f;
        bool active = false;
    };

    void Listen();
    void NoteDue(int index);
    void MelodyPlayed();
    void FlashDone(void* animator);
    void WrongNote(int hole);
    void MelodyComplete();
    void ShineDone(void* animator);
    void FadedOut();
    void FadeBack();
    void Untint();
    void FluteBack();
    void Finish();
    void Chime();
    void Hover();
    void TaskPanel(int value);
    void SetFluteColour(int red, int green, int blue);
    void FinishStage();

    const cMelody* CurrentMelody() const;

    bool m_tipShown = false;
    float m_savedLightAlpha = 0.0f;
    cTimer m_pulseTimer;
    int m_completedMelodies = 0;
    int m_demoHighlightsFinished = 0;
    int m_demoNotesPlayed = 0;
    std::vector<int> m_playedNotes;
    std::array<cMelody, MELODIES> m_melodies{};
    std::array<cSpotPulse, SPOTS> m_pulses{};
    // The stage's finish ran this visit: a doubled skip finds nothing to do.
    bool m_finished = false;
    // A melody is being played to the player with the pointer faded out.
    bool m_cursorFadedOut = false;
};
