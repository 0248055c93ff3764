/*
 * Plays the game's ending in two parts. First comes a slide show of four zooming story pictures,
 * eleven caption pairs and an end picture. Then comes a closing scene with drifting clouds,
 * turning sun rays, a rocking foreground and a blinking dog, which ends by posting
 * EV_EXTRO_FINISHED. Load reads the captions, sounds and textures and builds both menus, and
 * Activate starts the slides with a delayed EV_EXTRO_STEP_SHOW. After that the stages hand over
 * mostly through OnEvent as a chain of delayed and animation-completion events, while Update
 * drives the clouds and the rocking each frame. The flags m_slidesEnded, m_sceneScheduled,
 * m_closingScene and m_finished keep each stage from starting twice.
 */
#include "game/frontend/cExtroCartridge.h"

#include <cmath>
#include <string>

#include "engine/core/cScopedPAKSelection.h"
#include "engine/core/easing.h"
#include "engine/core/screenCoords.h"
#include "engine/core/utils.h"
#include "engine/framework/FrameworkIds.h"
#include "engine/framework/cEventQueue.h"
#include "engine/graphics/cFont.h"
#include "engine/graphics/cTexture.h"
#include "engine/gui/cGUIAnimator.h"
#include "engine/gui/cGUIManager.h"
#include "engine/gui/cGivenPictures.h"
#include "engine/gui/cImage.h"
#include "engine/gui/cText.h"
#include "engine/sound/cMusicProfile.h"
#include "engine/sound/cMusicScene.h"
#include "engine/sound/cSoundEngine.h"
#include "game/frontend/ExtroIds.h"
#include "game/frontend/FrontendIds.h"
#include "game/play/cBlinkLoop.h"
#include "game/frontend/showScreenParts.h"
#include "game/play/CursorIds.h"
#include "game/profiles/ProfileIds.h"
#include "platform/d3d9.h"
#include "platform/win32.h"

namespace {
// Each archive name is selected by a cScopedPAKSelection only for the block that loads from it.
const wchar_t* const kTextArchive = L"data/pak/text.pak";
const wchar_t* const kCaptionFile = L"data/text/credits.txt";
// Marks a line break inside a caption string in the credits text.
constexpr wchar_t kLineBreakMarker = L'^';
const wchar_t* const kScoreArchive = L"data/pak/score.pak";
const wchar_t* const kExtroArchive = L"data/pak/extro.pak";
// Caption keys are this prefix followed by the caption id, e.g. id 108 gives "titre108".
const wchar_t* const kCaptionKeyPrefix = L"titre";

constexpr int kPointFilter = 1;
// Id of the black sheet inside MENU_FRONT_FADER whose alpha covers or uncovers the screen.
constexpr int kFaderComponent = 0;

// ---- the closing scene's menu ----

enum ePlace { PLACE_ABSOLUTE, PLACE_FROM_SCREEN_ORIGIN, PLACE_RIGHT_OF_PREVIOUS };
// SIZE_SCREEN ignores the texture and scales the screen's world size instead, as the sky does with
// {1, 1.07}.
enum eSize { SIZE_TEXTURE, SIZE_SCREEN };
// LOOK_PLAIN leaves the component's render states as they are; the other two switch to additive
// blending.
enum eLook { LOOK_PLAIN, LOOK_ADDED_LIGHT, LOOK_GLOW };

// One picture of the closing scene; BuildScene turns each row into an image in MENU_EXTRO_SCENE
// under its id.
struct ScenePicture {
    int id;
    const wchar_t* path;
    bool ownPicture;  // loaded by the ending (else by the main menu)
    ePlace place;
    // Used as is for PLACE_ABSOLUTE and added to the screen origin for PLACE_FROM_SCREEN_ORIGIN.
    // It is replaced for PLACE_RIGHT_OF_PREVIOUS whenever an earlier image exists.
    D3DXVECTOR2 at;
    eSize sizeMode;
    D3DXVECTOR2 factor;  // of the texture size, or of the screen size
    bool pointFilter;
    bool hidden;  // alpha 0
    eLook look;
};
// Row order matters: EXTRO_FOREGROUND_RIGHT is placed against the image built just before it. The
// closing picture and its glow share one texture and start invisible until
// EV_EXTRO_CLOSING_PICTURE fades them in.
const ScenePicture kScene[] = {
    {EXTRO_SKY, L"data/mainmenu/sky.png", false, PLACE_FROM_SCREEN_ORIGIN, {0.0f, 0.0f}, SIZE_SCREEN, {1.0f, 1.07f},
     false, false, LOOK_PLAIN},
    {EXTRO_CLOUD_A, L"data/mainmenu/clouds0.png", false, PLACE_FROM_SCREEN_ORIGIN, {0.5f, 0.0f}, SIZE_TEXTURE,
     {1.0f, 1.0f}, false, false, LOOK_PLAIN},
    {EXTRO_CLOUD_B, L"data/mainmenu/clouds1.png", false, PLACE_FROM_SCREEN_ORIGIN, {0.0f, -0.4f}, SIZE_TEXTURE,
     {1.0f, 1.0f}, false, false, LOOK_PLAIN},
    {EXTRO_CLOUD_C, L"data/mainmenu/clouds2.png", false, PLACE_FROM_SCREEN_ORIGIN, {0.3f, -0.7f}, SIZE_TEXTURE,
     {2.0f, 2.0f}, false, false, LOOK_PLAIN},
    {EXTRO_SUN_RAYS, L"data/mainmenu/sunshine.png", false, PLACE_ABSOLUTE, {-0.615f, 0.6f}, SIZE_TEXTURE,
     {8.0f, 8.0f}, false, false, LOOK_ADDED_LIGHT},
    {EXTRO_FOREGROUND_LEFT, L"data/extro/sebg0.png", true, PLACE_ABSOLUTE, {-0.7496f, 0.2704f}, SIZE_TEXTURE,
     {1.0f, 1.0f}, false, false, LOOK_PLAIN},
    {EXTRO_FOREGROUND_RIGHT, L"data/extro/sebg1.png", true, PLACE_RIGHT_OF_PREVIOUS, {0.0f, 0.0f}, SIZE_TEXTURE,
     {1.0f, 1.0f}, false, false, LOOK_PLAIN},
    {EXTRO_DOG_EYES, L"data/extro/dogeyes.png", true, PLACE_ABSOLUTE, {-0.1049f, 0.2434f}, SIZE_TEXTURE,
     {1.0f, 1.0f}, false, false, LOOK_PLAIN},
    {EXTRO_CLOSING_PICTURE, L"data/extro/tbc.png", true, PLACE_ABSOLUTE, {-0.7f, 0.53f}, SIZE_TEXTURE, {1.0f, 1.0f},
     true, true, LOOK_PLAIN},
    {EXTRO_CLOSING_GLOW, L"data/extro/tbc.png", true, PLACE_ABSOLUTE, {-0.7f, 0.53f}, SIZE_TEXTURE, {1.0f, 1.0f}, true,
     true, LOOK_GLOW},
};

// ONE/ONE adds the texture's colour to what is behind it, while SRCALPHA/ONE adds it weighted by
// the texture's alpha.
void SetLook(iGUIComponent* c, eLook look) {
    if (look == LOOK_ADDED_LIGHT)
        c->SetRenderStates(D3DTADDRESS_CLAMP, D3DBLEND_ONE, D3DBLEND_ONE, D3DTOP_MODULATE, D3DTA_TEXTURE, D3DTA_DIFFUSE);
    else if (look == LOOK_GLOW)
        c->SetRenderStates(D3DTADDRESS_CLAMP, D3DBLEND_SRCALPHA, D3DBLEND_ONE, D3DTOP_MODULATE, D3DTA_TEXTURE,
                           D3DTA_DIFFUSE);
}

// ---- the slides' menu ----

const wchar_t* const kStoryPictures[EXTRO_STORY_PICTURE_COUNT] = {L"data/extro/0.jpg", L"data/extro/1.jpg",
                                                                  L"data/extro/2.jpg", L"data/extro/3.jpg"};
// Shown last as the schedule's final picture step, with point filtering and no zoom.
const wchar_t* const kEndPicture = L"data/extro/theend.jpg";

// One caption text. Titles are centred on the title centre, names on the name centre, both lifted.
struct CaptionSpec {
    // The text component's id; it also names the caption key and is the id the schedule's caption
    // steps refer to.
    int id;
    bool title;
    // Added to the centre's y before placing the box, so a larger lift moves the text up by that
    // much in world units.
    float lift;
    // Width and height of the text box in world units, used both for centring and for Init.
    D3DXVECTOR2 size;
    bool warm;  // the last pair's slightly warmer colour
};
// The common caption box; only captions 101 and 109 use a different size.
const D3DXVECTOR2 kCaptionSize(0.95f, 0.2f);
// Titles and names alternate so that each schedule caption step can show one title with its name.
const CaptionSpec kCaptions[] = {
    {100, true, 0.0f, kCaptionSize, false},   {101, false, 0.0f, {1.2f, 0.2f}, false},
    {102, true, 0.0f, kCaptionSize, false},   {103, false, 0.0f, kCaptionSize, false},
    {104, true, 0.0f, kCaptionSize, false},   {105, false, 0.0f, kCaptionSize, false},
    {106, true, 0.0f, kCaptionSize, false},   {107, false, 0.0f, kCaptionSize, false},
    {108, true, 0.1f, kCaptionSize, false},   {109, false, 0.05f, {0.95f, 0.3f}, false},
    {110, true, 0.0f, kCaptionSize, false},   {111, false, 0.0f, kCaptionSize, false},
    {112, true, 0.03f, kCaptionSize, false},  {113, false, 0.03f, kCaptionSize, false},
    {114, true, 0.0f, kCaptionSize, false},   {115, false, 0.0f, kCaptionSize, false},
    {116, true, 0.06f, kCaptionSize, true},   {117, false, 0.06f, kCaptionSize, true},
    {1100, true, 0.0f, kCaptionSize, false},  {1110, false, 0.0f, kCaptionSize, false},
    {1120, true, 0.0f, kCaptionSize, false},  {1130, false, 0.0f, kCaptionSize, false},
};
// Font ids looked up by cFont::FindById; titles and names use different fonts.
constexpr int kTitleFont = 103052;
constexpr int kNameFont = 103054;
constexpr int kCaptionFormat = 17;  // centred, word break
// Colour of every caption except the warm pair 116/117, given as 0–255 channels for SetColor255.
const int kCaptionColour[3] = {255, 183, 115};
const int kWarmCaptionColour[3] = {255, 183, 117};
constexpr DWORD kCaptionShadowColour = 0xFFFFB773;
constexpr DWORD kWarmCaptionShadowColour = 0xFFFFB775;
// Shadow opacity passed to SetShadow for every caption.
constexpr float kCaptionShadowAlpha = 0.25f;

// Picture steps fade in over 1.3 s, hold 6 s and fade out over 1.3 s, so one picture is on screen
// for 8.6 s before the gap to the next step.
constexpr float kPictureFade = 1.3f;
constexpr float kPictureHold = 6.0f;
constexpr float kCaptionFade = 0.5f;
constexpr float kCaptionHold = 2.0f;
// The end picture fades for 3 s each way and holds 2 s.
constexpr float kEndFade = 3.0f;
constexpr float kEndHold = 2.0f;
// A step's zoom field: ShowStep zooms a picture only when this is 0 or more and the step is a
// picture step.
constexpr int kZoom = 0;
constexpr int kNoZoom = -1;
// Each step lists up to five slide ids, and -1 entries are skipped. The 1100/1110 and 1120/1130
// caption pairs are shown between the numbered pairs, in the order given here rather than by id.
const cExtroStep kSchedule[] = {
    {cExtroStep::KIND_PICTURE, {0, -1, -1, -1, -1}, kPictureFade, kPictureHold, kZoom},
    {cExtroStep::KIND_PICTURE, {1, -1, -1, -1, -1}, kPictureFade, kPictureHold, kZoom},
    {cExtroStep::KIND_PICTURE, {2, -1, -1, -1, -1}, kPictureFade, kPictureHold, kZoom},
    {cExtroStep::KIND_PICTURE, {3, -1, -1, -1, -1}, kPictureFade, kPictureHold, kZoom},
    {cExtroStep::KIND_CAPTION, {100, 101, -1, -1, -1}, kCaptionFade, kCaptionHold, kNoZoom},
    {cExtroStep::KIND_CAPTION, {102, 103, -1, -1, -1}, kCaptionFade, kCaptionHold, kNoZoom},
    {cExtroStep::KIND_CAPTION, {104, 105, -1, -1, -1}, kCaptionFade, kCaptionHold, kNoZoom},
    {cExtroStep::KIND_CAPTION, {106, 107, -1, -1, -1}, kCaptionFade, kCaptionHold, kNoZoom},
    {cExtroStep::KIND_CAPTION, {108, 109, -1, -1, -1}, kCaptionFade, kCaptionHold, kNoZoom},
    {cExtroStep::KIND_CAPTION, {110, 111, -1, -1, -1}, kCaptionFade, kCaptionHold, kNoZoom},
    {cExtroStep::KIND_CAPTION, {1100, 1110, -1, -1, -1}, kCaptionFade, kCaptionHold, kNoZoom},
    {cExtroStep::KIND_CAPTION, {112, 113, -1, -1, -1}, kCaptionFade, kCaptionHold, kNoZoom},
    {cExtroStep::KIND_CAPTION, {1120, 1130, -1, -1, -1}, kCaptionFade, kCaptionHold, kNoZoom},
    {cExtroStep::KIND_CAPTION, {114, 115, -1, -1, -1}, kCaptionFade, kCaptionHold, kNoZoom},
    {cExtroStep::KIND_CAPTION, {116, 117, -1, -1, -1}, kCaptionFade, kCaptionHold, kNoZoom},
    {cExtroStep::KIND_PICTURE, {EXTRO_END_PICTURE, -1, -1, -1, -1}, kEndFade, kEndHold, kNoZoom},
};
// BuildSlides copies the schedule into the fixed-size m_schedule, so a longer schedule must fail
// to compile.
static_assert(std::size(kSchedule) <= cExtroCartridge::MAX_STEPS);

// Every delayed event the ending posts for itself; Unload takes them all back.
const int kOwnDelayedEvents[] = {EV_EXTRO_STEP_SHOW,     EV_EXTRO_STEP_HIDE,      EV_EXTRO_SLIDES_CLOSE,
                                 EV_EXTRO_SCENE_START,   EV_EXTRO_END,            EV_EXTRO_BLINK_OPEN,
                                 EV_EXTRO_BLINK_CLOSE,   EV_EXTRO_BLINK_CLOSED,   EV_EXTRO_SCENE_UNCOVER,
                                 EV_EXTRO_CLOSING_PICTURE};

// A drifting cloud of the closing scene and the event that sends it back to the left edge.
struct CloudSpec {
    int id;
    // Fired by Update once the cloud's left edge has passed the screen's right edge.
    int backEvent;
    float speed;  // world units per second, to the right
};
// Three clouds at different speeds, so they drift apart rather than moving as one layer.
const CloudSpec kClouds[] = {{EXTRO_CLOUD_A, EV_EXTRO_CLOUD_A_BACK, 0.02f},
                             {EXTRO_CLOUD_B, EV_EXTRO_CLOUD_B_BACK, 0.012f},
                             {EXTRO_CLOUD_C, EV_EXTRO_CLOUD_C_BACK, 0.015f}};

// The dog's blink cycle on EXTRO_DOG_EYES. OnEvent forwards all five blink events to Step, and
// StartScene begins the cycle with EV_EXTRO_BLINK_CLOSED.
const cBlinkLoop kDogBlink = {MENU_EXTRO_SCENE,
                              EXTRO_DOG_EYES,
                              {EV_EXTRO_BLINK_CLOSED, EV_EXTRO_BLINK_OPEN, EV_EXTRO_BLINK_OPENED, EV_EXTRO_BLINK_CLOSE,
                               EV_EXTRO_BLINK_DONE},
                              cExtroCartridge::BLINK_SHUT_MIN,
                              cExtroCartridge::BLINK_SHUT_MAX,
                              cExtroCartridge::BLINK_FADE,
                              cExtroCartridge::BLINK_STEP,
                              cExtroCartridge::BLINK_OPEN_HOLD,
                              cExtroCartridge::BLINK_PAUSE};

// Look up a component by id in the scene or slide menu and return null when it is missing, so
// every caller checks the result.
iGUIComponent* Scene(int id) { return ShowComponent(MENU_EXTRO_SCENE, id); }
iGUIComponent* Slide(int id) { return ShowComponent(MENU_EXTRO_SLIDES, id); }

// Does nothing when there is no sound engine; how fast the music fades follows the fadeOut set in
// the current music profile.
void StopMusic() {
    if (cSoundEngine* sound = cSoundEngine::Instance()) sound->StopMusicScene();
}

// Hidden and shown again, so that the black overlay lies on top of everything shown.
void RaiseFrontFader(float alpha) {
    cGUIManager* gui = cGUIManager::Instance();
    if (!gui) return;
    gui->HideMenu(MENU_FRONT_FADER);
    gui->ShowMenu(MENU_FRONT_FADER, false, false);
    if (iGUIComponent* sheet = ShowComponent(MENU_FRONT_FADER, kFaderComponent)) sheet->SetAlpha(alpha);
}
}  // namespace

cExtroCartridge::cExtroCartridge() {}

cExtroCartridge::~cExtroCartridge() {}

float cExtroCartridge::RockingAngle(float t) {
    return 0.5f * (0.02f * std::cos(-1.5f * t) + 0.0125f * std::sin(t));
}

// Order matters: the scene's own pictures must be in m_textures before BuildScene looks them up,
// and BuildSlides needs the story and end pictures loaded. The captions are read only once, so a
// second Load keeps the text already held.
void cExtroCartridge::Load() {
    {
        cScopedPAKSelection archive(kTextArchive);
        if (m_captions.IsEmpty()) m_captions.LoadWithBreaks(kCaptionFile, kLineBreakMarker);
    }
    if (cSoundEngine* sound = cSoundEngine::Instance()) {
        cScopedPAKSelection archive(kScoreArchive);
        // The extro music and the closing music are loaded with different flags, and the closing
        // scene's music scene is built from the second.
        sound->LoadSound(SOUND_EXTRO_MUSIC, false, true);
        sound->LoadSound(SOUND_EXTRO_CLOSING_MUSIC, false, false);
    }
    {
        // The scene and story pictures are read from the ending's own archive. Pictures the scene
        // borrows from the main menu are not loaded here; BuildScene finds them through
        // cGivenPictures::Find.
        cScopedPAKSelection archive(kExtroArchive, true);
        for (const ScenePicture& p : kScene)
            if (p.ownPicture) m_textures.Load(p.path, cTexture::FORMAT_A8R8G8B8);
        BuildScene();
        for (const wchar_t* path : kStoryPictures) m_textures.Load(path, cTexture::FORMAT_R5G6B5);
        m_textures.Load(kEndPicture, cTexture::FORMAT_R5G6B5);
    }
    BuildSlides();
}

// Builds the closing scene hidden. Each row's size is the screen size or the shown texture size
// times the row's factor, so cloud C, with a factor of 2, is twice its texture in each direction.
void cExtroCartridge::BuildScene() {
    cGUIManager* gui = cGUIManager::Instance();
    if (!gui) return;
    gui->AddMenu(MENU_EXTRO_SCENE);
    const D3DXVECTOR2 origin = GetScreenOriginWorld();
    const D3DXVECTOR2 screen = GetScreenWorldSize();
    iGUIComponent* previous = nullptr;
    for (const ScenePicture& p : kScene) {
        cTexture* texture = p.ownPicture ? cGivenPictures::FindIn(m_textures, p.path) : cGivenPictures::Find(p.path);
        const D3DXVECTOR2 base = p.sizeMode == SIZE_SCREEN ? screen : cGivenPictures::Shown(texture)->GetSize();
        const D3DXVECTOR2 size(base.x * p.factor.x, base.y * p.factor.y);
        D3DXVECTOR2 at = p.at;
        if (p.place == PLACE_FROM_SCREEN_ORIGIN) at += origin;
        // Example: if the left foreground sits at x = -0.7496 and is 0.8 wide, the right one
        // starts at x = 0.0504 on the same y.
        if (p.place == PLACE_RIGHT_OF_PREVIOUS && previous)
            at = previous->GetPosition() + D3DXVECTOR2(previous->GetSize().x, 0.0f);
        cImage* image = AddShowPicture(MENU_EXTRO_SCENE, p.id, 0, texture, at, size);
        // A failed image is skipped without becoming the previous one, so a right-of-previous row
        // then lines up with the last image that was built.
        if (!image) continue;
        if (p.pointFilter) image->SetFilter(kPointFilter);
        SetLook(image, p.look);
        if (p.hidden) image->SetAlpha(0.0f);
        previous = image;
    }
    AddScreenRopes(MENU_EXTRO_SCENE, EXTRO_ROPE_TOP, EXTRO_ROPE_BOTTOM);
}

// Every slide is built at alpha 0 and made visible only by ShowStep. Story pictures get the ids
// 0–3 that the schedule's first four steps use.
void cExtroCartridge::BuildSlides() {
    cGUIManager* gui = cGUIManager::Instance();
    if (!gui) return;
    gui->AddMenu(MENU_EXTRO_SLIDES);
    for (int k = 0; k < EXTRO_STORY_PICTURE_COUNT; ++k) {
        cTexture* texture = cGivenPictures::FindIn(m_textures, kStoryPictures[k]);
        if (cImage* picture = AddShowPictureCentred(MENU_EXTRO_SLIDES, k, 0, texture, D3DXVECTOR2(0.0f, 0.0f),
                                                    cGivenPictures::Shown(texture)->GetSize()))
            picture->SetAlpha(0.0f);
    }
    for (const CaptionSpec& row : kCaptions) {
        cText* text = gui->AddText(MENU_EXTRO_SLIDES);
        if (!text) continue;
        const float* centre = row.title ? m_titleCentre : m_nameCentre;
        const float* offset = row.title ? m_titleShadowOffset : m_nameShadowOffset;
        // Top-left corner from the centre. For a 0.95 × 0.2 box with lift 0.1, x = centre.x −
        // 0.475 and y = centre.y + 0.1 + 0.1, which puts y above the centre by half the height
        // plus the lift.
        const D3DXVECTOR2 at(centre[0] - row.size.x / 2.0f, centre[1] + row.lift + row.size.y / 2.0f);
        const std::wstring key = kCaptionKeyPrefix + std::to_wstring(row.id);
        text->Init(0, row.id, cFont::FindById(row.title ? kTitleFont : kNameFont), kCaptionFormat, at, row.size,
                   m_captions.Find(key.c_str()));
        const int* rgb = row.warm ? kWarmCaptionColour : kCaptionColour;
        text->SetColor255(rgb[0], rgb[1], rgb[2]);
        text->SetAlpha(0.0f);
        text->SetShadow(kCaptionShadowAlpha, D3DXVECTOR2(offset[0], offset[1]),
                        row.warm ? kWarmCaptionShadowColour : kCaptionShadowColour, D3DXVECTOR2(1.0f, 1.0f));
    }
    cTexture* end = cGivenPictures::FindIn(m_textures, kEndPicture);
    if (cImage* picture = AddShowPictureCentred(MENU_EXTRO_SLIDES, EXTRO_END_PICTURE, 0, end, D3DXVECTOR2(0.0f, 0.0f),
                                                cGivenPictures::Shown(end)->GetSize())) {
        picture->SetFilter(kPointFilter);
        picture->SetAlpha(0.0f);
    }
    AddScreenRopes(MENU_EXTRO_SLIDES, EXTRO_ROPE_TOP, EXTRO_ROPE_BOTTOM);

    // m_stepCount is the number of steps ShowStep may play before it closes the slides.
    m_stepCount = 0;
    for (const cExtroStep& step : kSchedule) m_schedule[m_stepCount++] = step;
}

// Sets how long the extro music takes to fade when it is stopped or replaced; it does nothing if
// the profile is not found.
void cExtroCartridge::SetExtroFadeOut(float seconds) {
    cSoundEngine* sound = cSoundEngine::Instance();
    if (cMusicProfile* profile = sound ? sound->FindMusicProfile(MUSIC_PROFILE_EXTRO) : nullptr)
        profile->fadeOut = seconds;
}

// Resets the stage flags so the ending can be played again from the first step. The music scene
// repeats the one extro music in all six slots, with no ambience.
void cExtroCartridge::Activate() {
    m_paused = false;
    m_closingScene = false;
    m_slidesEnded = false;
    m_finished = false;
    m_sceneScheduled = false;
    if (cGUIManager* gui = cGUIManager::Instance()) gui->ShowMenu(MENU_EXTRO_SLIDES, false, false);
    g_eventQueue.PostEvent(EV_EXTRO_STEP_SHOW, nullptr, 0, FIRST_STEP_DELAY);
    if (cSoundEngine* sound = cSoundEngine::Instance()) {
        const int t = SOUND_EXTRO_MUSIC;
        sound->PlayMusicScene(cMusicScene(t, t, t, t, t, t, -1, MUSIC_PROFILE_EXTRO));
    }
    SetExtroFadeOut(MUSIC_FADE_OUT);
}

void cExtroCartridge::Deactivate() {}

// Puts the cursor back, frees the ending's textures, menus and sounds, and then clears both
// pending and queued copies of the ending's own delayed events so none reaches a later screen.
void cExtroCartridge::Unload() {
    g_eventQueue.PostEvent(EV_CURSOR_FADE_IN, nullptr, static_cast<int>(CURSOR_FADE_IN));
    m_textures.ReleaseAll();
    if (cGUIManager* gui = cGUIManager::Instance()) {
        gui->DeleteMenu(MENU_EXTRO_SLIDES);
        gui->DeleteMenu(MENU_EXTRO_SCENE);
    }
    if (cSoundEngine* sound = cSoundEngine::Instance()) {
        sound->UnloadSound(SOUND_EXTRO_MUSIC);
        sound->UnloadSound(SOUND_EXTRO_CLOSING_MUSIC);
    }
    for (int id : kOwnDelayedEvents) {
        g_eventQueue.CancelDelayedEvent(id);
        g_eventQueue.ConsumeEvent(id);
    }
}

// An index past the last step closes the slides instead. Only the first shown id reports
// EV_EXTRO_STEP_SHOWN, so each step gets exactly one hold timer however many ids it shows.
void cExtroCartridge::ShowStep(int index) {
    if (m_slidesEnded || index < 0) return;
    m_currentStep = index;
    if (index >= m_stepCount) {
        CloseSlides();
        return;
    }
    const cExtroStep& step = m_schedule[index];
    const float interval = step.kind == cExtroStep::KIND_CAPTION ? CAPTION_STEP_INTERVAL : PICTURE_STEP_INTERVAL;
    bool first = true;
    for (int id : step.ids) {
        if (id < 0) continue;
        iGUIComponent* c = Slide(id);
        if (!c) continue;
        cGUIAnimator* animator = c->GetAnimator();
        animator->FadeAlpha(0.0f, 1.0f, step.fade, first ? EV_EXTRO_STEP_SHOWN : 0, 0, interval);
        first = false;
        // The zoom runs across fade-in, hold and fade-out: 2 × 1.3 + 6 = 8.6 s for a story
        // picture.
        if (step.kind == cExtroStep::KIND_PICTURE && step.zoom >= 0)
            animator->ScaleAround(D3DXVECTOR2(0.0f, 0.0f), D3DXVECTOR2(1.0f, 1.0f),
                                  D3DXVECTOR2(PICTURE_ZOOM, PICTURE_ZOOM), 2.0f * step.fade + step.hold, 0, 0, 0.0f);
    }
}

// Fades out the current step. Only its first id reports EV_EXTRO_STEP_HIDDEN, which leads to the
// next step after STEP_GAP.
void cExtroCartridge::HideStep() {
    if (m_currentStep < 0 || m_currentStep >= m_stepCount) return;
    // On the last step the music is given a separate fade and stopped, so it dies away with the
    // end picture.
    if (m_currentStep >= m_stepCount - 1) {
        SetExtroFadeOut(LAST_STEP_MUSIC_FADE_OUT);
        StopMusic();
    }
    const cExtroStep& step = m_schedule[m_currentStep];
    const float interval = step.kind == cExtroStep::KIND_CAPTION ? CAPTION_STEP_INTERVAL : PICTURE_STEP_INTERVAL;
    bool first = true;
    for (int id : step.ids) {
        if (id < 0) continue;
        FadeShowComponent(Slide(id), 1.0f, 0.0f, step.fade, first ? EV_EXTRO_STEP_HIDDEN : 0, 0, interval);
        first = false;
    }
}

void cExtroCartridge::CloseSlides() {
    // The slides close once: a second way here (an Escape in the black second before the scene) must
    // not start the closing scene a second time.
    if (m_sceneScheduled) return;
    m_sceneScheduled = true;
    // Every menu is hidden behind the raised black sheet, and the scene starts BLACK_BEFORE_SCENE
    // later.
    if (cGUIManager* gui = cGUIManager::Instance()) gui->HideAllMenus();
    RaiseFrontFader(1.0f);
    g_eventQueue.PostEvent(EV_EXTRO_SCENE_START, nullptr, -1, BLACK_BEFORE_SCENE);
}

// Saves, shows the scene under a fully black sheet, and starts clouds, sun and blink by calling
// OnEvent directly, without waiting for the queue. The sheet is hidden on the next update, so the
// scene appears by a cut, and EV_EXTRO_END ends the scene after SCENE_SECONDS.
void cExtroCartridge::StartScene() {
    if (m_closingScene) return;
    g_eventQueue.PostEvent(EV_SAVE_ALL, nullptr, -1);
    m_closingScene = true;
    m_finished = false;
    m_rockingTimer.Reset();
    if (cGUIManager* gui = cGUIManager::Instance()) {
        gui->HideAllMenus();
        gui->ShowMenu(MENU_EXTRO_SCENE, false, false);
        gui->ShowMenu(MENU_FRONT_FADER, false, false);
    }
    if (iGUIComponent* sheet = ShowComponent(MENU_FRONT_FADER, kFaderComponent)) sheet->SetAlpha(1.0f);
    OnEvent(EV_EXTRO_CLOUDS_START, nullptr, -1);
    OnEvent(EV_EXTRO_SUN_TURN, nullptr, -1);
    OnEvent(EV_EXTRO_BLINK_CLOSED, nullptr, -1);
    if (cSoundEngine* sound = cSoundEngine::Instance())
        sound->PlayMusicScene(
            cMusicScene(SOUND_EXTRO_CLOSING_MUSIC, -1, -1, -1, -1, -1, SOUND_EXTRO_AMBIENCE, MUSIC_PROFILE_EXTRO_CLOSING));
    g_eventQueue.PostEvent(EV_EXTRO_END, nullptr, -1, SCENE_SECONDS);
    g_eventQueue.PostEventNextUpdate(EV_EXTRO_SCENE_UNCOVER, nullptr, -1);
}

// Reached by Escape or by EV_EXTRO_END. It drops any pending automatic end so that only one way
// finishes the ending.
void cExtroCartridge::EndEarly() {
    g_eventQueue.CancelDelayedEvent(EV_EXTRO_END);
    g_eventQueue.ConsumeEvent(EV_EXTRO_END);
    if (!m_closingScene) {
        // Once the slides are closed the scene is on its way; the screen is black already.
        if (m_slidesEnded || m_sceneScheduled) return;
        // During the slides this stops further steps and starts the fade to black, and the slides
        // are then closed by EV_EXTRO_SLIDES_FADED.
        m_slidesEnded = true;
        StopMusic();
        OnEvent(EV_EXTRO_SLIDES_BLACK, nullptr, -1);
        return;
    }
    // During the scene the ending is finished only once, so a second Escape posts no second
    // EV_EXTRO_FINISHED.
    if (m_finished) return;
    m_finished = true;
    StopMusic();
    g_eventQueue.PostEvent(EV_EXTRO_FINISHED, nullptr, -1);
}

// When sent back, the cloud is put just off the left edge, at origin.x minus its width. Cloud A
// also returns to the origin's y, while the others keep their height. In both cases a new
// rightward drift of CLOUD_DRIFT_SECONDS starts.
void cExtroCartridge::DriftCloud(int cloud, bool backToLeft) {
    for (const CloudSpec& row : kClouds) {
        if (row.id != cloud) continue;
        iGUIComponent* c = Scene(row.id);
        if (!c) return;
        if (backToLeft) {
            const D3DXVECTOR2 origin = GetScreenOriginWorld();
            const float y = row.id == EXTRO_CLOUD_A ? origin.y : c->GetPosition().y;
            c->SetPosition(D3DXVECTOR2(origin.x - c->GetSize().x, y));
        }
        c->GetAnimator()->MoveBy(D3DXVECTOR2(row.speed, 0.0f), CLOUD_DRIFT_SECONDS, 0, 0, false, 0.0f);
    }
}

// The left foreground turns by the angle and is lifted by half of it. The right foreground and dog
// eyes turn around the left one's centre with the same lift, so the three move as one piece.
void cExtroCartridge::Rock() {
    m_rockingTimer.Update();
    const float a = RockingAngle(static_cast<float>(m_rockingTimer.GetElapsed()));
    iGUIComponent* left = Scene(EXTRO_FOREGROUND_LEFT);
    if (!left) return;
    const D3DXVECTOR2 offset(0.0f, a / 2.0f);
    left->SetRotation(a);
    left->SetOffset(offset);
    const D3DXVECTOR2 pivot = left->GetCenter();
    for (int id : {EXTRO_FOREGROUND_RIGHT, EXTRO_DOG_EYES}) {
        if (iGUIComponent* c = Scene(id)) {
            c->SetRotationAround(a, pivot);
            c->SetOffset(offset);
        }
    }
}

void cExtroCartridge::Update() {
    // A cloud counts as gone once its left edge is beyond the screen's right edge, and then its
    // back event sends it round again.
    const float rightEdge = GetScreenOriginWorld().x + GetScreenWorldSize().x;
    for (const CloudSpec& row : kClouds) {
        iGUIComponent* c = Scene(row.id);
        if (c && rightEdge < c->GetPosition().x) OnEvent(row.backEvent, nullptr, -1);
    }
    if (m_closingScene) Rock();
}

void cExtroCartridge::OnEvent(int id, void*, int param) {
    switch (id) {
        // ---- the slide show ----
        case EV_EXTRO_STEP_SHOW:
            ShowStep(param);
            break;
        case EV_EXTRO_STEP_SHOWN:
            // The hold timer uses the hold of the step just shown.
            if (m_currentStep >= 0 && m_currentStep < m_stepCount)
                g_eventQueue.PostEvent(EV_EXTRO_STEP_HIDE, nullptr, -1, m_schedule[m_currentStep].hold);
            break;
        case EV_EXTRO_STEP_HIDE:
            HideStep();
            break;
        case EV_EXTRO_STEP_HIDDEN:
            // After an early end, no further step is scheduled even if a fade-out is still
            // finishing.
            if (!m_slidesEnded) g_eventQueue.PostEvent(EV_EXTRO_STEP_SHOW, nullptr, m_currentStep + 1, STEP_GAP);
            break;
        case EV_EXTRO_SLIDES_CLOSE:
            CloseSlides();
            break;

        // ---- ending the slides early ----
        case EV_KEY_ESCAPE:
        case EV_EXTRO_END:
            EndEarly();
            break;
        case EV_EXTRO_SLIDES_BLACK:
            RaiseFrontFader(0.0f);
            // Fades the black sheet from 0 to 1 over SLIDES_BLACK_SECONDS and then reports
            // EV_EXTRO_SLIDES_FADED.
            FadeShowComponent(ShowComponent(MENU_FRONT_FADER, kFaderComponent), 0.0f, 1.0f, SLIDES_BLACK_SECONDS,
                              EV_EXTRO_SLIDES_FADED, 0, SLIDES_BLACK_STEP);
            break;
        case EV_EXTRO_SLIDES_FADED:
            // Closing on the next update lets the fully black frame be drawn first.
            g_eventQueue.PostEventNextUpdate(EV_EXTRO_SLIDES_CLOSE, nullptr, -1);
            break;

        // ---- the closing scene ----
        case EV_EXTRO_SCENE_START:
            StartScene();
            break;
        case EV_EXTRO_SCENE_UNCOVER:
            // Uncovers the scene that StartScene showed under the black sheet, then waits
            // CLOSING_PICTURE_DELAY before the closing picture.
            if (cGUIManager* gui = cGUIManager::Instance()) gui->HideMenu(MENU_FRONT_FADER);
            g_eventQueue.PostEvent(EV_EXTRO_CLOSING_PICTURE, nullptr, 0, CLOSING_PICTURE_DELAY);
            break;
        case EV_EXTRO_CLOSING_PICTURE:
            FadeShowComponent(Scene(EXTRO_CLOSING_PICTURE), 0.0f, 1.0f, CLOSING_PICTURE_FADE, 0);
            // The glow uses a triangle ease, so it rises and falls back within CLOSING_GLOW_FLASH
            // over the steadily fading-in picture.
            FadeShowComponent(Scene(EXTRO_CLOSING_GLOW), 0.0f, 1.0f, CLOSING_GLOW_FLASH, 0, EASE_TRIANGLE);
            break;
        case EV_EXTRO_CLOUDS_START:
            for (const CloudSpec& row : kClouds) DriftCloud(row.id, false);
            break;
        case EV_EXTRO_CLOUD_A_BACK:
        case EV_EXTRO_CLOUD_B_BACK:
        case EV_EXTRO_CLOUD_C_BACK:
            for (const CloudSpec& row : kClouds)
                if (row.backEvent == id) DriftCloud(row.id, true);
            break;
        case EV_EXTRO_SUN_TURN:
            if (iGUIComponent* rays = Scene(EXTRO_SUN_RAYS))
                rays->GetAnimator()->RotateBy(SUN_TURN, SUN_TURN_SECONDS, EV_EXTRO_SUN_TURN, 0);
            break;
        case EV_EXTRO_BLINK_CLOSED:
        case EV_EXTRO_BLINK_OPEN:
        case EV_EXTRO_BLINK_OPENED:
        case EV_EXTRO_BLINK_CLOSE:
        case EV_EXTRO_BLINK_DONE:
            kDogBlink.Step(id);
            break;

        // ---- the focus pause ----
        case EV_PAUSE:
            // The cursor is shown only when PauseShow reports a change, which keeps Win32's
            // show-cursor count balanced with the resume below.
            if (PauseShow(m_paused)) ShowCursor(TRUE);
            break;
        case EV_RESUME:
            if (ResumeShow(m_paused)) ShowCursor(FALSE);
            break;
        default:
            break;
    }
}
