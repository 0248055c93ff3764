#pragma once
// Chapter 2's bird-song pairs (game 4): twenty birds, ten songs, each song sung by two birds. A
// clicked bird sings, opens and closes its beak in its song's rhythm and shows the song's three notes
// beside it in one of four note groups. Two birds of one song are a pair: when both have finished
// singing they fly to the HUD like found objects and leave the scene; two birds of different songs
// show their notes for 1.4 s. The paired birds are kept in the game record, so a visit shows only the
// birds still to be paired; the last flight's arrival completes the level.
#include <array>

#include "engine/core/cTimer.h"
#include "game/play/cPuzzleScene.h"
#include "platform/d3dx9.h"

class cTexture;
class cGUIMenu;
class iGUIComponent;

class cChapter2Game5 : public cPuzzleScene {
public:
    static constexpr int BIRDS = 20;
    static constexpr int FIRST_BIRD = 100;        // components 100-119
    static constexpr int SONGS = 10;
    static constexpr int SONG_RECORDS = 11;       // the last one stays empty
    static constexpr int STEPS = 20;
    static constexpr int MAP_SIZE = 10;
    static constexpr int GROUPS = 4;
    static constexpr int NOTES = 5;               // note pictures per group, components 100 x (g + 2) + n
    static constexpr int NOTE_SLOTS = 10;
    static constexpr int NOTE_POINTS = 10;
    static constexpr int RETRY = 100;             // the click value of the scene's own retry
    static constexpr float MISMATCH_SECONDS = 1.4f;
    static constexpr float SECOND_FLIGHT_DELAY = 0.25f;
    static constexpr float NOTE_STAGGER = 0.1f;   // seconds between the notes of a group, by slot
    static constexpr float RESTART_FADE = 0.1f;   // a song still sounding fades out this fast first

    struct BeakStep {
        float open = 0.05f;
        float closed = 0.05f;
    };

    struct SongRecord {
        float total = 0.0f;  // seconds of every open and closed time
        int stepCount = 0;
        int sound = -1;
        std::array<BeakStep, STEPS> steps{};
        std::array<int, MAP_SIZE> noteMap{};  // the note slot showing the song's note j, -1 for none
        void Reset();
        void AddStep(float open, float closed);
        // Entries that are not negative.
        int MapCount() const;
    };

    struct NoteGroup {
        bool free = true;
        std::array<iGUIComponent*, NOTE_SLOTS> slots{};
        void Clear();
        // Into the first empty slot, hidden at alpha 0.
        void Add(iGUIComponent* note);
        // Hides the group's notes, then shows the note of slot map[j] at points[j] for each point.
        void PlaceNotes(int count, const D3DXVECTOR2* points, const std::array<int, MAP_SIZE>& map);
        bool AnyVisible() const;
    };

    struct BirdRecord {
        cTimer countdown;  // the song's length, run down while the bird sings
        bool present = true;
        std::array<D3DXVECTOR2, NOTE_POINTS> points{};
        int noteCount = 0;
        iGUIComponent* component = nullptr;
        cTexture* singing = nullptr;
        cTexture* resting = nullptr;
        SongRecord* song = nullptr;
        NoteGroup* group = nullptr;
        void Reset();
        // The first point as given; each further one keeps its y and stands noteSpacing right of
        // the one before.
        void AddNote(const D3DXVECTOR2& point, float noteSpacing);
    };

    // A paired bird as the record keeps it: its component id (activeItems).
    struct PairedBird {
        int id = 0;
    };
    static const cRecordCodec<PairedBird, 1> kPairedCodec;

    cChapter2Game5();
    ~cChapter2Game5() override;

    // Selection, groups, songs and birds reset, the songs defined, then the scene built.
    void Load() override;

    // The bird of the component id, or null.
    BirdRecord* FindBird(int componentId);
    const BirdRecord& GetBird(int i) const;
    const SongRecord& GetSong(int k) const;
    const NoteGroup& GetGroup(int g) const;
    // The first and second selected bird, or null.
    const BirdRecord* GetFirst() const { return m_first; }
    const BirdRecord* GetSecond() const { return m_second; }
    int GetFlightsPending() const { return m_flightsPending; }
    // The world width of 32 pixels times 0.6: the distance between a bird's notes.
    static float NoteSpacing();

protected:
    void BuildScene() override;
    void ResetMembers() override;
    void SetUpFromState() override;
    bool OnSceneEvent(int id, void* data, int value) override;
    void UnloadScene() override;

private:
    void DefineSongs();
    void BuildBirds();
    void BuildNotes();
    void RestoreRemovedBirds();
    void RecordRemovedBird(int componentId);
    void CheckAllRemoved();
    bool AllRemoved() const;

    void SelectBird(int componentId, int value);
    void ShowNotes(BirdRecord& bird, int mode);
    void HideNotes(BirdRecord* bird);
    void BeakOpens(BirdRecord& bird, int step);
    void BeakCloses(BirdRecord& bird, int step);
    void NoteIn(iGUIComponent* note);
    void NoteOut(iGUIComponent* note, int group);
    void NoteGone(void* animator);
    void PairFound();
    void FlyBird(iGUIComponent* component, int value);
    void Arrived(void* animator);
    void MismatchOver();
    void CancelSelection();

    // The record the event's data names, or null (a stale or foreign pointer).
    BirdRecord* BirdOf(const void* data);
    BirdRecord* BirdOfComponent(const void* component);
    bool IsNote(const void* component) const;
    bool SameSongSelected() const;

    std::array<NoteGroup, GROUPS> m_groups{};
    std::array<SongRecord, SONG_RECORDS> m_songs{};
    std::array<BirdRecord, BIRDS> m_birds;
    BirdRecord* m_first = nullptr;
    BirdRecord* m_second = nullptr;
    int m_flightsPending = 0;
};
