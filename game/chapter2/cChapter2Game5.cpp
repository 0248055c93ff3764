/*
 * Runs a bird-song pairing puzzle: twenty birds, each given one of ten songs by the table so that
 * every song belongs to exactly two birds, must be matched by ear. Clicking a bird plays its song
 * sound, steps its beak through the song's open and closed delays by events it posts to itself,
 * and fades in its notes from a free note group. A second bird with the same song makes a pair
 * once both songs have ended; a different song hides both sets of notes after MISMATCH_SECONDS.
 * m_first and m_second hold the selection, m_groups the pools of note components, and
 * m_flightsPending the flights still under way. Paired birds fly off through the found-object
 * flight, their ids are appended to the record's activeItems so a later build hides them again,
 * and the puzzle completes once no bird is present.
 */
#include "game/chapter2/cChapter2Game5.h"

#include <cwchar>
#include <iterator>

#include "engine/core/cLogger.h"
#include "engine/core/easing.h"
#include "engine/core/screenCoords.h"
#include "engine/framework/FrameworkIds.h"
#include "engine/framework/cEventQueue.h"
#include "engine/graphics/cTextureList.h"
#include "engine/gui/cGUIAnimator.h"
#include "engine/gui/cGUIManager.h"
#include "engine/gui/cGUIMenu.h"
#include "engine/gui/cGivenPictures.h"
#include "engine/gui/cImage.h"
#include "engine/gui/iGUIComponent.h"
#include "engine/sound/cSoundEngine.h"
#include "game/chapter2/Chapter2Ids.h"
#include "game/hud/HudIds.h"
#include "game/hud/cUICartridge.h"
#include "game/play/cSceneBuilder.h"
#include "game/play/cSceneMenu.h"
#include "game/play/sceneHelpers.h"
#include "game/profiles/cGameProgress.h"

using namespace menutables;

namespace {

// The reports of this module keep their numbers, so a log reads the same on every build.
const char kModule[] = "cChapter2Game5";
// The note groups report under this name through LogError; the birds and the scene report under
// kModule through LogErrorWithEvents.
const char kModuleNotes[] = "cchapter2game5";
// Each report passes one of these numbers with its module name; some are shared, such as
// kLineSongWithoutSound by two checks in SelectBird and kLineRecordedNoBird by both the codec read
// and the missing-bird check.
const int kLineEleventhNote = 28;
const int kLineNoBirdComponent = 46;
const int kLineNotePlaced = 49;
const int kLineNoSingingPicture = 52;
const int kLineTooFewNotes = 56;
const int kLineTooManyNotes = 61;
const int kLineGroupEmpty = 79;
const int kLineGroupShort = 84;
const int kLineMapShort = 106;
const int kLineMapSlotEmpty = 155;
const int kLineShowWithoutNotes = 775;
const int kLineNoFreeGroup = 790;
const int kLineMatchWithoutPair = 807;
const int kLineNotSelected = 822;
const int kLineSelectNoBird = 882;
const int kLineSongWithoutSound = 950;
const int kLineBadRetry = 972;
const int kLineSingWithoutNotes = 987;
const int kLineMismatchWithoutPair = 1178;
const int kLineClickNoBird = 1244;
const int kLinePairWithoutBirds = 1359;
const int kLineRecordedNoBird = 1476;

// The folder the builders take pictures from, given to kDesc as well.
const wchar_t kFolder[] = L"data/chapter2/game5/";

// The layers of the backgrounds, of the plants with the overlay, and of the notes.
constexpr int LAYER_BACKGROUND = 1005;
constexpr int LAYER_PLANTS = 1006;
constexpr int LAYER_NOTES = 1007;
// A shown note bobs from y - NOTE_BOB to y + NOTE_BOB, with ENDLESS passed as the duration of that
// move, and fades in or out over NOTE_FADE_SECONDS.
constexpr float NOTE_BOB = 0.007f;
constexpr float NOTE_FADE_SECONDS = 0.3f;
constexpr float ENDLESS = 10000.0f;

// ---- pictures: backgrounds opaque, then each bird's resting and singing picture, plants, overlay,
// notes ----
#define BIRD_PICTURES(i) {L"bird" #i "c.png"}, {L"bird" #i "u.png"}
// BIRD_PICTURES pastes the index into two names, so BIRD_PICTURES(3) yields bird3c.png and
// bird3u.png, the same names BuildBirds formats for bird 3's resting and singing picture.
constexpr PictureRow kPictures[] = {
    {L"back0.png", 23}, {L"back1.png", 23}, {L"back2.png", 23},
    BIRD_PICTURES(0),  BIRD_PICTURES(1),  BIRD_PICTURES(2),  BIRD_PICTURES(3),  BIRD_PICTURES(4),
    BIRD_PICTURES(5),  BIRD_PICTURES(6),  BIRD_PICTURES(7),  BIRD_PICTURES(8),  BIRD_PICTURES(9),
    BIRD_PICTURES(10), BIRD_PICTURES(11), BIRD_PICTURES(12), BIRD_PICTURES(13), BIRD_PICTURES(14),
    BIRD_PICTURES(15), BIRD_PICTURES(16), BIRD_PICTURES(17), BIRD_PICTURES(18), BIRD_PICTURES(19),
    {L"plant0.png"}, {L"plant1.png"}, {L"plant2.png"}, {L"plant3.png"}, {L"plant4.png"},
    {L"plant5.png"}, {L"plant6.png"}, {L"plant7.png"}, {L"overlay0.png"},
    {L"note0.png"}, {L"note1.png"}, {L"note2.png"}, {L"note3.png"}, {L"note4.png"},
};
#undef BIRD_PICTURES

// One sound per song; DefineSongs gives song k the sound SOUND_BIRDSONG_FIRST + k, which is the
// k-th entry here.
constexpr int kSounds[] = {SOUND_BIRDSONG_FIRST,     SOUND_BIRDSONG_FIRST + 1, SOUND_BIRDSONG_FIRST + 2,
                           SOUND_BIRDSONG_FIRST + 3, SOUND_BIRDSONG_FIRST + 4, SOUND_BIRDSONG_FIRST + 5,
                           SOUND_BIRDSONG_FIRST + 6, SOUND_BIRDSONG_FIRST + 7, SOUND_BIRDSONG_FIRST + 8,
                           SOUND_BIRDSONG_FIRST + 9};

// ---- songs: the beak's (open, closed) steps and which note slots show the three notes ----
struct StepRun {
    // How many times the (open, closed) step is repeated.
    int repeat;
    // The delays the beak stays open and then closed for this step.
    float open, closed;
};
// A song row: up to three runs and the note slots shown for its three points.
struct SongRow {
    // Runs not written in a row are zero, so with repeat 0 they add no step.
    StepRun runs[3];
    // Slot indices into a note group, one per note point; slot n holds note n when all notes were
    // built.
    int noteMap[3];
};
// Worked example, song 0: 1 + 9 + 1 = 11 steps, total 0.2 + 9 × 0.1 + 0.041 = 1.141; its notes are
// slots 0, 1 and 3. Song 4 has a single step of (0.3, 0.001).
constexpr SongRow kSongRows[cChapter2Game5::SONGS] = {
    {{{1, 0.1f, 0.1f}, {9, 0.04f, 0.06f}, {1, 0.04f, 0.001f}}, {0, 1, 3}},
    {{{1, 0.1f, 0.1f}, {3, 0.06f, 0.06f}, {1, 0.06f, 0.001f}}, {2, 1, 0}},
    {{{1, 0.2f, 0.15f}, {1, 0.2f, 0.1f}, {1, 0.2f, 0.001f}}, {4, 3, 2}},
    {{{1, 0.3f, 0.5f}, {1, 0.2f, 0.45f}, {1, 0.2f, 0.001f}}, {1, 0, 3}},
    {{{1, 0.3f, 0.001f}}, {3, 4, 2}},
    {{{5, 0.06f, 0.06f}, {1, 0.08f, 0.001f}}, {0, 2, 1}},
    {{{6, 0.12f, 0.12f}, {1, 0.12f, 0.001f}}, {2, 4, 1}},
    {{{1, 0.3f, 0.6f}, {1, 0.67f, 0.001f}}, {4, 0, 3}},
    {{{1, 0.4f, 0.001f}}, {1, 3, 4}},
    {{{1, 0.3f, 0.55f}, {1, 0.3f, 0.001f}}, {3, 2, 0}},
};

// ---- birds ----
struct BirdRow {
    // The bird's position.
    Point at;
    // The fixed hit rectangle given with HIT_FIXED.
    Rect hit;
    // Index into the songs; equal indices make two birds a pair.
    int song;
    // Where the three notes start; BuildBirds respaces them along x.
    Point notes[3];
};
// Each song index 0 to 9 occurs in exactly two rows, e.g. song 4 in rows 0 and 19, so every bird
// has one partner.
constexpr BirdRow kBirdRows[cChapter2Game5::BIRDS] = {
    {{0.3252f, -0.0981f}, {0.3098f, -0.1482f, 0.458f, -0.3098f}, 4,
     {{0.3249f, -0.2579f}, {0.3249f, -0.2656f}, {0.3249f, -0.2617f}}},
    {{-0.3714f, 0.0404f}, {-0.3695f, -0.0115f, -0.2579f, -0.1424f}, 0,
     {{-0.3811f, -0.0943f}, {-0.3811f, -0.1097f}, {-0.3811f, -0.1035f}}},
    {{0.535f, -0.0327f}, {0.5408f, -0.0943f, 0.6466f, -0.2155f}, 5,
     {{0.5204f, -0.1978f}, {0.5204f, -0.2055f}, {0.5204f, -0.1901f}}},
    {{-0.2329f, -0.1328f}, {-0.1925f, -0.127f, -0.0674f, -0.254f}, 3,
     {{-0.2044f, -0.1995f}, {-0.2044f, -0.2187f}, {-0.2044f, -0.2183f}}},
    {{0.3984f, 0.1232f}, {0.4446f, 0.1251f, 0.5697f, 0.0f}, 3,
     {{0.443f, 0.0506f}, {0.443f, 0.0327f}, {0.443f, 0.0287f}}},
    {{0.1328f, -0.3657f}, {0.1713f, -0.4215f, 0.331f, -0.5754f}, 1,
     {{0.1694f, -0.5138f}, {0.1694f, -0.5158f}, {0.1694f, -0.5158f}}},
    {{-0.2252f, 0.3445f}, {-0.1732f, 0.3464f, -0.0808f, 0.254f}, 9,
     {{-0.2001f, 0.2733f}, {-0.2001f, 0.2598f}, {-0.2001f, 0.2521f}}},
    {{0.2983f, 0.3868f}, {0.3175f, 0.383f, 0.3926f, 0.2714f}, 9,
     {{0.2813f, 0.31f}, {0.2813f, 0.2933f}, {0.2813f, 0.2933f}}},
    {{0.2521f, 0.2521f}, {0.2463f, 0.1944f, 0.3772f, 0.0481f}, 6,
     {{0.2567f, 0.1143f}, {0.2567f, 0.0931f}, {0.2567f, 0.0931f}}},
    {{-0.179f, 0.1559f}, {-0.1674f, 0.1232f, -0.0924f, -0.0058f}, 5,
     {{-0.2121f, 0.0389f}, {-0.2121f, 0.0235f}, {-0.2121f, 0.0235f}}},
    {{-0.51f, 0.535f}, {-0.483f, 0.5485f, -0.3272f, 0.3984f}, 1,
     {{-0.4857f, 0.4388f}, {-0.4857f, 0.4561f}, {-0.4857f, 0.4715f}}},
    {{-0.4696f, -0.2502f}, {-0.3426f, -0.2579f, -0.0481f, -0.4984f}, 8,
     {{-0.2848f, -0.3772f}, {-0.2848f, -0.3887f}, {-0.2848f, -0.3926f}}},
    {{0.6235f, 0.2617f}, {0.6274f, 0.2175f, 0.7217f, 0.0981f}, 6,
     {{0.6089f, 0.1368f}, {0.6089f, 0.1176f}, {0.6089f, 0.1157f}}},
    {{-0.0135f, 0.1463f}, {-0.0077f, 0.0366f, 0.2117f, -0.1886f}, 2,
     {{0.0369f, -0.1363f}, {0.0369f, -0.1594f}, {0.0419f, -0.1579f}}},
    {{-0.0443f, 0.3791f}, {-0.0135f, 0.3368f, 0.0577f, 0.1944f}, 0,
     {{-0.0464f, 0.2444f}, {-0.0464f, 0.2483f}, {-0.0464f, 0.2579f}}},
    {{0.0866f, -0.2232f}, {0.1155f, -0.2117f, 0.2944f, -0.3349f}, 2,
     {{0.1474f, -0.3145f}, {0.1474f, -0.3241f}, {0.1474f, -0.3087f}}},
    {{-0.229f, 0.5774f}, {-0.2232f, 0.5774f, -0.0654f, 0.4407f}, 7,
     {{-0.1782f, 0.4702f}, {-0.1782f, 0.4625f}, {-0.1782f, 0.4605f}}},
    {{0.4811f, -0.2521f}, {0.4984f, -0.2656f, 0.7121f, -0.4869f}, 8,
     {{0.5246f, -0.3816f}, {0.5246f, -0.397f}, {0.5246f, -0.397f}}},
    {{0.5562f, 0.5446f}, {0.5504f, 0.5235f, 0.6697f, 0.3387f}, 7,
     {{0.5396f, 0.4438f}, {0.5396f, 0.4245f}, {0.5396f, 0.4207f}}},
    {{0.0847f, 0.5677f}, {0.1078f, 0.5196f, 0.1905f, 0.3772f}, 4,
     {{0.08f, 0.4265f}, {0.08f, 0.4165f}, {0.087f, 0.4265f}}},
};

// ---- notes: picture, colour and the place they are made at ----
struct NoteRow {
    // The picture, the 0 to 255 colour given through SetColor255, and the place the note is built
    // at; PlaceNotes moves every note it shows.
    const wchar_t* picture;
    int red, green, blue;
    Point at;
};
// The five kinds of note; every group gets one of each.
constexpr NoteRow kNoteRows[cChapter2Game5::NOTES] = {
    {L"note0.png", 255, 44, 11, {0.448f, 0.0404f}},
    {L"note1.png", 255, 194, 0, {0.4811f, 0.0481f}},
    {L"note2.png", 0, 229, 249, {0.5004f, 0.0327f}},
    {L"note3.png", 118, 255, 1, {0.5369f, 0.0423f}},
    {L"note4.png", 255, 0, 234, {0.5369f, 0.0423f}},
};
// Gives each group a block of 100 ids from 200: NoteId(0, 3) is 203, NoteId(1, 0) is 300.
constexpr int NoteId(int group, int n) { return 100 * (group + 2) + n; }

// ---- the scene menu: backgrounds (the rows of the desc), then the birds, then these ----
constexpr ComponentRow Background(int id) {
    // The id serves as component id, picture index and tile index alike.
    const wchar_t* const pictures[] = {L"back0.png", L"back1.png", L"back2.png"};
    // Background(1) is component 1 showing back1.png as tile 1 of TILE_THIRDS.
    return {.base = {.id = id, .layer = LAYER_BACKGROUND, .pictures = {pictures[id]}, .sizeMode = SIZE_S},
            .tile = TILE_THIRDS,
            .tileIndex = id};
}
// The only rows of the desc; birds, plants and notes are built in BuildScene.
constexpr ComponentRow kBackgrounds[] = {Background(0), Background(1), Background(2)};

// A plant or overlay component on the plant layer; filter is off unless asked.
constexpr ComponentRow Plant(int id, const wchar_t* picture, Point at, bool filter = false) {
    return {.base = {.id = id, .layer = LAYER_PLANTS, .pictures = {picture}, .filter = filter, .at = at,
                     .sizeMode = SIZE_S}};
}
// Plants take ids 10000 to 10007 and the overlay 1000; plant 10007 and the overlay are the two
// filtered ones.
constexpr ComponentRow kPlantsAndOverlay[] = {
    Plant(10006, L"plant6.png", {-0.4734f, -0.3272f}),
    Plant(10007, L"plant7.png", {-0.5273f, -0.4542f}, true),
    Plant(10000, L"plant0.png", {-0.5254f, 0.4272f}),
    Plant(10005, L"plant5.png", {0.1848f, -0.3676f}),
    Plant(10001, L"plant1.png", {0.2848f, -0.0885f}),
    Plant(10002, L"plant2.png", {0.5312f, 0.5774f}),
    Plant(10003, L"plant3.png", {-0.4946f, 0.58f}),
    Plant(10004, L"plant4.png", {-0.4773f, -0.3349f}),
    Plant(1000, L"overlay0.png", {-0.4984f, 0.0885f}, true),
};

// A sway: the plant's id, the pivot it turns about, and the two values StartSway moves it between.
struct SwayRow {
    int plant;
    Point pivot;
    float from, to;
};
// Seven of the eight plants sway; plant 10007 and the overlay stay still.
constexpr SwayRow kSways[] = {
    {10000, {-0.6524f, 0.2021f}, -0.01f, 0.015f},  {10001, {0.8079f, -0.654f}, -0.01f, 0.02f},
    {10002, {0.8079f, 0.639f}, 0.01f, -0.01f},     {10003, {-0.4946f, 0.5774f}, 0.015f, -0.01f},
    {10004, {-0.5027f, -0.5754f}, -0.015f, 0.01f}, {10005, {0.4138f, -0.5697f}, 0.012f, -0.012f},
    {10006, {-0.2175f, -0.56f}, 0.025f, -0.01f},
};

// Panel, music, mode, back, clear, stage, the menu shown, then the click rate and the sways.
constexpr eAnnounce kAnnounce[] = {ANNOUNCE_PANEL, ANNOUNCE_MUSIC, ANNOUNCE_MODE, ANNOUNCE_BACK,
                                   ANNOUNCE_CLEAR, ANNOUNCE_STAGE, ANNOUNCE_SHOW, ANNOUNCE_SET_UP};
// The completion of this puzzle leaves the level active: no EV_LEVEL_INACTIVE.
constexpr eCompleteStep kCompletion[] = {COMPLETE_MARK, COMPLETE_PROGRESS, COMPLETE_STAGE, COMPLETE_SAVE_ALL};

// The description the base puzzle scene is built from: folders and archive to load, sounds and
// pictures, the menu and cartridge, where back and exit lead, the music, and the announce and
// completion steps above.
constexpr cSceneDesc kDesc{
    .kind = SCENE_PUZZLE,
    .chapter = CHAPTER2_INDEX,
    .game = CHAPTER2_GAME5_INDEX,
    .cartridge = CART_CHAPTER2_GAME5,
    .menu = MENU_CHAPTER2_GAME5,
    .folder = kFolder,
    .archive = L"data/pak/game25.pak",
    .archiveWhole = true,
    .sounds = kSounds,
    .pictures = kPictures,
    .stage = CHAPTER2_GAME5_INDEX,
    .panel = 1,
    .hudMode = 1,
    .back = TAG_CHAPTER2_BACK_GAME1,
    .exit = EV_CHAPTER2_TO_GAME1,
    .music = {.ambience = SOUND_CHAPTER2_AMBIENCE5, .profile = MUSIC_PROFILE_LEVEL},
    .announce = kAnnounce,
    .completion = kCompletion,
    .firstPanel = {.value = TASK_PANEL_FIRST, .viaQueue = false},
    .rows = kBackgrounds,
};

// Every id the scene posts to itself or its animators finish with; the paired birds' clicks too,
// which carry a bird's component.
constexpr int kOwnIds[] = {EV_BIRDSONG_BEAK_OPEN,  EV_BIRDSONG_BEAK_CLOSE,    EV_BIRDSONG_BIRD_CLICK,
                           EV_BIRDSONG_NOTE_IN,    EV_BIRDSONG_PAIR,          EV_BIRDSONG_NOTE_OUT,
                           EV_BIRDSONG_NOTE_GONE,  EV_BIRDSONG_MISMATCH_OVER, EV_BIRDSONG_COMPLETE,
                           EV_BIRDSONG_CANCEL,     EV_OBJECT_CLICKED};

// Accepts an id only in [FIRST_BIRD, FIRST_BIRD + BIRDS); with BIRDS at 20, FIRST_BIRD + 20 is
// refused.
bool DecodePaired(const std::array<int, 1>& fields, cChapter2Game5::PairedBird& entry) {
    if (fields[0] < cChapter2Game5::FIRST_BIRD || fields[0] >= cChapter2Game5::FIRST_BIRD + cChapter2Game5::BIRDS)
        return false;
    // The single field is the bird's component id.
    entry.id = fields[0];
    return true;
}
// Writes the id back as the one field, the inverse of DecodePaired.
std::array<int, 1> EncodePaired(const cChapter2Game5::PairedBird& entry) { return {entry.id}; }

// Null when no sound engine exists; every use here checks for that.
cSoundEngine* Sound() { return cSoundEngine::InstanceIfExists(); }

// Looks parts of the scene menu up by id; BuildBirds finds each built bird through it.
constexpr cSceneMenu kScene{MENU_CHAPTER2_GAME5};

}  // namespace

// Keeps the paired birds' ids in cGameProgress::activeItems, one field each, checked on read by
// DecodePaired.
const cRecordCodec<cChapter2Game5::PairedBird, 1> cChapter2Game5::kPairedCodec{
    .lists = {&cGameProgress::activeItems},
    .decode = DecodePaired,
    .encode = EncodePaired,
};

// ---------------------------------------------------------------------------------------------
// Records

void cChapter2Game5::SongRecord::Reset() {
    total = 0.0f;
    stepCount = 0;
    // A negative sound means no song; SelectBird refuses to sing with it.
    sound = -1;
    steps.fill(BeakStep{});
    noteMap.fill(-1);
    // Until DefineSongs replaces it, the map shows slots 0 to 3 in order.
    for (int j = 0; j < 4; ++j) noteMap[static_cast<size_t>(j)] = j;
}

void cChapter2Game5::SongRecord::AddStep(float open, float closed) {
    // Steps beyond STEPS are dropped without a report and add nothing to total.
    if (stepCount >= STEPS) return;
    steps[static_cast<size_t>(stepCount)] = BeakStep{open, closed};
    ++stepCount;
    // The total is the song's length, loaded into the bird's countdown on every click; (0.1, 0.1)
    // adds 0.2.
    total += open + closed;
}

// Counts non-negative entries: a map of 0, 1, 3 and then -1s gives 3.
int cChapter2Game5::SongRecord::MapCount() const {
    int count = 0;
    for (int slot : noteMap) count += slot >= 0;
    return count;
}

void cChapter2Game5::NoteGroup::Clear() {
    // Marks the group free and forgets its notes without hiding them; the constructor, Load and
    // UnloadScene call it.
    free = true;
    slots.fill(nullptr);
}

void cChapter2Game5::NoteGroup::Add(iGUIComponent* note) {
    // The note takes the first empty slot and starts hidden at alpha 0.
    for (iGUIComponent*& slot : slots) {
        if (slot) continue;
        slot = note;
        if (note) {
            note->SetVisible(false);
            note->SetAlpha(0.0f);
        }
        return;
    }
    // A full group reports and keeps none of the note.
    LogError(kModuleNotes, kLineNotePlaced);
}

void cChapter2Game5::NoteGroup::PlaceNotes(int count, const D3DXVECTOR2* points, const std::array<int, MAP_SIZE>& map) {
    // Shows count notes of this group at points, picking slot map[j] for point j; count must lie
    // in 1 to 9.
    if (count < 1 || !points) {
        LogError(kModuleNotes, kLineTooFewNotes);
        return;
    }
    if (count > 9) {
        LogError(kModuleNotes, kLineTooManyNotes);
        return;
    }
    // Every note of the group is hidden first, so notes of an earlier song never stay.
    int notes = 0;
    for (iGUIComponent* note : slots) {
        if (!note) continue;
        note->SetVisible(false);
        note->SetAlpha(0.0f);
        ++notes;
    }
    if (notes == 0) {
        LogError(kModuleNotes, kLineGroupEmpty);
        return;
    }
    // A group holding fewer notes than points shows nothing.
    if (notes < count) {
        LogError(kModuleNotes, kLineGroupShort);
        return;
    }
    int mapped = 0;
    for (int slot : map) mapped += slot >= 0;
    // More points than mapped slots shows only the mapped ones quietly; fewer points than mapped
    // slots is reported and shows one per point.
    if (count >= mapped) count = mapped;
    else LogError(kModuleNotes, kLineMapShort);
    // Song 0 on a bird with three points: note 0 at point 0, note 1 at point 1, note 3 at point 2;
    // notes 2 and 4 stay hidden.
    for (int j = 0; j < count; ++j) {
        const int slot = map[static_cast<size_t>(j)];
        // An out-of-range or empty slot is reported and skipped; the other notes are still shown.
        iGUIComponent* note = slot >= 0 && slot < NOTE_SLOTS ? slots[static_cast<size_t>(slot)] : nullptr;
        if (!note) {
            LogError(kModuleNotes, kLineMapSlotEmpty);
            continue;
        }
        note->SetVisible(true);
        note->SetPosition(points[j]);
    }
}

bool cChapter2Game5::NoteGroup::AnyVisible() const {
    // ShowNotes and NoteGone free a group only when this finds no visible note.
    for (const iGUIComponent* note : slots)
        if (note && note->IsVisible()) return true;
    return false;
}

void cChapter2Game5::BirdRecord::Reset() {
    countdown.Reset();
    // Every bird counts as present until RestoreRemovedBirds or PairFound says otherwise.
    present = true;
    points.fill(D3DXVECTOR2(0.0f, 0.0f));
    noteCount = 0;
    // The pointers are cleared here and set again only by BuildBirds.
    component = nullptr;
    singing = nullptr;
    resting = nullptr;
    song = nullptr;
    group = nullptr;
}

void cChapter2Game5::BirdRecord::AddNote(const D3DXVECTOR2& point, float noteSpacing) {
    // Points past NOTE_POINTS are reported and dropped.
    if (noteCount >= NOTE_POINTS) {
        LogErrorWithEvents(kModule, kLineEleventhNote);
        return;
    }
    D3DXVECTOR2 placed = point;
    // Each later point takes the previous x plus the spacing and keeps its own y: with spacing s
    // and x 0.3249, the x values are 0.3249, 0.3249 + s and 0.3249 + 2s.
    if (noteCount > 0) placed.x = points[static_cast<size_t>(noteCount - 1)].x + noteSpacing;
    points[static_cast<size_t>(noteCount)] = placed;
    ++noteCount;
}

// ---------------------------------------------------------------------------------------------
// Load

cChapter2Game5::cChapter2Game5() : cPuzzleScene(kDesc) {
    // Groups are free before any Load runs.
    for (NoteGroup& group : m_groups) group.Clear();
}

cChapter2Game5::~cChapter2Game5() = default;

// Spacing is 0.6 of the world width of 32 pixels; if 32 pixels span 0.05 of the world, notes sit
// 0.03 apart.
float cChapter2Game5::NoteSpacing() { return 0.6f * PixelsToWorldSize(32, 32).x; }

// Selection, flights, groups, songs and birds are all reset, then the songs defined, before the
// base Load is called.
void cChapter2Game5::Load() {
    m_first = nullptr;
    m_second = nullptr;
    m_flightsPending = 0;
    for (NoteGroup& group : m_groups) group.Clear();
    for (SongRecord& song : m_songs) song.Reset();
    for (BirdRecord& bird : m_birds) bird.Reset();
    DefineSongs();
    cPuzzleScene::Load();
}

// Relies on the songs having been reset, since AddStep appends to what is there.
void cChapter2Game5::DefineSongs() {
    for (int k = 0; k < SONGS; ++k) {
        SongRecord& song = m_songs[static_cast<size_t>(k)];
        const SongRow& row = kSongRows[k];
        // Song k plays SOUND_BIRDSONG_FIRST + k, the same ids kSounds lists.
        song.sound = SOUND_BIRDSONG_FIRST + k;
        for (const StepRun& run : row.runs)
            for (int n = 0; n < run.repeat; ++n) song.AddStep(run.open, run.closed);
        // Only the row's three slots are mapped; the rest are -1.
        song.noteMap.fill(-1);
        for (int j = 0; j < 3; ++j) song.noteMap[static_cast<size_t>(j)] = row.noteMap[j];
    }
}

void cChapter2Game5::BuildScene() {
    // Every id in kOwnIds goes to the kit before anything is built.
    for (int id : kOwnIds) m_kit.Own(id);
    BuildBirds();
    const cSceneBuilder builder(kFolder, nullptr);
    builder.Build(MENU_CHAPTER2_GAME5, kPlantsAndOverlay);
    BuildNotes();
    // Last, because it needs the bird components BuildBirds just made.
    RestoreRemovedBirds();
}

// For each bird builds its clickable component with the resting picture, then fills its record:
// component, singing texture, song, resting picture and note points.
void cChapter2Game5::BuildBirds() {
    const cSceneBuilder builder(kFolder, nullptr);
    const float spacing = NoteSpacing();
    for (int i = 0; i < BIRDS; ++i) {
        const BirdRow& row = kBirdRows[i];
        // Room for names up to bird19u.png, eleven characters.
        wchar_t resting[24];
        wchar_t singing[24];
        std::swprintf(resting, std::size(resting), L"bird%dc.png", i);
        std::swprintf(singing, std::size(singing), L"bird%du.png", i);
        const ComponentRow component{.base = {.id = FIRST_BIRD + i, .pictures = {resting},
                                              .click = EV_BIRDSONG_BIRD_CLICK, .filter = true, .at = row.at,
                                              .sizeMode = SIZE_S, .hitMode = HIT_FIXED, .hit = row.hit}};
        builder.BuildRow(MENU_CHAPTER2_GAME5, component);

        BirdRecord& bird = m_birds[static_cast<size_t>(i)];
        bird.component = kScene.Part(FIRST_BIRD + i);
        if (!bird.component) LogErrorWithEvents(kModule, kLineNoBirdComponent);
        const std::wstring singingPath = builder.PicturePath(singing);
        bird.singing = FindTexture(singingPath.c_str());
        // A lookup yielding g_nullTexture counts as missing: singing stays null, so BeakOpens
        // leaves the resting picture up.
        if (bird.singing == &g_nullTexture) {
            bird.singing = nullptr;
            LogErrorWithEvents(kModule, kLineNoSingingPicture);
        }
        // Birds share song records, so both birds of a pair point at the same one and
        // SameSongSelected compares these pointers.
        bird.song = &m_songs[static_cast<size_t>(row.song)];
        // Kept to be given back as the beak closes: one not loaded keeps its name there.
        if (dynamic_cast<const cImage*>(bird.component))
            bird.resting = cGivenPictures::Find(builder.PicturePath(resting).c_str());
        // The first point as the table gives it, the others spaced by AddNote; then the few birds
        // whose notes stand a little apart are corrected to the table's points.
        for (int j = 0; j < 3; ++j) bird.AddNote(D3DXVECTOR2(row.notes[j].x, row.notes[j].y), spacing);
        // Adds the table's x offset from the first point on top of the spacing: bird 19 has 0.08,
        // 0.08, 0.087, so point 2 ends at 0.08 + 2s + 0.007; rows with equal x values change
        // nothing.
        for (int j = 1; j < 3 && j < bird.noteCount; ++j)
            bird.points[static_cast<size_t>(j)].x += row.notes[j].x - row.notes[0].x;
    }
}

// Builds GROUPS groups of all NOTES notes, each coloured from its row; a note the builder fails to
// build is skipped and leaves its group one short.
void cChapter2Game5::BuildNotes() {
    const cSceneBuilder builder(kFolder, nullptr);
    for (int g = 0; g < GROUPS; ++g) {
        for (int n = 0; n < NOTES; ++n) {
            const NoteRow& row = kNoteRows[n];
            const ComponentRow component{.base = {.id = NoteId(g, n), .layer = LAYER_NOTES,
                                                  .pictures = {row.picture}, .at = row.at, .sizeMode = SIZE_S}};
            iGUIComponent* note = builder.BuildRow(MENU_CHAPTER2_GAME5, component);
            if (!note) continue;
            note->SetColor255(row.red, row.green, row.blue);
            // Add fills the first empty slot, so with every note built slot n holds note n, which
            // the songs' maps rely on.
            m_groups[static_cast<size_t>(g)].Add(note);
        }
    }
}

void cChapter2Game5::RestoreRemovedBirds() {
    // A recorded id that names no bird is reported and skipped; the list itself stays as it is.
    for (const PairedBird& paired : kPairedCodec.Read(Record(), kModule, kLineRecordedNoBird)) {
        BirdRecord* bird = FindBird(paired.id);
        if (!bird) {
            LogErrorWithEvents(kModule, kLineRecordedNoBird);
            continue;
        }
        // Marked absent, so AllRemoved counts it as paired, and hidden and disabled so it cannot
        // be clicked.
        bird->present = false;
        bird->component->SetVisible(false);
        bird->component->SetEnabled(false);
    }
}

// Appends the id to activeItems, which kPairedCodec reads back on the next build.
void cChapter2Game5::RecordRemovedBird(int componentId) { Record().activeItems.push_back(componentId); }

// ---------------------------------------------------------------------------------------------
// Activate

void cChapter2Game5::ResetMembers() { m_flightsPending = 0; }

void cChapter2Game5::SetUpFromState() {
    // The click rate is switched off and the seven sways started each time the scene is set up.
    g_eventQueue.PostEvent(EV_CLICK_RATE_OFF, nullptr, -1);
    for (const SwayRow& sway : kSways)
        StartSway(MENU_CHAPTER2_GAME5, sway.plant, D3DXVECTOR2(sway.pivot.x, sway.pivot.y), sway.from, sway.to);
}

// ---------------------------------------------------------------------------------------------
// Events

bool cChapter2Game5::OnSceneEvent(int id, void* data, int value) {
    // Returns true for each event handled here, false to let others handle the rest.
    switch (id) {
    case EV_BIRDSONG_BIRD_CLICK: {
        // A click carries the bird's component; its value is above zero only for a retry.
        const BirdRecord* bird = BirdOfComponent(data);
        if (!bird) {
            LogErrorWithEvents(kModule, kLineClickNoBird);
            return true;
        }
        SelectBird(bird->component->GetId(), value);
        return true;
    }
    case EV_BIRDSONG_BEAK_OPEN:
        // Beak events carry the bird's record; BirdOf drops pointers that are no record of this
        // scene or whose component is gone.
        if (BirdRecord* bird = BirdOf(data)) BeakOpens(*bird, value);
        return true;
    case EV_BIRDSONG_BEAK_CLOSE:
        if (BirdRecord* bird = BirdOf(data)) BeakCloses(*bird, value);
        return true;
    case EV_BIRDSONG_NOTE_IN:
        // Only a note held in one of the groups is animated.
        if (IsNote(data)) NoteIn(static_cast<iGUIComponent*>(data));
        return true;
    case EV_BIRDSONG_NOTE_OUT:
        if (IsNote(data)) NoteOut(static_cast<iGUIComponent*>(data), value);
        return true;
    // NOTE_GONE carries the finished animator, not the note.
    case EV_BIRDSONG_NOTE_GONE: NoteGone(data); return true;
    case EV_BIRDSONG_PAIR: PairFound(); return true;
    case EV_OBJECT_CLICKED: FlyBird(static_cast<iGUIComponent*>(data), value); return true;
    case EV_OBJECT_ARRIVED: Arrived(data); return true;
    case EV_BIRDSONG_MISMATCH_OVER: MismatchOver(); return true;
    case EV_BIRDSONG_CANCEL: CancelSelection(); return true;
    case EV_KEY_ESCAPE:
    // Both end a single selection through EV_BIRDSONG_CANCEL.
    case EV_MOUSE_RIGHT_UP: OnEvent(EV_BIRDSONG_CANCEL, nullptr, -1); return true;
    case EV_BIRDSONG_COMPLETE: Complete(); return true;
    case EV_PUZZLE_SKIPPED:
        // The birds stay where they are.
        m_kit.EnableHudPanel();
        OnEvent(EV_BIRDSONG_COMPLETE, nullptr, -1);
        return true;
    case EV_LEVEL_ENTERED:
        LevelEntered();
        // Every bird paired but the level not completed: the visit that paired the last ones ended
        // before their flights did. It completes now.
        if (AllRemoved() && !IsCompleted()) OnEvent(EV_BIRDSONG_COMPLETE, nullptr, -1);
        return true;
    default: return false;
    }
}

// Plays the clicked bird's song, runs its beak and shows its notes, then decides whether it
// starts, joins or replaces a selection.
void cChapter2Game5::SelectBird(int componentId, int value) {
    BirdRecord* bird = FindBird(componentId);
    if (!bird) {
        LogErrorWithEvents(kModule, kLineSelectNoBird);
        return;
    }
    bool anyFree = false;
    for (const NoteGroup& group : m_groups) anyFree = anyFree || group.free;
    // The click is lost while four groups still show or fade notes, or while a found pair finishes
    // its songs; the bird stays clickable.
    if (!anyFree || SameSongSelected()) {
        bird->component->SetEnabled(true);
        return;
    }
    // Disabled until its song ends in BeakCloses, so a bird cannot be restarted mid-song and a
    // pair is found only once both are enabled again.
    bird->component->SetEnabled(false);

    cSoundEngine* sound = Sound();
    const int s = bird->song ? bird->song->sound : -1;
    if (value > 0) {
        if (value != RETRY) {
            LogErrorWithEvents(kModule, kLineBadRetry);
            return;
        }
        // The sound fading out for this bird has not ended yet: ask again next frame.
        if (s >= 0 && sound && sound->IsSfxPlaying(s)) {
            m_kit.PostLater(EV_BIRDSONG_BIRD_CLICK, bird->component, RETRY);
            return;
        }
    } else {
        if (s < 0) {
            LogErrorWithEvents(kModule, kLineSongWithoutSound);
            return;
        }
        // The bird itself or its partner is singing: that song fades out first.
        if (sound && sound->IsSfxPlaying(s)) {
            // Stopping with RESTART_FADE and retrying after RESTART_FADE lets the fade end before
            // the song starts over.
            sound->StopSfx(s, RESTART_FADE);
            m_kit.PostSelf(EV_BIRDSONG_BIRD_CLICK, bird->component, RETRY, RESTART_FADE);
            return;
        }
    }
    if (s < 0) {
        LogErrorWithEvents(kModule, kLineSongWithoutSound);
        return;
    }

    if (sound) sound->PlaySfx(s, 1.0f, 0.0f, 0.0f, false, false);
    bird->countdown.Reset();
    // The countdown runs from the song's total; song 2 starts at 0.35 + 0.3 + 0.201 = 0.851, and
    // BeakCloses jumps to the last step once it goes below zero.
    bird->countdown.SetElapsed(bird->song->total);
    // The beak opens at once on step 0.
    m_kit.PostSelf(EV_BIRDSONG_BEAK_OPEN, bird, 0);

    // The song already plays; only the notes are skipped.
    if (bird->noteCount <= 0) {
        LogErrorWithEvents(kModule, kLineSingWithoutNotes);
        return;
    }
    // A mismatch still showing: its notes go at once.
    if (m_first && m_second) {
        HideNotes(m_first);
        HideNotes(m_second);
        m_first = nullptr;
        m_second = nullptr;
        g_eventQueue.CancelDelayedEvent(EV_BIRDSONG_MISMATCH_OVER);
    }
    // The selected bird clicked again sings again and keeps its notes.
    if (bird == m_first || bird == m_second) return;
    // The first bird clicked fills m_first, the next one m_second.
    if (!m_first) m_first = bird;
    else if (!m_second) m_second = bird;

    if (m_first && m_second) {
        if (m_first->song == m_second->song) {
            // The HUD enables its panel again when the flights are over.
            m_kit.DisableHudPanel();
            // Mode 1 shows the second bird's notes with the pair's song.
            ShowNotes(*bird, 1);
        } else {
            // After MISMATCH_SECONDS both birds' notes fade and the selection clears.
            m_kit.PostSelf(EV_BIRDSONG_MISMATCH_OVER, nullptr, -1, MISMATCH_SECONDS);
            ShowNotes(*bird, 2);
        }
        return;
    }
    ShowNotes(*bird, 0);
}

// Takes the first free group, marks it held by the bird, places the bird's points through the
// song's map, and fades each shown note in with a stagger per slot; mode 1 needs the bird to be
// one of the pair, other modes behave alike here.
void cChapter2Game5::ShowNotes(BirdRecord& bird, int mode) {
    if (bird.noteCount <= 0) {
        LogErrorWithEvents(kModule, kLineShowWithoutNotes);
        return;
    }
    // The map first, so that a refused match never holds a group it shows nothing in.
    const SongRecord* song = bird.song;
    if (mode == 1) {
        if (!m_first || !m_second) {
            LogErrorWithEvents(kModule, kLineMatchWithoutPair);
            return;
        }
        if (&bird != m_first && &bird != m_second) {
            LogErrorWithEvents(kModule, kLineNotSelected);
            return;
        }
        song = m_second->song;
    }
    NoteGroup* group = nullptr;
    for (NoteGroup& candidate : m_groups) {
        if (!candidate.free) continue;
        group = &candidate;
        break;
    }
    if (!group) {
        LogErrorWithEvents(kModule, kLineNoFreeGroup);
        return;
    }
    // Without a song the group is not taken.
    if (!song) return;
    group->free = false;
    bird.group = group;
    group->PlaceNotes(bird.noteCount, bird.points.data(), song->noteMap);
    // Nothing shown (a fault reported above): the group is not kept from the next bird.
    if (!group->AnyVisible()) {
        group->free = true;
        bird.group = nullptr;
        return;
    }
    // Slots 0, 1 and 3 shown fade in after 0, NOTE_STAGGER and 3 × NOTE_STAGGER.
    for (int j = 0; j < NOTE_SLOTS; ++j) {
        iGUIComponent* note = group->slots[static_cast<size_t>(j)];
        if (note && note->IsVisible())
            m_kit.PostSelf(EV_BIRDSONG_NOTE_IN, note, j, static_cast<float>(j) * NOTE_STAGGER);
    }
}

// Fades each visible note of the bird's group out, staggered by slot, passing the group index; the
// group stays held until the last fade ends in NoteGone.
void cChapter2Game5::HideNotes(BirdRecord* bird) {
    if (!bird || !bird->group || bird->group->free) return;
    NoteGroup* group = bird->group;
    // The bird lets its group go: a second hide finds nothing to fade again.
    bird->group = nullptr;
    // The group's index in m_groups, so the third group gives 2.
    const int index = static_cast<int>(group - m_groups.data());
    for (int j = 0; j < NOTE_SLOTS; ++j) {
        iGUIComponent* note = group->slots[static_cast<size_t>(j)];
        if (note && note->IsVisible())
            m_kit.PostSelf(EV_BIRDSONG_NOTE_OUT, note, index, static_cast<float>(j) * NOTE_STAGGER);
    }
}

// Shows the singing picture, then closes the beak after the step's open delay; a step outside the
// song ends the chain.
void cChapter2Game5::BeakOpens(BirdRecord& bird, int step) {
    if (auto* image = dynamic_cast<cImage*>(bird.component); image && bird.singing) image->SetTexture(bird.singing);
    if (!bird.song || step < 0 || step >= bird.song->stepCount) return;
    m_kit.PostSelf(EV_BIRDSONG_BEAK_CLOSE, &bird, step, bird.song->steps[static_cast<size_t>(step)].open);
}

// Puts the resting picture back, then either opens the next step after this step's closed delay
// or, on the last step, posts a final close with step -1.
void cChapter2Game5::BeakCloses(BirdRecord& bird, int step) {
    if (bird.resting) cGivenPictures::Give(dynamic_cast<cImage*>(bird.component), bird.resting);
    if (step >= 0) {
        if (!bird.song || bird.song->stepCount <= 0) return;
        const int last = bird.song->stepCount - 1;
        // Steps past the end are clamped to the last one.
        if (step > last) step = last;
        bird.countdown.UpdateCountdown();
        // The sound is over: the beak jumps to its last step.
        if (bird.countdown.GetElapsed() < 0.0f) step = last;
        const float closed = bird.song->steps[static_cast<size_t>(step)].closed;
        // Song 4 has one step: closed at 0.3 with step 0, then, as 1 is not below 1, the final
        // close comes 0.001 later.
        if (step + 1 < bird.song->stepCount) m_kit.PostSelf(EV_BIRDSONG_BEAK_OPEN, &bird, step + 1, closed);
        else m_kit.PostSelf(EV_BIRDSONG_BEAK_CLOSE, &bird, -1, closed);
        return;
    }
    // The song is over: the bird takes clicks again; a pair whose songs are both over is found.
    bird.component->SetEnabled(true);
    // Only the later of the two songs to end finds both birds enabled, so the pair is posted once.
    if (SameSongSelected() && m_first->component->IsEnabled() && m_second->component->IsEnabled())
        m_kit.PostSelf(EV_BIRDSONG_PAIR, nullptr, -1);
}

// The note bobs about its place for the ENDLESS duration and fades in over 0.3.
void cChapter2Game5::NoteIn(iGUIComponent* note) {
    const D3DXVECTOR2 at = note->GetPosition();
    cGUIAnimator* animator = note->GetAnimator();
    animator->MoveFromTo(D3DXVECTOR2(at.x, at.y - NOTE_BOB), D3DXVECTOR2(at.x, at.y + NOTE_BOB), ENDLESS, -1,
                         EASE_SINE_SLOW, false, 0.0f);
    animator->FadeAlpha(0.0f, 1.0f, NOTE_FADE_SECONDS, -1, 0, 0.0f);
}

void cChapter2Game5::NoteOut(iGUIComponent* note, int group) {
    // The tag carries the group index to NoteGone.
    note->SetTag(group);
    // The fade ends with NOTE_GONE, whose data NoteGone takes as this animator.
    note->GetAnimator()->FadeAlpha(1.0f, 0.0f, NOTE_FADE_SECONDS, EV_BIRDSONG_NOTE_GONE, 0, 0.0f);
}

// Finds the note whose animator finished, hides it, stops its endless bob, and frees the tagged
// group once none of its notes shows.
void cChapter2Game5::NoteGone(void* animator) {
    if (!animator) return;
    // Only the animator of one of this menu's notes: a finish of a menu deleted meanwhile finds nothing.
    iGUIComponent* note = nullptr;
    for (const NoteGroup& group : m_groups)
        for (iGUIComponent* candidate : group.slots)
            if (candidate && candidate->GetExistingAnimator() == animator) note = candidate;
    if (!note) return;
    note->SetVisible(false);
    note->GetAnimator()->StopAll();
    const int g = note->GetTag();
    // A tag outside 0 to GROUPS - 1 frees no group.
    if (g < 0 || g >= GROUPS) return;
    NoteGroup& group = m_groups[static_cast<size_t>(g)];
    if (!group.AnyVisible()) group.free = true;
}

// Disables both birds, flies the first at once and the second after SECOND_FLIGHT_DELAY, marks
// both absent, fades their notes, records their ids and clears the selection.
void cChapter2Game5::PairFound() {
    if (!m_first || !m_second) {
        LogErrorWithEvents(kModule, kLinePairWithoutBirds);
        return;
    }
    BirdRecord* first = m_first;
    BirdRecord* second = m_second;
    first->component->SetEnabled(false);
    second->component->SetEnabled(false);
    OnEvent(EV_OBJECT_CLICKED, first->component, -1);
    m_kit.PostSelf(EV_OBJECT_CLICKED, second->component, -1, SECOND_FLIGHT_DELAY);
    // Absent before their flights end, so AllRemoved may already hold while flights are pending;
    // LevelEntered completes that case.
    first->present = false;
    second->present = false;
    HideNotes(first);
    HideNotes(second);
    RecordRemovedBird(first->component->GetId());
    RecordRemovedBird(second->component->GetId());
    m_first = nullptr;
    m_second = nullptr;
    // Each of the two flights is counted down in Arrived.
    m_flightsPending += 2;
}

void cChapter2Game5::FlyBird(iGUIComponent* component, int value) {
    // Only a bird of this scene that has not flown yet.
    if (!BirdOfComponent(component) || !component->IsVisible()) return;
    cGUIManager* gui = cGUIManager::InstanceIfExists();
    if (!gui) return;
    // Every flight slot busy, or a flight starting this frame: the bird waits for the next frame
    // instead of staying behind for good.
    if (gui->IsMenuShown(MENU_BLOCK_FOUND) || gui->IsMenuShown(MENU_BLOCK_HINT)) {
        m_kit.PostLater(EV_OBJECT_CLICKED, component, value);
        return;
    }
    // Shown before the bird hides, so a flight posted for a later frame waits while this one
    // starts.
    gui->ShowMenu(MENU_BLOCK_HINT, false, false);
    component->SetEnabled(false);
    component->SetVisible(false);
    // The bird is hidden and the found-object flight takes it from here with the component.
    g_eventQueue.PostEvent(EV_OBJECT_FOUND, component, value);
}

void cChapter2Game5::Arrived(void* animator) {
    // A doubled or foreign arrival finds no flight of this scene pending.
    if (m_flightsPending <= 0) return;
    --m_flightsPending;
    auto* flight = static_cast<cGUIAnimator*>(animator);
    g_eventQueue.PostEvent(EV_OBJECT_FOUND_DONE, flight ? flight->GetTarget() : nullptr, -1);
    // Completion is checked only when the last pending flight lands and more than three hidden
    // task rows are counted.
    if (CountHiddenTaskRows() > 3 && m_flightsPending == 0) CheckAllRemoved();
}

// Reached by the delayed event set in SelectBird: both birds' notes fade and the selection clears.
void cChapter2Game5::MismatchOver() {
    if (!m_first || !m_second) {
        LogErrorWithEvents(kModule, kLineMismatchWithoutPair);
        return;
    }
    HideNotes(m_first);
    HideNotes(m_second);
    m_first = nullptr;
    m_second = nullptr;
}

void cChapter2Game5::CancelSelection() {
    // With two selected their match or mismatch runs its course.
    if (m_first && m_second) return;
    // The reference binds to whichever member is set, so clearing it clears that member.
    BirdRecord*& only = m_first ? m_first : m_second;
    if (!only) return;
    HideNotes(only);
    only = nullptr;
    g_eventQueue.CancelDelayedEvent(EV_BIRDSONG_MISMATCH_OVER);
}

// True only when every bird is marked absent, whether paired now or restored from the record.
bool cChapter2Game5::AllRemoved() const {
    for (const BirdRecord& bird : m_birds)
        if (bird.present) return false;
    return true;
}

void cChapter2Game5::CheckAllRemoved() {
    if (!AllRemoved()) return;
    OnEvent(EV_BIRDSONG_COMPLETE, nullptr, -1);
}

// ---------------------------------------------------------------------------------------------
// Unload and helpers

void cChapter2Game5::UnloadScene() {
    // Components and groups are forgotten, so BirdOf ignores beak events arriving after unload;
    // present flags, songs and points stay until the next Load.
    m_first = nullptr;
    m_second = nullptr;
    m_flightsPending = 0;
    for (NoteGroup& group : m_groups) group.Clear();
    for (BirdRecord& bird : m_birds) {
        bird.component = nullptr;
        bird.group = nullptr;
    }
}

// Null for an id no built bird has.
cChapter2Game5::BirdRecord* cChapter2Game5::FindBird(int componentId) {
    for (BirdRecord& bird : m_birds)
        if (bird.component && bird.component->GetId() == componentId) return &bird;
    return nullptr;
}

const cChapter2Game5::BirdRecord& cChapter2Game5::GetBird(int i) const {
    // An index outside the range falls back to bird 0: GetBird(25) returns bird 0.
    return m_birds[static_cast<size_t>(i >= 0 && i < BIRDS ? i : 0)];
}

const cChapter2Game5::SongRecord& cChapter2Game5::GetSong(int k) const {
    // Same fallback to song 0 outside SONG_RECORDS.
    return m_songs[static_cast<size_t>(k >= 0 && k < SONG_RECORDS ? k : 0)];
}

const cChapter2Game5::NoteGroup& cChapter2Game5::GetGroup(int g) const {
    // Same fallback to group 0 outside GROUPS.
    return m_groups[static_cast<size_t>(g >= 0 && g < GROUPS ? g : 0)];
}

// Matches by the record's own address and only while its component exists.
cChapter2Game5::BirdRecord* cChapter2Game5::BirdOf(const void* data) {
    for (BirdRecord& bird : m_birds)
        if (&bird == data && bird.component) return &bird;
    return nullptr;
}

// Matches the component pointer itself; null never matches.
cChapter2Game5::BirdRecord* cChapter2Game5::BirdOfComponent(const void* component) {
    if (!component) return nullptr;
    for (BirdRecord& bird : m_birds)
        if (bird.component == component) return &bird;
    return nullptr;
}

// True only for notes held in one of the groups.
bool cChapter2Game5::IsNote(const void* component) const {
    if (!component) return false;
    for (const NoteGroup& group : m_groups)
        for (const iGUIComponent* note : group.slots)
            if (note == component) return true;
    return false;
}

// True only for two selected birds sharing one song record, i.e. a match.
bool cChapter2Game5::SameSongSelected() const { return m_first && m_second && m_first->song == m_second->song; }
