// The picture-guessing game's catalogue, its name matching and the brush that uncovers a picture
// through its texture's alpha.
#include <algorithm>
#include <cmath>
#include <cwchar>
#include <iterator>
#include <string>

#include "engine/core/cLogger.h"
#include "engine/graphics/cTexelLock.h"
#include "engine/graphics/cTexture.h"
#include "engine/graphics/cTextureList.h"
#include "engine/gui/cGUIManager.h"
#include "engine/gui/cImage.h"
#include "game/chapter5/Chapter5Ids.h"
#include "game/chapter5/cChapter5Game5.h"

namespace {

// The reports of this module keep their numbers, so a log reads the same on every build.
const char kModule[] = "cChapter5Game5";
const int kLineNameMissing = 46;
const int kLineNamesFull = 59;
const int kLineTableFull = 104;
const int kLineNoPath = 110;
const int kLineNoMainName = 115;
const int kLineNoPictureComponent = 143;
const int kLinePaintNoCache = 1056;
const int kLinePaintNoMask = 1062;
const int kLinePaintNoTexture = 1072;
const int kLinePaintNotCached = 1078;
const int kLinePaintLock = 1086;
const int kLinePaintUnlock = 1140;
const int kLineRaiseNoTexture = 1151;
const int kLineRaiseNotCached = 1157;
const int kLineRaiseLock = 1167;
const int kLineRaiseUnlock = 1209;
const int kLineBrushNoTexture = 1219;
const int kLineBrushTooLarge = 1228;
const int kLineBrushLock = 1241;
const int kLineBrushUnlock = 1264;
const int kLineHideNoTexture = 1274;
const int kLineHideTooLarge = 1280;
const int kLineHideLock = 1290;
const int kLineHideUnlock = 1333;
const int kLineMatchNoEntry = 1341;
const int kLineMatchNoText = 1347;

using Game = cChapter5Game5;

// Catalogue pictures are placed at the picture centre with this placeholder size until they play.
constexpr float kPlaceholderSide = 0.1f;

// Wraps a held lock as the plain TexelView the span routines below take: the address of texel (0,
// 0), the row pitch and the locked width and height, so those routines never see the lock itself.
Game::TexelView ViewOf(const cTexelLock& lock) {
    return Game::TexelView{lock.Texel(0, 0), lock.Pitch(), lock.Width(), lock.Height()};
}

// Clamps alpha into [floor, ceiling] with the floor applied first, so a ceiling below the floor
// wins: alpha 10, floor 200, ceiling 150 gives 200, then 150. With a byte alpha and a byte ceiling
// the result stays within 0 to 255, so the cast loses nothing.
uint8_t Ceiling(int alpha, int floor, int ceiling) {
    return static_cast<uint8_t>(std::min(std::max(alpha, floor), ceiling));
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// The catalogue

void cPictureEntry::Clear() {
    picture = nullptr;
    std::fill(std::begin(names), std::end(names), nullptr);
    textures.ReleaseAll();
}

void cChapter5Game5::AddPicture(const wchar_t* path, const wchar_t* mainName) {
    // The checks run in this order, so a full table is reported even for null arguments; each
    // failure leaves the count and the table untouched.
    if (m_pictureCount >= MAX_PICTURES) {
        LogErrorWithEvents(kModule, kLineTableFull);
        return;
    }
    if (!path) {
        LogErrorWithEvents(kModule, kLineNoPath);
        return;
    }
    if (!mainName) {
        LogErrorWithEvents(kModule, kLineNoMainName);
        return;
    }
    // The entry is written at the current count but counted only at the end, so a failure below
    // leaves a slot that the next call overwrites.
    const int i = m_pictureCount;
    cPictureEntry& entry = m_pictures[static_cast<size_t>(i)];
    entry.Clear();
    // The path is copied into the entry's fixed buffer and cut to its size, but the main name
    // pointer is stored as given, so its text must outlive the entry.
    std::swprintf(entry.path, std::size(entry.path), L"%ls", path);
    entry.names[0] = mainName;

    // Without a GUI manager no images are made, entry.picture stays null from Clear, and the entry
    // is dropped below.
    cGUIManager* gui = cGUIManager::InstanceIfExists();
    const D3DXVECTOR2 size(kPlaceholderSide, kPlaceholderSide);
    if (gui) {
        if (cImage* picture = gui->AddImage(MENU_CHAPTER5_GAME5)) {
            // The picture is image PICTURE_FIRST + i on layer 0 and posts EV_GUESS_STROKE when
            // clicked; it starts with the null texture at the placeholder size, hidden and
            // disabled.
            picture->Init(0, PICTURE_FIRST + i, &g_nullTexture, m_pictureCentre, size);
            picture->SetClickEvent(EV_GUESS_STROKE);
            picture->SetEnabled(false);
            picture->SetVisible(false);
            entry.picture = gui->GetLastCreated();
        }
        if (cImage* overlay = gui->AddImage(MENU_CHAPTER5_GAME5)) {
            // The overlay shares the centre and size but uses layer 2000, id OVERLAY_FIRST + i and
            // no click event.
            overlay->Init(2000, OVERLAY_FIRST + i, &g_nullTexture, m_pictureCentre, size);
            overlay->SetEnabled(false);
            overlay->SetVisible(false);
            entry.overlay = gui->GetLastCreated();
        }
    }
    // Only the picture image is required; an overlay that could not be made does not stop the
    // entry from counting.
    if (!entry.picture) {
        LogErrorWithEvents(kModule, kLineNoPictureComponent);
        return;
    }
    m_pictureCount = i + 1;
}

void cChapter5Game5::AddPictureName(const wchar_t* name) {
    // Alternatives always go to the most recently counted entry, so they must follow its
    // AddPicture; before any entry exists they are dropped without a report.
    if (!name) {
        LogError(kModule, kLineNameMissing);
        return;
    }
    if (m_pictureCount <= 0) return;
    cPictureEntry& entry = m_pictures[static_cast<size_t>(m_pictureCount - 1)];
    // Slot 0 holds the main name, so the first empty slot after it takes the new name; a name that
    // arrives with every slot taken is reported and lost.
    for (const wchar_t*& slot : entry.names) {
        if (!slot) {
            slot = name;
            return;
        }
    }
    LogError(kModule, kLineNamesFull);
}

namespace {

// The stem names the file data/chapter5/game5/<stem>.png and the text keys <stem>0 up to
// <stem><keys - 1>, the first being the main name. For {L"egg", 5} the keys are egg0, then egg1 to
// egg4.
struct CatalogueRow {
    const wchar_t* stem;
    int keys;  // the main name and the alternatives
};
constexpr CatalogueRow kCatalogue[Game::CATALOGUE_ROWS] = {
    {L"map", 12},      {L"potion", 11},  {L"ace", 6},         {L"feather", 5},    {L"cabbage", 4},
    {L"egg", 5},       {L"shell", 4},    {L"totem", 7},       {L"tentacles", 5},  {L"mushroom", 6},
    {L"lion", 4},      {L"hare", 6},     {L"leaf", 8},        {L"sunflower", 3},  {L"cup", 10},
    {L"hay", 11},      {L"raven", 6},    {L"squirrel", 3},    {L"watermelon", 4}, {L"ring", 6},
    {L"hyena", 3},     {L"onion", 6},    {L"rooster", 2},     {L"crystal", 5},    {L"gravestone", 3},
    {L"wheel", 9},     {L"mummy", 11},   {L"mouse", 12},      {L"coin", 8},       {L"cauldron", 6},
};

}  // namespace

// Adds the rows in table order, so entry indices follow the rows, except that a skipped row moves
// every later row up by one.
void cChapter5Game5::BuildCatalogue() {
    for (const CatalogueRow& row : kCatalogue) {
        wchar_t path[cPictureEntry::PATH_UNITS];
        std::swprintf(path, std::size(path), L"data/chapter5/game5/%ls.png", row.stem);
        wchar_t key[64];
        std::swprintf(key, std::size(key), L"%ls0", row.stem);
        const int before = m_pictureCount;
        // If Find returns null for the main name, AddPicture reports it and the row is skipped; a
        // null alternative is reported by AddPictureName and dropped.
        AddPicture(path, m_names.Find(key));
        // A picture left out keeps its alternatives to itself: they would name the picture before it.
        if (m_pictureCount == before) continue;
        for (int n = 1; n < row.keys; ++n) {
            std::swprintf(key, std::size(key), L"%ls%d", row.stem, n);
            AddPictureName(m_names.Find(key));
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Matching

std::vector<std::wstring> cChapter5Game5::SplitWords(const wchar_t* text, bool lower) {
    // Splits on spaces only, so runs of spaces and leading or trailing spaces give no empty words.
    // With lower set, only A to Z are lowered: "  Big  Cat " gives {"big", "cat"}. Null text gives
    // no words.
    std::vector<std::wstring> words;
    if (!text) return words;
    std::wstring word;
    for (const wchar_t* p = text;; ++p) {
        wchar_t c = *p;
        if (c == L' ' || c == L'\0') {
            if (!word.empty()) {
                words.push_back(word);
                word.clear();
                // Once MAX_WORDS words are collected, the rest of the text is ignored.
                if (static_cast<int>(words.size()) == MAX_WORDS) break;
            }
            if (c == L'\0') break;
            continue;
        }
        if (lower && c >= L'A' && c <= L'Z') c = static_cast<wchar_t>(c - L'A' + L'a');
        // A word's 32nd character ends the split: that word and the rest do not count.
        if (static_cast<int>(word.size()) == MAX_WORD_CHARACTERS) break;
        word.push_back(c);
    }
    return words;
}

// Decides whether a typed word is a near spelling of a name word. For a name word of two or more
// letters, the first letters must agree, or the loop stops with no hits. Each name letter then
// uses up the first unused equal letter of the typed copy, which is why that copy is taken by
// value. The pair holds when at most one name letter is unmatched and the lengths differ by at
// most one. Name "raven", typed "ravn": r, a, v and n pair and e does not, so hits are 4, both
// differences are 1, and the result is true.
bool cChapter5Game5::PairWords(const std::wstring& nameWord, std::wstring typedWord) {
    const int length = static_cast<int>(nameWord.size());
    int hits = 0;
    for (size_t i = 0; i < nameWord.size(); ++i) {
        if (i == 0 && (typedWord.empty() || typedWord[0] != nameWord[0])) break;
        const size_t at = typedWord.find(nameWord[i]);
        if (at == std::wstring::npos) continue;
        // A used letter pairs again only with a "1" of the name.
        typedWord[at] = L'1';
        ++hits;
    }
    const int typed = static_cast<int>(typedWord.size());
    return std::abs(length - hits) <= 1 && std::abs(length - typed) <= 1;
}

// Every name word must pair with some typed word, and the typed text must have exactly as many
// words as the name. Order does not matter: "cup red" matches "red cup". One typed word may serve
// several name words. Only the typed text is lowered; name words are compared as stored. Two texts
// with no words at all match.
bool cChapter5Game5::MatchesName(const wchar_t* typed, const wchar_t* name) {
    if (!typed || !name) return false;
    const std::vector<std::wstring> typedWords = SplitWords(typed, true);
    const std::vector<std::wstring> nameWords = SplitWords(name, false);
    size_t matched = 0;
    for (const std::wstring& nameWord : nameWords) {
        for (const std::wstring& typedWord : typedWords) {
            if (PairWords(nameWord, typedWord)) {
                ++matched;
                break;
            }
        }
    }
    return matched == nameWords.size() && matched == typedWords.size();
}

// Tries the main name and every alternative of the entry, skipping empty slots; the first one that
// matches decides.
bool cChapter5Game5::MatchName(const wchar_t* typed, int entry) const {
    if (entry < 0 || entry >= m_pictureCount) {
        LogErrorWithEvents(kModule, kLineMatchNoEntry);
        return false;
    }
    if (!typed) {
        LogErrorWithEvents(kModule, kLineMatchNoText);
        return false;
    }
    for (const wchar_t* name : m_pictures[static_cast<size_t>(entry)].names)
        if (name && MatchesName(typed, name)) return true;
    return false;
}

// ---------------------------------------------------------------------------------------------
// The texels

bool cChapter5Game5::FitsCache(int width, int height) {
    // One cache byte holds one texel's alpha, so a picture fits when both sides are positive and
    // width times height is at most CACHE_BYTES. The product is formed in long long so that large
    // sides cannot overflow int.
    return width > 0 && height > 0 && static_cast<long long>(width) * height <= CACHE_BYTES;
}

// The blue channel of each brush texel becomes its mask strength. Brush parts beyond BRUSH_SIDE
// are cut, and a mask smaller than BRUSH_SIDE squared is left untouched.
void cChapter5Game5::CopyBrushMask(const TexelView& brush, std::span<uint8_t> mask) {
    const int w = std::min(brush.width, BRUSH_SIDE);
    const int h = std::min(brush.height, BRUSH_SIDE);
    if (mask.size() < static_cast<size_t>(BRUSH_SIDE * BRUSH_SIDE)) return;
    // The mask is read in rows of 256 whatever the brush's size; a smaller brush leaves the rest.
    for (int row = 0; row < h; ++row)
        for (int col = 0; col < w; ++col)
            mask[static_cast<size_t>(row * BRUSH_SIDE + col)] = brush.Texel(col, row)[cTexelLock::BLUE];
}

// Stores each texel's alpha at row * width + col, packed by the picture's width rather than its
// pitch, then zeroes it so the picture starts invisible. The stored alpha is the ceiling that
// PaintBrush and RaiseAlphaFloor never exceed, so this must run on a picture before they do.
void cChapter5Game5::HidePictureAlpha(const TexelView& picture, std::span<uint8_t> cache) {
    if (!FitsCache(picture.width, picture.height) || cache.size() < static_cast<size_t>(CACHE_BYTES)) return;
    for (int row = 0; row < picture.height; ++row) {
        for (int col = 0; col < picture.width; ++col) {
            uint8_t* texel = picture.Texel(col, row);
            cache[static_cast<size_t>(row * picture.width + col)] = texel[cTexelLock::ALPHA];
            texel[cTexelLock::ALPHA] = 0;
        }
    }
}

// Puts the cursor at the middle of the square, 128 being half of a 256-texel mask row, converts to
// picture texels, then clamps into the picture. Cursor (300, 200), picture left 100, top 50, size
// 400 by 300: left 72, top 22, right 328, bottom 278. Clamping moves the corner to the edge
// instead of cutting the mask, so near the left or top edge the mask starts at that edge.
cChapter5Game5::BrushSquare cChapter5Game5::PlaceBrush(int cursorX, int cursorY, float pictureLeft, float pictureTop,
                                                       int width, int height) {
    BrushSquare square;
    square.left = static_cast<int>(static_cast<float>(cursorX) - 128.0f) - static_cast<int>(pictureLeft);
    square.top = static_cast<int>(static_cast<float>(cursorY) - 128.0f) - static_cast<int>(pictureTop);
    square.left = std::min(std::max(square.left, 0), width);
    square.top = std::min(std::max(square.top, 0), height);
    square.right = std::min(square.left + BRUSH_SIDE, width);
    square.bottom = std::min(square.top + BRUSH_SIDE, height);
    return square;
}

// Raises each texel under the square to its mask value times strength, never lowering it and never
// going above its cached alpha. Mask 200 at strength 0.5 gives a floor of 100: a texel at 30 with
// cache 255 becomes 100, and one with cache 80 becomes 80. The square is clamped again here, so it
// stays inside the picture and the mask even if it did not come from PlaceBrush.
void cChapter5Game5::PaintBrush(const TexelView& picture, const BrushSquare& square, float strength,
                                std::span<const uint8_t> mask, std::span<const uint8_t> cache) {
    if (!FitsCache(picture.width, picture.height) || cache.size() < static_cast<size_t>(CACHE_BYTES) ||
        mask.size() < static_cast<size_t>(BRUSH_SIDE * BRUSH_SIDE))
        return;
    const int top = std::max(square.top, 0);
    const int left = std::max(square.left, 0);
    const int bottom = std::min({square.bottom, picture.height, top + BRUSH_SIDE});
    const int right = std::min({square.right, picture.width, left + BRUSH_SIDE});
    for (int row = top; row < bottom; ++row) {
        for (int col = left; col < right; ++col) {
            // u and v index the mask from the square's corner, so mask texel (0, 0) falls on the
            // square's top-left texel.
            const int u = col - left;
            const int v = row - top;
            const int a = static_cast<int>(static_cast<float>(mask[static_cast<size_t>(v * BRUSH_SIDE + u)]) * strength);
            uint8_t* texel = picture.Texel(col, row);
            texel[cTexelLock::ALPHA] =
                Ceiling(texel[cTexelLock::ALPHA], a, cache[static_cast<size_t>(row * picture.width + col)]);
        }
    }
}

void cChapter5Game5::RaiseAlphaFloor(const TexelView& picture, float level, std::span<const uint8_t> cache) {
    if (!FitsCache(picture.width, picture.height) || cache.size() < static_cast<size_t>(CACHE_BYTES)) return;
    // level is a fraction of full alpha: 0.4 gives a floor of 102 over the whole picture, and each
    // texel is again capped by its cached alpha.
    const int a = static_cast<int>(level * 255.0f);
    for (int row = 0; row < picture.height; ++row) {
        for (int col = 0; col < picture.width; ++col) {
            uint8_t* texel = picture.Texel(col, row);
            texel[cTexelLock::ALPHA] =
                Ceiling(texel[cTexelLock::ALPHA], a, cache[static_cast<size_t>(row * picture.width + col)]);
        }
    }
}

// ---------------------------------------------------------------------------------------------
// The texels of textures

void cChapter5Game5::LoadBrushMask(cTexture* brush) {
    // The brush must exist, have a Direct3D texture and fit within BRUSH_SIDE on each side;
    // without a mask buffer nothing is copied and nothing is reported.
    if (!brush || !brush->GetD3DTexture()) {
        LogErrorWithEvents(kModule, kLineBrushNoTexture);
        return;
    }
    const D3DXVECTOR2 size = brush->GetPixelSize();
    if (static_cast<int>(size.x) > BRUSH_SIDE || static_cast<int>(size.y) > BRUSH_SIDE) {
        LogErrorWithEvents(kModule, kLineBrushTooLarge);
        return;
    }
    if (!m_mask) return;
    cTexelLock lock(*brush);
    if (!lock.IsLocked()) {
        LogErrorWithEvents(kModule, kLineBrushLock);
        return;
    }
    CopyBrushMask(ViewOf(lock), std::span<uint8_t>(m_mask.get(), BRUSH_SIDE * BRUSH_SIDE));
    if (!lock.Unlock()) LogErrorWithEvents(kModule, kLineBrushUnlock);
}

void cChapter5Game5::HidePictureAlpha(cTexture* picture) {
    if (!picture || !picture->GetD3DTexture()) {
        LogErrorWithEvents(kModule, kLineHideNoTexture);
        return;
    }
    const D3DXVECTOR2 size = picture->GetPixelSize();
    const int width = static_cast<int>(size.x);
    const int height = static_cast<int>(size.y);
    // A picture the cache cannot hold is left as it is: no stroke or reveal touches it.
    if (!FitsCache(width, height) || !m_cache) {
        LogErrorWithEvents(kModule, kLineHideTooLarge);
        // The recorded size drops to zero, so the size checks in PaintBrush and RaiseAlphaFloor
        // refuse any locked picture with texels until a later hide succeeds.
        m_cacheWidth = m_cacheHeight = 0;
        return;
    }
    cTexelLock lock(*picture);
    if (!lock.IsLocked()) {
        LogErrorWithEvents(kModule, kLineHideLock);
        m_cacheWidth = m_cacheHeight = 0;
        return;
    }
    HidePictureAlpha(ViewOf(lock), std::span<uint8_t>(m_cache.get(), CACHE_BYTES));
    // The size is taken from the lock, the same source that the later checks compare against.
    m_cacheWidth = lock.Width();
    m_cacheHeight = lock.Height();
    if (!lock.Unlock()) LogErrorWithEvents(kModule, kLineHideUnlock);
}

// Guards run in the order cache, mask, texture, lock, size. The size must equal the one the last
// successful HidePictureAlpha recorded, because the cache layout depends on it.
void cChapter5Game5::PaintBrush(cTexture* picture, const BrushSquare& square, float strength) {
    if (!m_cache) {
        LogErrorWithEvents(kModule, kLinePaintNoCache);
        return;
    }
    if (!m_mask) {
        LogErrorWithEvents(kModule, kLinePaintNoMask);
        return;
    }
    if (!picture || !picture->GetD3DTexture()) {
        LogErrorWithEvents(kModule, kLinePaintNoTexture);
        return;
    }
    cTexelLock lock(*picture);
    if (!lock.IsLocked()) {
        LogErrorWithEvents(kModule, kLinePaintLock);
        return;
    }
    if (lock.Width() != m_cacheWidth || lock.Height() != m_cacheHeight) {
        LogErrorWithEvents(kModule, kLinePaintNotCached);
        return;
    }
    PaintBrush(ViewOf(lock), square, strength, std::span<const uint8_t>(m_mask.get(), BRUSH_SIDE * BRUSH_SIDE),
               std::span<const uint8_t>(m_cache.get(), CACHE_BYTES));
    if (!lock.Unlock()) LogErrorWithEvents(kModule, kLinePaintUnlock);
}

// Uses the same guards as PaintBrush but without the mask, and a missing cache buffer returns
// without a report.
void cChapter5Game5::RaiseAlphaFloor(cTexture* picture, float level) {
    if (!picture || !picture->GetD3DTexture()) {
        LogErrorWithEvents(kModule, kLineRaiseNoTexture);
        return;
    }
    if (!m_cache) return;
    cTexelLock lock(*picture);
    if (!lock.IsLocked()) {
        LogErrorWithEvents(kModule, kLineRaiseLock);
        return;
    }
    if (lock.Width() != m_cacheWidth || lock.Height() != m_cacheHeight) {
        LogErrorWithEvents(kModule, kLineRaiseNotCached);
        return;
    }
    RaiseAlphaFloor(ViewOf(lock), level, std::span<const uint8_t>(m_cache.get(), CACHE_BYTES));
    if (!lock.Unlock()) LogErrorWithEvents(kModule, kLineRaiseUnlock);
}
