/*
 * Draws the cursor from its own pictures in MENU_CURSOR and keeps them on the pointer. Load loads
 * the textures, builds the components and hides the system cursor. Each Update first steps any
 * automatic move, which drives the real pointer with SetCursorPos, and then ages the hover
 * picture. It then converts the pointer's client position into world space in g_mousePosition,
 * places every cursor component there, and toggles the system cursor at the top edge. OnEvent
 * switches, fades and pulses m_current, which is the one picture meant to be visible; it also
 * shows or hides the auxiliary copies and starts automatic moves with a route from PickRoute.
 */
#include "game/play/cCustomMouseCartridge.h"

#include <vector>

#include "engine/core/cLogger.h"
#include "engine/core/cScopedPAKSelection.h"
#include "engine/core/easing.h"
#include "engine/core/screenCoords.h"
#include "engine/framework/FrameworkIds.h"
#include "engine/framework/cEventQueue.h"
#include "engine/framework/framework.h"
#include "engine/graphics/cDirect3D9Graphics.h"
#include "engine/graphics/cTexture.h"
#include "engine/gui/cButton.h"
#include "engine/gui/cFrameAnimation.h"
#include "engine/gui/cGUIAnimator.h"
#include "engine/gui/cGUIManager.h"
#include "engine/gui/cGUIMenu.h"
#include "engine/gui/cGivenPictures.h"
#include "engine/gui/cImage.h"
#include "game/play/CursorIds.h"
#include "game/play/cSceneMenu.h"
#include "game/profiles/cPlayerProfileDB.h"
#include "platform/crt.h"
#include "platform/win32.h"

namespace {
const char* const kModule = "cCustomMouseCartridge";

// The route file and the marker that ends a section, both passed to each LoadSection call.
const wchar_t* const kRouteFile = L"data/misc/wonk";
const wchar_t* const kRouteEnd = L"<end>";
// Ten random wobbles and the fallback last, each read at four angles.
const wchar_t* const kRouteSections[] = {L"wonk0", L"wonk1", L"wonk2", L"wonk3", L"wonk4", L"wonk5",
                                         L"wonk6", L"wonk7", L"wonk8", L"wonk9", L"wonk16"};
constexpr float kPi = 3.14159265f;
// Each section is loaded once per angle. With 11 sections and 4 angles that gives 44 routes,
// matching ROUTE_COUNT, and the last section supplies the final four, after RANDOM_ROUTE_COUNT.
const float kRouteAngles[] = {0.0f, kPi / 2.0f, kPi, 3.0f * kPi / 2.0f};

const wchar_t* const kArchive = L"data/pak/common.pak";
const wchar_t* const kIdle = L"data/common/cursor_idle.png";
const wchar_t* const kHand0 = L"data/common/hand0.png";
const wchar_t* const kHand2 = L"data/common/hand2.png";
const wchar_t* const kEye0 = L"data/common/eye0.png";
const wchar_t* const kEye1 = L"data/common/eye1.png";
const wchar_t* const kEye2 = L"data/common/eye2.png";

// Draw layer shared by every cursor component.
constexpr int kLayer = 10000;
constexpr int kPointFilter = 1;
// Standing alpha factor of the auxiliary copies, and of the wrap copy while it is shown.
constexpr float kAuxAlphaFactor = 0.75f;
constexpr float kEyeSeconds = 1.8f;
// kPulseDown and kPulseUp are near reciprocals (0.83333 × 1.2 ≈ 1.0), so a down step followed by
// an up step returns the scale to about where it started.
constexpr float kPulseDown = 0.83333f;
constexpr float kPulseUp = 1.2f;
constexpr float kPulseSeconds = 0.3f;
constexpr float kPulseStep = 0.01f;
// Twenty samples at steps of 0.05 test the route at 0, 0.05 … 0.95. PickRoute tests the endpoint
// 1.0 separately against the inner area.
constexpr float kSampleStep = 0.05f;
constexpr int kSampleCount = 20;
// The pointer has left through the top edge once it is this far above the first pixel row's centre.
constexpr float kTopEdgeMargin = 0.0015f;

// "An alpha factor 0" means exactly one factor, not one more every frame.
void SetSingleAlphaFactor(iGUIComponent* component, float factor) {
    if (!component) return;
    component->ClearAlphaFactors();
    component->PushAlphaFactor(factor);
}

Point2 Add(const Point2& a, const Point2& b) { return Point2{a.x + b.x, a.y + b.y}; }
}  // namespace

// Areas in world units (left, top, right, bottom, with y growing upward); the inner area lies
// wholly within the outer one.
cCustomMouseCartridge::cCustomMouseCartridge()
    : m_outerArea{-0.5206f, 0.5783f, 0.7669f, -0.5745f}, m_innerArea{-0.4474f, 0.5571f, 0.7034f, -0.5033f} {
    int index = 0;
    // Section i at angle j lands at index 4i + j, so the random wobbles take 0..39 and the
    // fallback takes 40..43.
    for (const wchar_t* section : kRouteSections)
        for (float angle : kRouteAngles) m_routes[index++].LoadSection(kRouteFile, section, kRouteEnd, angle);
}

cCustomMouseCartridge::~cCustomMouseCartridge() {}

iGUIComponent* cCustomMouseCartridge::GetComponent(int id) const {
    return cSceneMenu(MENU_CURSOR).Part(id);
}

void cCustomMouseCartridge::Load() {
    // The aux copy sits 300 pixels below the pointer when the pointer is in the upper half; see
    // AuxPosition.
    m_auxOffset = D3DXVECTOR2(0.0f, -PixelsToWorldSize(0, 300).y);
    m_screenOrigin = GetScreenOriginWorld();
    m_screenSize = GetScreenWorldSize();
    // The height of a 32-pixel strip in world units; PlaceCursors uses it to decide when the wrap
    // copy shows.
    m_smallHeight = PixelsToWorldSize(0, 32).y;

    {
        // Scoped so that the archive selection covers only these texture loads.
        cScopedPAKSelection archive(kArchive);
        for (const wchar_t* path : {kIdle, kHand0, kHand2, kEye0, kEye1, kEye2})
            m_textures.Load(path, cTexture::FORMAT_A8R8G8B8);
    }

    cGUIManager* gui = cGUIManager::Instance();
    if (!gui) return;
    gui->AddMenu(MENU_CURSOR);
    const D3DXVECTOR2 origin(0.0f, 0.0f);
    cGivenPictures given;
    cTexture* idle = given.Of(m_textures, kIdle);
    const D3DXVECTOR2 idleSize = cGivenPictures::Shown(idle)->GetSize();

    // The idle picture and both auxiliary copies are images of the same idle texture.
    for (int id : {COMPONENT_IDLE, COMPONENT_AUX, COMPONENT_AUX_WRAP}) {
        if (cImage* image = gui->AddImage(MENU_CURSOR)) {
            image->Init(kLayer, id, idle, origin, idleSize);
            given.LetGo(image);
            image->SetFilter(kPointFilter);
        }
    }
    if (iGUIComponent* aux = GetComponent(COMPONENT_AUX)) {
        // The aux copy starts invisible but keeps its 0.75 factor. The wrap copy gets a single 0
        // factor, so it stays hidden until PlaceCursors gives it 0.75.
        aux->SetAlpha(0.0f);
        aux->PushAlphaFactor(kAuxAlphaFactor);
    }
    SetSingleAlphaFactor(GetComponent(COMPONENT_AUX_WRAP), 0.0f);

    if (cFrameAnimation* eye = gui->AddFrameAnimation(MENU_CURSOR)) {
        cTexture* eye0 = given.Of(m_textures, kEye0);
        cTexture* eye1 = given.Of(m_textures, kEye1);
        cTexture* eye2 = given.Of(m_textures, kEye2);
        eye->Setup(kLayer, COMPONENT_EYE, origin, cGivenPictures::Shown(eye0)->GetSize(), kEyeSeconds, false);
        eye->AddFrame(eye0, 4);
        eye->AddFrame(eye1, 1);
        eye->AddFrame(eye2, 3);
        eye->AddFrame(eye1, 1);
        eye->AddFrame(eye0, 12);
        given.LetGo(eye);
        eye->SetLooping(true);
        // The eye starts at alpha 0; only the idle picture, which becomes m_current below, is
        // meant to show after Load.
        eye->SetAlpha(0.0f);
        eye->SetOffset(PixelsToWorldSize(-32, 16));
        eye->SetFilter(kPointFilter);
    }
    if (cButton* hand = gui->AddButton(MENU_CURSOR)) {
        cTexture* hand0 = given.Of(m_textures, kHand0);
        cTexture* hand2 = given.Of(m_textures, kHand2);
        hand->Setup(kLayer, COMPONENT_HAND, hand0, hand2, hand2, origin, cGivenPictures::Shown(hand0)->GetSize());
        given.LetGo(hand);
        hand->SetAlpha(0.0f);
        hand->SetFilter(kPointFilter);
    }

    m_current = GetComponent(COMPONENT_IDLE);
    // ShowCursor keeps a display counter. m_systemCursorShown records this hide so that
    // FollowSystemCursor only ever calls TRUE and FALSE alternately.
    ShowCursor(FALSE);
    m_systemCursorShown = false;
}

// ---------------------------------------------------------------------------------------------
// Update

void cCustomMouseCartridge::Update() {
    // Order matters: the automatic move places the real pointer first, so the read below already
    // sees this frame's route point.
    StepAutoMove();
    AgeHoverCursor();

    const POINT client = GetCursorClientPos();
    const D3DXVECTOR2 world = PixelToWorld(static_cast<float>(client.x), static_cast<float>(client.y));
    g_mousePosition = Point2{world.x, world.y};

    PlaceCursors();
    FollowSystemCursor();
}

void cCustomMouseCartridge::StepAutoMove() {
    if (!m_autoMove || !m_moveRoute) return;
    m_stepTimer.Update();
    // The route point advances once per AUTO_MOVE_STEP (0.025 s). t is the move time over the
    // duration; for example, 1.15 s of 2.3 s gives 0.5. At 1 or more it posts the done event,
    // clamps to the end and stops.
    const bool stepped = m_stepTimer.GetElapsed() > AUTO_MOVE_STEP;
    if (stepped) {
        m_stepTimer.Reset();
        m_moveTimer.Update();
        float t = m_moveTimer.GetElapsed() / m_moveDuration;
        if (t >= 1.0f) {
            g_eventQueue.PostEvent(EV_CURSOR_AUTO_MOVE_DONE, nullptr, -1);
            t = 1.0f;
            m_autoMove = false;
        }
        const float v = EaseValue(t, EASE_POW_1_2_IN_OUT, 1.0f);
        m_movePoint = Add(m_moveStart, m_moveRoute->Sample(v));
    }

    // The real pointer follows the route in every frame of the move, so the player cannot steer it.
    cDirect3D9Graphics* graphics = cDirect3D9Graphics::Instance();
    const D3DXMATRIX& projection = graphics->GetProjection();
    const D3DDISPLAYMODE& size = graphics->GetRenderSize();
    const float width = static_cast<float>(size.Width);
    const float height = static_cast<float>(size.Height);
    // Inverts the projection: world 0 maps to the screen centre (width / 2, height / 2), and
    // positive world y moves the pixel row up.
    const float px = (projection._11 * m_movePoint.x + 1.0f) * width / 2.0f;
    const float py = height / 2.0f - projection._22 * m_movePoint.y * height / 2.0f;
    const RECT& client = graphics->GetClientOrigin();
    // SetCursorPos takes screen coordinates, so the client area's origin is added. The logged code
    // differs on whether this frame moved the route point.
    if (!SetCursorPos(static_cast<int>(px + static_cast<float>(client.left)),
                      static_cast<int>(py + static_cast<float>(client.top))))
        LogErrorWithEvents(kModule, stepped ? 499 : 513);
}

// A hover picture must be renewed to fresh by SwitchTo between updates. One Update turns fresh
// into aged; if no event renews it before the next Update, the cursor fades back to idle.
void cCustomMouseCartridge::AgeHoverCursor() {
    if (!m_current) return;
    if (m_current->GetTag() == TAG_HOVER_FRESH) {
        m_current->SetTag(TAG_HOVER_AGED);
    } else if (m_current->GetTag() == TAG_HOVER_AGED) {
        // Nobody renewed the hover look: back to the idle cursor.
        cSceneMenu::FadeTo(m_current, 0.0f, g_quickFadeTime);
        m_current = GetComponent(COMPONENT_IDLE);
        cSceneMenu::FadeTo(m_current, 1.0f, g_quickFadeTime);
    }
}

void cCustomMouseCartridge::PlaceCursors() {
    const D3DXVECTOR2 pointer(g_mousePosition.x, g_mousePosition.y);

    if (iGUIComponent* idle = GetComponent(COMPONENT_IDLE)) {
        // Mode 1 mirrors the picture for this frame only, because it resets to 0 and must be asked
        // for again. Modes 2 and 3 leave the idle picture's position and flip as they were.
        switch (m_offsetMode) {
            case 0:
                idle->GetAnimator()->ResetUV();
                idle->SetPosition(pointer);
                break;
            case 1:
                // Mirrored to the left of the pointer while something keeps asking for it.
                idle->SetPosition(D3DXVECTOR2(pointer.x - idle->GetSize().x, pointer.y));
                idle->GetAnimator()->ResetUV();
                idle->GetAnimator()->FlipHorizontal();
                m_offsetMode = 0;
                break;
            default:
                break;
        }
    }

    iGUIComponent* aux = GetComponent(COMPONENT_AUX);
    iGUIComponent* wrap = GetComponent(COMPONENT_AUX_WRAP);
    // Positions are updated while the copies are on, and also while a copy is still fading out
    // after being switched off.
    if (aux && wrap && (aux->GetAlpha() > 0.01f || m_auxOn)) {
        aux->SetPosition(AuxPosition(pointer));
        // In the strip from y 0 up to 32 pixels, the wrap copy is shown at pointer.y plus
        // m_screenOrigin.y, the placement AuxPosition uses below zero. Elsewhere its single factor
        // of 0 hides it.
        if (pointer.y >= 0.0f && pointer.y < m_smallHeight) {
            SetSingleAlphaFactor(wrap, kAuxAlphaFactor);
            wrap->SetPosition(D3DXVECTOR2(pointer.x, m_screenOrigin.y + pointer.y));
        } else {
            SetSingleAlphaFactor(wrap, 0.0f);
        }
    }

    if (iGUIComponent* eye = GetComponent(COMPONENT_EYE)) eye->SetPosition(pointer);
    // The hand is centred 0.01 world units below the pointer.
    if (iGUIComponent* hand = GetComponent(COMPONENT_HAND)) hand->SetCenter(D3DXVECTOR2(pointer.x, pointer.y - 0.01f));
}

void cCustomMouseCartridge::FollowSystemCursor() {
    iGUIComponent* idle = GetComponent(COMPONENT_IDLE);
    // World y grows upward, so a y above the top row's centre plus the margin means the pointer is
    // outside the client area. Acting only on a change keeps the ShowCursor counter balanced.
    const bool outAtTop = g_mousePosition.y > m_screenOrigin.y + kTopEdgeMargin;
    if (outAtTop && !m_systemCursorShown) {
        ShowCursor(TRUE);
        // While the system cursor shows, a single 0 factor hides the idle picture; clearing the
        // factors below lets it show again.
        SetSingleAlphaFactor(idle, 0.0f);
        m_systemCursorShown = true;
    } else if (!outAtTop && m_systemCursorShown) {
        ShowCursor(FALSE);
        if (idle) idle->ClearAlphaFactors();
        m_systemCursorShown = false;
    }
}

// ---------------------------------------------------------------------------------------------
// Events

void cCustomMouseCartridge::SwitchTo(iGUIComponent* item, bool restartAnimation) {
    // A null item is ignored. Switching to the current item only renews its fresh tag, so the
    // picture does not fade again.
    if (!item) return;
    if (m_current != item) {
        cSceneMenu::FadeTo(m_current, 0.0f, g_quickFadeTime);
        m_current = item;
        cSceneMenu::FadeTo(m_current, 1.0f, g_quickFadeTime);
        // The animation restarts from its first frame only if the picture was still fully hidden,
        // not when it is caught mid-fade.
        if (restartAnimation && m_current->GetAlpha() < 0.01f) {
            if (cFrameAnimation* animation = iGUIComponent::AsFrameAnimation(m_current)) animation->Restart();
        }
    }
    m_current->SetTag(TAG_HOVER_FRESH);
}

D3DXVECTOR2 cCustomMouseCartridge::AuxPosition(const D3DXVECTOR2& pointer) const {
    // In the upper half the copy sits 300 pixels below the pointer; below zero it is shifted by
    // m_screenOrigin.y instead.
    return pointer.y >= 0.0f ? pointer + m_auxOffset : D3DXVECTOR2(pointer.x, pointer.y + m_screenOrigin.y);
}

void cCustomMouseCartridge::ReleaseAtAuxCopy() {
    // The release goes to the GUI at the aux copy's position, not at the pointer, so a button
    // under the copy receives it.
    const D3DXVECTOR2 at = AuxPosition(D3DXVECTOR2(g_mousePosition.x, g_mousePosition.y));
    if (cGUIManager* gui = cGUIManager::Instance()) gui->OnMouseReleased(at.x, at.y);
}

void cCustomMouseCartridge::OnEvent(int id, void* data, int param) {
    iGUIComponent* aux = GetComponent(COMPONENT_AUX);
    iGUIComponent* wrap = GetComponent(COMPONENT_AUX_WRAP);
    // When given, data points to the fade seconds as a float; otherwise the quick fade time is
    // used.
    const float dataSeconds = data ? *static_cast<const float*>(data) : g_quickFadeTime;
    switch (id) {
        case EV_MOUSE_LEFT_UP:
            // The extra release at the copy happens only while the copies are on, the app is
            // running and no mouse frames are being skipped.
            if (m_auxOn && !g_appPaused && g_mouseSkipFrames <= 0) ReleaseAtAuxCopy();
            break;
        case EV_ITEM_HELD:
            // The cursor picture fades out while an item is held and returns when the item is
            // returned or used.
            cSceneMenu::FadeTo(m_current, 0.0f, g_quickFadeTime);
            break;
        case EV_ITEM_RETURNED:
        case EV_ITEM_USED:
        case EV_ITEM_USED_QUIET:
            cSceneMenu::FadeTo(m_current, 1.0f, g_quickFadeTime);
            break;
        case EV_CURSOR_HIDE:
            if (iGUIComponent* idle = GetComponent(COMPONENT_IDLE)) idle->SetVisible(false);
            break;
        case EV_CURSOR_SHOW:
            if (iGUIComponent* idle = GetComponent(COMPONENT_IDLE)) idle->SetVisible(true);
            break;
        case EV_CURSOR_EYE:
            // The eye is offered only with no item at the cursor, and the hand only when the
            // current profile holds no item.
            if (!g_itemAtCursor) SwitchTo(GetComponent(COMPONENT_EYE), true);
            break;
        case EV_CURSOR_HAND: {
            cPlayerProfile* profile = g_playerProfileDB.GetCurrentProfile();
            if (profile && !profile->GetHeldItem()) SwitchTo(GetComponent(COMPONENT_HAND), false);
            break;
        }
        case EV_CURSOR_FADE_OUT:
            // param is a percentage, so 40 fades to alpha 0.4 over dataSeconds; the copies always
            // use the quick fade.
            cSceneMenu::FadeTo(m_current, static_cast<float>(param) / 100.0f, dataSeconds);
            if (m_auxOn) {
                cSceneMenu::FadeTo(aux, static_cast<float>(param) / 100.0f, g_quickFadeTime);
                cSceneMenu::FadeTo(wrap, static_cast<float>(param) / 100.0f, g_quickFadeTime);
            }
            break;
        case EV_CURSOR_FADE_IN:
            cSceneMenu::FadeTo(m_current, 1.0f, dataSeconds);
            if (m_auxOn) {
                cSceneMenu::FadeTo(aux, 1.0f, g_quickFadeTime);
                cSceneMenu::FadeTo(wrap, 1.0f, g_quickFadeTime);
            }
            break;
        case EV_CURSOR_ALPHA: {
            // A fade of no duration, stepped at once so the new alpha shows in this frame.
            std::vector<iGUIComponent*> targets{m_current};
            if (m_auxOn) {
                targets.push_back(aux);
                targets.push_back(wrap);
            }
            for (iGUIComponent* target : targets) {
                if (!target) continue;
                cSceneMenu::FadeTo(target, static_cast<float>(param) / 100.0f, 0.0f);
                target->GetAnimator()->UpdateFade();
            }
            break;
        }
        case EV_CURSOR_OFFSET_MODE:
            // Clamped to 0..3; for example, 7 gives 3 and -1 gives 0.
            m_offsetMode = param < 0 ? 0 : (param > 3 ? 3 : param);
            break;
        case EV_CURSOR_AUX_SHOW:
            // Here param is the fade duration in hundredths of a second, so 50 gives 0.5 s.
            cSceneMenu::FadeTo(aux, 1.0f, static_cast<float>(param) / 100.0f);
            cSceneMenu::FadeTo(wrap, 1.0f, static_cast<float>(param) / 100.0f);
            m_auxOn = true;
            break;
        case EV_CURSOR_AUX_HIDE:
            cSceneMenu::FadeTo(aux, 0.0f, static_cast<float>(param) / 100.0f);
            cSceneMenu::FadeTo(wrap, 0.0f, static_cast<float>(param) / 100.0f);
            m_auxOn = false;
            break;
        case EV_CURSOR_PULSE_DOWN:
            // Each scale step names the opposite pulse event as its end event, so down and up
            // alternate.
            if (m_current)
                m_current->GetAnimator()->ScaleBy(D3DXVECTOR2(kPulseDown, kPulseDown), kPulseSeconds,
                                                  EV_CURSOR_PULSE_UP, 0, kPulseStep);
            break;
        case EV_CURSOR_PULSE_UP:
            if (m_current)
                m_current->GetAnimator()->ScaleBy(D3DXVECTOR2(kPulseUp, kPulseUp), kPulseSeconds,
                                                  EV_CURSOR_PULSE_DOWN, 0, kPulseStep);
            break;
        case EV_CURSOR_AUTO_MOVE: {
            const cRoute* route = PickRoute();
            // Without a route the done event is posted at once, just as a finished move would post
            // it.
            if (!route) {
                g_eventQueue.PostEvent(EV_CURSOR_AUTO_MOVE_DONE, nullptr, -1);
                LogErrorWithEvents(kModule, 275);
                break;
            }
            m_stepTimer.Reset();
            m_moveTimer.Reset();
            m_moveRoute = route;
            m_moveDuration = AUTO_MOVE_SECONDS;
            // Route samples are offsets, added to the pointer's position at the start of the move.
            m_moveStart = g_mousePosition;
            m_movePoint = g_mousePosition;
            m_autoMove = true;
            break;
        }
        default:
            break;
    }
}

// Random removal from remaining yields a random order of the existing wobbles, and the fallbacks
// follow in index order. The first candidate whose endpoint lies in the inner area and whose 20
// samples all lie in the outer area is chosen. For example, a pointer at x 0.7 rejects a route
// whose end offset is x +0.1, because 0.8 is past the inner right edge of 0.7034.
const cRoute* cCustomMouseCartridge::PickRoute() {
    // The random wobbles that exist, in random order, then the fallbacks in their order.
    std::vector<const cRoute*> remaining;
    for (int i = 0; i < RANDOM_ROUTE_COUNT; ++i)
        if (m_routes[i].HasSegments()) remaining.push_back(&m_routes[i]);
    std::vector<const cRoute*> candidates;
    while (!remaining.empty()) {
        const size_t pick = static_cast<size_t>(rand()) % remaining.size();
        candidates.push_back(remaining[pick]);
        remaining.erase(remaining.begin() + static_cast<std::ptrdiff_t>(pick));
    }
    for (int i = RANDOM_ROUTE_COUNT; i < ROUTE_COUNT; ++i) candidates.push_back(&m_routes[i]);

    const Point2 pointer = g_mousePosition;
    for (const cRoute* route : candidates) {
        // Wobbles without segments were already filtered out, so only a fallback without segments
        // can end the search here.
        if (!route->HasSegments()) {
            LogError(kModule, 216);
            return nullptr;
        }
        if (!m_innerArea.StrictlyInside(Add(pointer, route->Sample(1.0f)))) continue;
        bool fits = true;
        for (int s = 0; s < kSampleCount && fits; ++s)
            fits = m_outerArea.StrictlyInside(Add(pointer, route->Sample(kSampleStep * static_cast<float>(s))));
        if (fits) return route;
    }
    LogError(kModule, 253);
    return nullptr;
}
