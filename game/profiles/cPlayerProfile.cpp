#include "game/profiles/cPlayerProfile.h"

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cwchar>
#include <unordered_map>

#include "engine/core/cBinaryCipher.h"
#include "engine/core/cIniFileReader.h"
#include "engine/core/cIniFileWriter.h"
#include "engine/core/cLogger.h"
#include "engine/core/utils.h"
#include "game/play/cInventoryCatalogue.h"
#include "game/play/cInventoryObject.h"
#include "platform/crt.h"
#include "platform/win32.h"

namespace {
const int kSurvivorLimits[cPlayerProfile::CHAPTER_SLOTS] = {60, 60, 60, 60, 60, 10, 7};
const int kGameCounts[cPlayerProfile::CHAPTER_SLOTS] = {6, 6, 6, 6, 6, 1, 2};

// Accessors hand out references; an index outside the slots gets a scratch record instead of
// memory beyond the arrays. Writes into it are lost, reads see defaults.
cGameProgress g_scratchGame;
cChapterProgress g_scratchChapter;
int g_scratchInt;
float g_scratchFloat;

bool SameId(const cInventoryObject* item, int id) { return item && item->GetId() == id; }
}  // namespace

cPlayerProfile::cPlayerProfile()
    : selectedItem(nullptr),
      heldItem(nullptr),
      tutbits(0),
      name{},
      gameType(GAME_TYPE_NONE),
      chapterProgress(1),
      currentChapter(0),
      tutorialProgress(0),
      antiPhishingWarning(false),
      hintsTutorial(false),
      skipTutorial(false),
      hints2Tutorial(false),
      skipCost(30),
      skipCostBase(30),
      skipCostFactor(1.0f),
      creationTime(0) {
    SetName(L"Guest");
    for (int c = 0; c < CHAPTER_SLOTS; ++c) {
        survivorLimits[c] = kSurvivorLimits[c];
        relaxedLimits[c] = 2 * kSurvivorLimits[c];
        if (c < CHAPTER_SLOTS - 1) chapters[c].gameCount = kGameCounts[c];
        timeLeft[c] = (float)(survivorLimits[c] * 60);
    }
    for (int c = 0; c < CHAPTER_SLOTS; ++c) ResetChapter(c);
}

// ---------------------------------------------------------------- clocks, games, chapters

float& cPlayerProfile::GetCurrentTimeLeft() {
    if (!IsChapter(currentChapter)) {
        LOG_ERROR();
        g_scratchFloat = 0.0f;
        return g_scratchFloat;
    }
    return timeLeft[currentChapter];
}

float cPlayerProfile::GetChapterTime(int c) const { return IsChapter(c) ? timeLeft[c] : 0.0f; }

int cPlayerProfile::CountCompletedGames(int c) const {
    if (!IsChapter(c)) return 0;
    const cChapterProgress& chapter = chapters[c];
    int count = 0;
    for (int g = 0; g < std::min(chapter.gameCount, (int)GAME_SLOTS); ++g)
        if (chapter.games[g].completed) ++count;
    return count;
}

int cPlayerProfile::CountUnfinishedGames(int c) const {
    if (!IsChapter(c)) return 0;
    return chapters[c].gameCount - CountCompletedGames(c);
}

int cPlayerProfile::GetEarnedBoatProgress(int c) const {
    if (!IsChapter(c)) return 0;
    return BoatStagesBefore(c) + CountCompletedGames(c);
}

void cPlayerProfile::SetGameCompleted(int c, int g) { GetGameProgress(c, g).completed = true; }

bool cPlayerProfile::IsGameCompleted(int c, int g) const {
    return IsChapter(c) && IsGame(g) && chapters[c].games[g].completed;
}

// One boat stage per game of every earlier chapter.
int cPlayerProfile::BoatStagesBefore(int c) const {
    int sum = 0;
    for (int k = 0; k < c; ++k) sum += chapters[k].gameCount;
    return sum;
}

int cPlayerProfile::GetGameCount(int c) const { return IsChapter(c) ? chapters[c].gameCount : 0; }

int& cPlayerProfile::GetChapterFirstPlay(int c) {
    if (!IsChapter(c)) {
        LOG_ERROR();
        g_scratchInt = 0;
        return g_scratchInt;
    }
    return chapters[c].ftp;
}

cChapterProgress& cPlayerProfile::GetCurrentChapterProgress() {
    if (!IsChapter(currentChapter)) {
        LOG_ERROR();
        g_scratchChapter = cChapterProgress();
        return g_scratchChapter;
    }
    return chapters[currentChapter];
}

cGameProgress& cPlayerProfile::GetGameProgress(int c, int g) {
    if (!IsChapter(c) || !IsGame(g)) {
        LOG_ERROR();
        g_scratchGame = cGameProgress();
        return g_scratchGame;
    }
    return chapters[c].games[g];
}

int cPlayerProfile::GetBoatProgress(int c) const { return IsChapter(c) ? chapters[c].boatVisualProgress : 0; }

void cPlayerProfile::SetBoatProgress(int c, int n) {
    if (IsChapter(c)) chapters[c].boatVisualProgress = n;
}

// ---------------------------------------------------------------- inventory

int cPlayerProfile::GetVisibleItemCount() { return (int)GetCurrentChapterProgress().visibleItems.size(); }

bool cPlayerProfile::HasInventoryItem(int id) {
    for (cInventoryObject* item : GetCurrentChapterProgress().ownedItems)
        if (SameId(item, id)) return true;
    return false;
}

bool cPlayerProfile::HasInventoryItemWithIcon(const wchar_t* path) {
    if (!path) return false;
    for (cInventoryObject* item : GetCurrentChapterProgress().ownedItems)
        if (item && _wcsicmp(item->GetIconPath(), path) == 0) return true;
    return false;
}

cInventoryObject* cPlayerProfile::GetLastInventoryItem() {
    std::vector<cInventoryObject*>& owned = GetCurrentChapterProgress().ownedItems;
    return owned.empty() ? nullptr : owned.back();
}

void cPlayerProfile::AddInventoryItem(cInventoryObject* item, bool visible) {
    if (!item) return;
    RemoveInventoryItem(item->GetId());
    cChapterProgress& chapter = GetCurrentChapterProgress();
    chapter.ownedItems.push_back(item);
    selectedItem = item;
    if (visible) chapter.visibleItems.push_back(item);
}

void cPlayerProfile::RemoveInventoryItem(int id) {
    cChapterProgress& chapter = GetCurrentChapterProgress();
    for (std::vector<cInventoryObject*>* list : {&chapter.ownedItems, &chapter.visibleItems}) {
        auto it = std::find_if(list->begin(), list->end(), [id](cInventoryObject* item) { return SameId(item, id); });
        if (it != list->end()) list->erase(it);
    }
}

bool cPlayerProfile::SelectNextItem() { return StepSelection(true); }

bool cPlayerProfile::SelectPreviousItem() { return StepSelection(false); }

bool cPlayerProfile::StepSelection(bool forward) {
    std::vector<cInventoryObject*>& visible = GetCurrentChapterProgress().visibleItems;
    if (!selectedItem || visible.size() < 2) return false;
    const size_t count = visible.size();
    for (size_t i = 0; i < count; ++i) {
        if (SameId(visible[i], selectedItem->GetId())) {
            selectedItem = visible[(forward ? i + 1 : i + count - 1) % count];
            return true;
        }
    }
    return false;
}

void cPlayerProfile::ConsumeSelectedItem() {
    if (!selectedItem) return;
    cInventoryObject* consumed = selectedItem;
    SelectNextItem();
    RemoveInventoryItem(consumed->GetId());
    if (GetCurrentChapterProgress().visibleItems.empty()) selectedItem = nullptr;
}

void cPlayerProfile::TakeSelectedItem() {
    heldItem = nullptr;
    if (!selectedItem) return;
    heldItem = selectedItem;
    ConsumeSelectedItem();
}

void cPlayerProfile::SelectLastItem(int c) {
    selectedItem = nullptr;
    heldItem = nullptr;
    if (IsChapter(c) && !chapters[c].ownedItems.empty()) selectedItem = chapters[c].ownedItems.back();
}

void cPlayerProfile::FilterVisibleItems(int g) {
    cChapterProgress& chapter = GetCurrentChapterProgress();
    chapter.visibleItems.clear();
    for (cInventoryObject* item : chapter.ownedItems) {
        if (!item) continue;
        if (g < 0 || item->GetGameIndex() < 0 || item->GetGameIndex() == g) chapter.visibleItems.push_back(item);
    }
    selectedItem = chapter.visibleItems.empty() ? nullptr : chapter.visibleItems.back();
}

// ---------------------------------------------------------------- game type, skips, hints

int cPlayerProfile::GetSkipCostMinutes() const {
    int minutes = (int)((float)skipCost * skipCostFactor);
    return IsRelaxed() ? minutes : minutes / 2;
}

bool cPlayerProfile::CanSkip(int c, int g) {
    if (IsRelaxed()) return GetGameProgress(c, g).skiplock <= 0.0f;
    return GetCurrentTimeLeft() >= (float)(GetSkipCostMinutes() * 60);
}

int cPlayerProfile::GetFoundHintCount(int c, int g) { return (int)GetGameProgress(c, g).foundHints.size(); }

void cPlayerProfile::AddFoundHint(int c, int g, int id) { GetGameProgress(c, g).foundHints.push_back(id); }

void cPlayerProfile::ResetChapter(int c) {
    if (!IsChapter(c)) {
        LOG_ERROR();
        return;
    }
    cChapterProgress& chapter = chapters[c];
    chapter.ownedItems.clear();
    m_pendingInventory[c].clear();
    selectedItem = nullptr;
    heldItem = nullptr;
    chapter.ftp = 1;
    const int boat = BoatStagesBefore(c);
    chapter.boatVisualProgress = boat;
    chapter.boatProgressAtStart = boat;
    if (gameType == GAME_TYPE_RELAXED) {
        timeLeft[c] = (float)(relaxedLimits[c] * 60);
        chapter.hints = 10;
    } else {
        timeLeft[c] = (float)(survivorLimits[c] * 60);
        chapter.hints = 5;
    }
    if (c == 5) chapter.hints = gameType == GAME_TYPE_RELAXED ? 2 : 1;
    if (c == 0) tutorialProgress = 0;
    for (cGameProgress& game : chapter.games) {
        game.completed = false;
        game.sprogress = 0;
        game.foundHints.clear();
        game.genPurpose.clear();
        game.activeDuplicateItems.clear();
        game.activeItems.clear();
        game.originalActiveDuplicateItems.clear();
        game.originalActiveItems.clear();
        game.skiplock = cGameProgress::MAX_SKIP_LOCK;
    }
}

void cPlayerProfile::SetRelaxed() { SetGameType(GAME_TYPE_RELAXED); }

void cPlayerProfile::SetSurvivor() { SetGameType(GAME_TYPE_SURVIVOR); }

// The question comes to new players, and to a player whose file lost its game type: the answer gives
// the fresh chapters the clock and hints of the type and never takes a played one away.
void cPlayerProfile::SetGameType(int type) {
    gameType = type;
    for (int c = 0; c < CHAPTER_SLOTS; ++c)
        if (!HoldsRecord(c)) ResetChapter(c);
}

// ---------------------------------------------------------------- name

void cPlayerProfile::SetName(const wchar_t* newName) {
    if (!newName) return;
    size_t length = wcsnlen(newName, NAME_SIZE - 1);
    wmemcpy(name, newName, length);
    name[length] = 0;
}

bool cPlayerProfile::IsValidName(const wchar_t* text) {
    if (!text) return false;
    if (wcscmp(text, PLACEHOLDER_NAME) == 0) return true;
    size_t length = 0;
    bool letterOrDigit = false;
    for (; text[length]; ++length) {
        if (length >= (size_t)NAME_SIZE - 1) return false;
        wchar_t ch = text[length];
        bool alnum = (ch >= L'A' && ch <= L'Z') || (ch >= L'a' && ch <= L'z') || (ch >= L'0' && ch <= L'9');
        if (!alnum && ch != L' ') return false;
        letterOrDigit = letterOrDigit || alnum;
    }
    return letterOrDigit;
}

// ---------------------------------------------------------------- file

namespace {
// The file format: key spellings, value forms, LF line ends and the XOR scramble must never change,
// or every saved player is lost.
static_assert((L's' ^ cBinaryCipher::XOR_MASK) != 0xFEFF && (L's' ^ cBinaryCipher::XOR_MASK) != 0xFFFE,
              "the first unit of a profile must not encipher to a byte-order mark");

const int kTotalBoatStages = 6 + 6 + 6 + 6 + 6 + 1 + 2;
const int kMaxHints = 99;
const int kMaxTutorialProgress = 1000;
const size_t kMaxListEntries = 1024;       // a level keeps a few dozen ids
const size_t kMaxListLineUnits = 511;      // one id list line, cut into several lines beyond this
const size_t kMaxPendingInventory = 256;

enum eKeyKind {
    KEY_SCOREVOL,
    KEY_ENVVOL,
    KEY_SFXVOL,
    KEY_WINDOWED,
    KEY_WIDESCREEN,
    KEY_WNDPOSX,
    KEY_WNDPOSY,
    KEY_PLAYER_NAME,
    KEY_GAME_TYPE,
    KEY_CHAPTER_PROGRESS,
    KEY_CREATION_TIME,
    KEY_STANDS_IN_FOR,
    KEY_FTP,  // per chapter, counted from 1 in the key
    KEY_PLAYTIME,  // per chapter, counted from 1 in the key
    KEY_TUTORIAL_PROGRESS,
    KEY_ANTI_PHISHING,
    KEY_HINTS_TUTORIAL,
    KEY_HINTS2_TUTORIAL,
    KEY_SKIP_TUTORIAL,
    KEY_TUTBITS,
    KEY_CHAPTER_HINTS,
    KEY_BOAT,
    KEY_GAME_COMPLETED,
    KEY_LIST,
    KEY_SPROGRESS,
    KEY_SMEMDESC,
    KEY_SKIPLOCK,
    KEY_INVENTORY,
};

// The profile-wide keys in the order they are written.
struct GlobalKey {
    const wchar_t* key;  // a format with the chapter number (from 1) for the per-chapter ones
    eKeyKind kind;
};
const GlobalKey kGlobalKeys[] = {
    {L"scorevol", KEY_SCOREVOL},
    {L"envvol", KEY_ENVVOL},
    {L"sfxvol", KEY_SFXVOL},
    {L"windowed", KEY_WINDOWED},
    {L"widescreen", KEY_WIDESCREEN},
    {L"wndPosX", KEY_WNDPOSX},
    {L"wndPosY", KEY_WNDPOSY},
    {L"player name", KEY_PLAYER_NAME},
    {L"game type", KEY_GAME_TYPE},
    {L"chapter progress", KEY_CHAPTER_PROGRESS},
    {L"creation time", KEY_CREATION_TIME},
    {L"stands in for", KEY_STANDS_IN_FOR},  // written by stand-ins only
    {L"chapter%i ftp", KEY_FTP},
    {L"playtime%i", KEY_PLAYTIME},
    {L"tutorial progress", KEY_TUTORIAL_PROGRESS},
    {L"anti phishing warning", KEY_ANTI_PHISHING},
    {L"hints tutorial", KEY_HINTS_TUTORIAL},
    {L"hints2 tutorial", KEY_HINTS2_TUTORIAL},
    {L"skip tutorial", KEY_SKIP_TUTORIAL},
    {L"tutbits", KEY_TUTBITS},
};

// The id lists of a game record, in the order they are written.
struct ListKey {
    const wchar_t* format;  // chapter and game index
    std::vector<int> cGameProgress::*list;
};
const ListKey kListKeys[] = {
    {L"activeItems%i%i", &cGameProgress::activeItems},
    {L"activeDuplicateItems%i%i", &cGameProgress::activeDuplicateItems},
    {L"originalActiveDuplicateItems%i%i", &cGameProgress::originalActiveDuplicateItems},
    {L"originalActiveItems%i%i", &cGameProgress::originalActiveItems},
    {L"foundHints%i%i", &cGameProgress::foundHints},
    {L"genPurpose%i%i", &cGameProgress::genPurpose},
};
const int kListKeyCount = (int)(sizeof(kListKeys) / sizeof(kListKeys[0]));

// Per chapter keys; the per game keys are written between the boat and the inventory.
const wchar_t kChapterHintsKey[] = L"chapter%ihints";
const wchar_t kBoatKey[] = L"boat visual progress%i";
const wchar_t kGameCompletedKey[] = L"chapter%igame%i";
const wchar_t kSprogressKey[] = L"sprogress%i%i";
const wchar_t kSmemdescKey[] = L"smemdesc%i%i";
const wchar_t kSkiplockKey[] = L"skiplock%i%i";
const wchar_t kInventoryKey[] = L"chapter%iinventory";

std::wstring Key(const wchar_t* format, int a = 0, int b = 0) { return FormatToWString(format, a, b); }

// Where a key read from a file goes.
struct KeyTarget {
    eKeyKind kind;
    int chapter;
    int game;
    int list;
};

// Every key a profile file may hold, folded to small letters: the reader matches keys without
// regard to case and only against this set, so indexes taken from keys are always in range.
const std::unordered_map<std::wstring, KeyTarget>& KeyTable() {
    static const std::unordered_map<std::wstring, KeyTarget> table = [] {
        std::unordered_map<std::wstring, KeyTarget> keys;
        auto add = [&keys](const std::wstring& key, eKeyKind kind, int c, int g, int list) {
            keys[FoldCaseAscii(key.c_str())] = {kind, c, g, list};
        };
        const int chapters = cPlayerProfile::CHAPTER_SLOTS;
        const int games = cPlayerProfile::GAME_SLOTS;
        for (const GlobalKey& global : kGlobalKeys) {
            if (global.kind == KEY_FTP || global.kind == KEY_PLAYTIME) {
                for (int c = 0; c < chapters; ++c) add(Key(global.key, c + 1), global.kind, c, 0, 0);
            } else {
                add(global.key, global.kind, 0, 0, 0);
            }
        }
        for (int c = 0; c < chapters; ++c) {
            add(Key(kChapterHintsKey, c), KEY_CHAPTER_HINTS, c, 0, 0);
            add(Key(kBoatKey, c), KEY_BOAT, c, 0, 0);
            add(Key(kInventoryKey, c), KEY_INVENTORY, c, 0, 0);
            for (int g = 0; g < games; ++g) {
                add(Key(kGameCompletedKey, c, g), KEY_GAME_COMPLETED, c, g, 0);
                for (int l = 0; l < kListKeyCount; ++l) add(Key(kListKeys[l].format, c, g), KEY_LIST, c, g, l);
                add(Key(kSprogressKey, c, g), KEY_SPROGRESS, c, g, 0);
                add(Key(kSmemdescKey, c, g), KEY_SMEMDESC, c, g, 0);
                add(Key(kSkiplockKey, c, g), KEY_SKIPLOCK, c, g, 0);
            }
        }
        return keys;
    }();
    return table;
}

// The blanks a hand-edited value may carry around its number.
const wchar_t* SkipBlanks(const wchar_t* at) {
    while (*at == L' ' || *at == L'\t' || *at == L'\r') ++at;
    return at;
}

// A float from the file: false unless the whole value, blanks aside, is one number that a clock or
// a volume can hold (not nan, infinities or beyond the float range). Such a line counts as missing:
// text read as 0 would take a survivor's whole chapter clock.
bool ParseFloat(const wchar_t* text, float& out) {
    text = SkipBlanks(text);
    wchar_t* end = nullptr;
    const double value = WcsToDoubleC(text, &end);
    if (!end || end == text || *SkipBlanks(end)) return false;
    if (!std::isfinite(value) || std::fabs(value) > (double)FLT_MAX) return false;
    out = (float)value;
    return true;
}

// A whole number from the file, by the same rule: the whole value, blanks aside, is an optional
// sign and decimal digits within the int range. Anything else counts as a missing line, so text
// never reads as 0 hints or 0 boat stages, nor "12abc" as 12.
bool ParseInt(const wchar_t* text, int& out) {
    const wchar_t* at = SkipBlanks(text);
    const bool negative = *at == L'-';
    if (*at == L'-' || *at == L'+') ++at;
    if (*at < L'0' || *at > L'9') return false;
    long long value = 0;
    for (; *at >= L'0' && *at <= L'9'; ++at) {
        value = value * 10 + (*at - L'0');
        if (value > (long long)INT_MAX + 1) return false;
    }
    if (*SkipBlanks(at)) return false;
    if (negative) value = -value;
    if (value > INT_MAX || value < INT_MIN) return false;
    out = (int)value;
    return true;
}

// The keys whose value is written with "%i": flags, counts, modes, state words and item ids.
bool IsWholeNumberKey(eKeyKind kind) {
    switch (kind) {
        case KEY_SCOREVOL:
        case KEY_ENVVOL:
        case KEY_SFXVOL:
        case KEY_PLAYER_NAME:
        case KEY_CREATION_TIME:
        case KEY_STANDS_IN_FOR:
        case KEY_PLAYTIME:
        case KEY_LIST:
        case KEY_SKIPLOCK:
            return false;
        case KEY_WINDOWED:
        case KEY_WIDESCREEN:
        case KEY_WNDPOSX:
        case KEY_WNDPOSY:
        case KEY_GAME_TYPE:
        case KEY_CHAPTER_PROGRESS:
        case KEY_FTP:
        case KEY_TUTORIAL_PROGRESS:
        case KEY_ANTI_PHISHING:
        case KEY_HINTS_TUTORIAL:
        case KEY_HINTS2_TUTORIAL:
        case KEY_SKIP_TUTORIAL:
        case KEY_TUTBITS:
        case KEY_CHAPTER_HINTS:
        case KEY_BOAT:
        case KEY_GAME_COMPLETED:
        case KEY_SPROGRESS:
        case KEY_SMEMDESC:
        case KEY_INVENTORY:
            return true;
    }
    return false;
}

int Clamp(int value, int low, int high) { return value < low ? low : (value > high ? high : value); }

// A creation time from the file: decimal digits only, above 0 and within 64 bits.
bool ParseCreationTime(const wchar_t* text, uint64_t& out) {
    uint64_t value = 0;
    if (!*text) return false;
    for (; *text; ++text) {
        if (*text < L'0' || *text > L'9') return false;
        const uint64_t digit = (uint64_t)(*text - L'0');
        if (value > (UINT64_MAX - digit) / 10) return false;
        value = value * 10 + digit;
    }
    if (value == 0) return false;
    out = value;
    return true;
}

// A file name as a value line can hold it and give it back: '%', '=' (the reader takes the text
// before the last one for the key) and control characters as '%' and six hex digits.
std::wstring EncodeFileName(const std::wstring& fileName) {
    std::wstring value;
    for (wchar_t ch : fileName) {
        if (ch == L'%' || ch == L'=' || ch < 0x20 || ch == 0x7F)
            value += FormatToWString(L"%%%06X", (unsigned)ch);
        else
            value += ch;
    }
    return value;
}

// The file name EncodeFileName wrote; false for a value it cannot have written or a name that is
// no bare file name.
bool DecodeFileName(const wchar_t* value, std::wstring& out) {
    std::wstring name;
    for (const wchar_t* at = value; *at; ++at) {
        if (*at != L'%') {
            name += *at;
            continue;
        }
        unsigned code = 0;
        for (int digit = 1; digit <= 6; ++digit) {
            const wchar_t hex = at[digit];
            int v = (hex >= L'0' && hex <= L'9') ? hex - L'0'
                    : (hex >= L'A' && hex <= L'F') ? hex - L'A' + 10 : -1;
            if (v < 0) return false;
            code = code * 16 + (unsigned)v;
        }
        if (code == 0 || code > 0x10FFFF) return false;
        name += (wchar_t)code;
        at += 6;
    }
    if (!cPlayerProfile::IsSafeFileName(name)) return false;
    out = name;
    return true;
}

// Now in file-time units, and later than any stamp given before in this run, so players created
// within one tick of the clock still keep the order they were made in.
uint64_t NewCreationTime() {
    static uint64_t s_last = 0;
    FILETIME now;
    GetSystemTimeAsFileTime(&now);
    uint64_t stamp = ((uint64_t)now.dwHighDateTime << 32) | now.dwLowDateTime;
    if (stamp <= s_last) stamp = s_last + 1;
    s_last = stamp;
    return stamp;
}

// A file that holds less than one unit: nothing in it can be lost by writing over it.
bool IsEmptyFile(const wchar_t* path) {
    FILE* file = _wfopen(path, L"rb");
    if (!file) return false;
    long length = -1;
    if (fseek(file, 0, SEEK_END) == 0) length = ftell(file);
    fclose(file);
    return length >= 0 && length < 2;
}

// Writes the profile's lines in their fixed order and remembers whether every line made it.
class cProfileLineWriter {
public:
    explicit cProfileLineWriter(cIniFileWriter& writer) : m_writer(writer), m_ok(true) {}

    void String(const std::wstring& key, const wchar_t* value) { m_ok = m_writer.WriteString(key.c_str(), value) && m_ok; }
    void Int(const std::wstring& key, int value) { m_ok = m_writer.WriteInt(key.c_str(), value) && m_ok; }
    void Float(const std::wstring& key, float value) { m_ok = m_writer.WriteFloat(key.c_str(), value) && m_ok; }

    // "%i," per id; a list too long for one value line goes on as more lines of the same key,
    // which the reader appends.
    void List(const std::wstring& key, const std::vector<int>& ids) {
        std::wstring value;
        for (int id : ids) {
            std::wstring item = FormatToWString(L"%i,", id);
            if (!value.empty() && value.size() + item.size() > kMaxListLineUnits) {
                String(key, value.c_str());
                value.clear();
            }
            value += item;
        }
        if (!value.empty()) String(key, value.c_str());
    }

    bool IsOk() const { return m_ok; }

private:
    cIniFileWriter& m_writer;
    bool m_ok;
};
}  // namespace

void cPlayerProfile::AppendInventoryLine(int c, int id) {
    if (g_inventoryCatalogue.IsEmpty()) {
        // No item is defined yet: keep the id for a save before the items exist.
        std::vector<int>& pending = m_pendingInventory[c];
        pending.erase(std::remove(pending.begin(), pending.end(), id), pending.end());
        if (pending.size() < kMaxPendingInventory) pending.push_back(id);
        return;
    }
    cInventoryObject* item = g_inventoryCatalogue.Find(id);
    if (!item) return;
    int current = currentChapter;
    currentChapter = c;
    RemoveInventoryItem(id);
    chapters[c].ownedItems.push_back(item);
    selectedItem = item;
    currentChapter = current;
}

float cPlayerProfile::ClampedTime(int c, float seconds) const {
    const float longest = (float)(survivorLimits[c] * 240);
    return std::max(0.0f, std::min(seconds, longest));
}

bool cPlayerProfile::HoldsRecord(int c) const {
    if (!IsChapter(c)) return false;
    const cChapterProgress& chapter = chapters[c];
    if (chapter.ftp == 0 || !chapter.ownedItems.empty() || !m_pendingInventory[c].empty() ||
        chapter.boatVisualProgress != BoatStagesBefore(c))
        return true;
    for (const cGameProgress& game : chapter.games) {
        if (game.completed || game.sprogress != 0) return true;
        for (const ListKey& list : kListKeys)
            if (!(game.*list.list).empty()) return true;
    }
    return false;
}

bool cPlayerProfile::IsSafeFileName(const std::wstring& fileName) {
    if (fileName.empty() || fileName == L"." || fileName == L"..") return false;
    return fileName.find_first_of(L"/\\") == std::wstring::npos && fileName.find(L'\0') == std::wstring::npos;
}

bool cPlayerProfile::Save(const wchar_t* folder) {
    if (!folder) {
        LOG_ERROR();
        return false;
    }
    if (m_fileName.empty()) {
        if (!IsValidName(name)) {
            LOG_ERROR();
            return false;
        }
        m_fileName = std::wstring(name) + L".pro";
    }
    if (!IsSafeFileName(m_fileName)) {
        LOG_ERROR();
        return false;
    }
    const std::wstring path = std::wstring(folder) + m_fileName;
    if (creationTime == 0) creationTime = NewCreationTime();
    cIniFileWriter writer;
    if (!writer.Open(path.c_str(), false, CIPHER_XOR)) {
        LOG_ERROR();
        return false;
    }
    return WriteTo(writer);
}

bool cPlayerProfile::WriteTo(cIniFileWriter& writer) {
    cProfileLineWriter out(writer);

    for (const GlobalKey& global : kGlobalKeys) {
        switch (global.kind) {
            case KEY_SCOREVOL: out.Float(global.key, g_settingsBlock.scorevol); break;
            case KEY_ENVVOL: out.Float(global.key, g_settingsBlock.envvol); break;
            case KEY_SFXVOL: out.Float(global.key, g_settingsBlock.sfxvol); break;
            case KEY_WINDOWED: out.Int(global.key, g_settingsBlock.windowed ? 1 : 0); break;
            case KEY_WIDESCREEN: out.Int(global.key, g_settingsBlock.widescreen); break;
            case KEY_WNDPOSX: out.Int(global.key, g_settingsBlock.wndPosX); break;
            case KEY_WNDPOSY: out.Int(global.key, g_settingsBlock.wndPosY); break;
            case KEY_PLAYER_NAME: out.String(global.key, name); break;
            case KEY_GAME_TYPE: out.Int(global.key, gameType); break;
            case KEY_CHAPTER_PROGRESS: out.Int(global.key, chapterProgress); break;
            case KEY_CREATION_TIME:
                out.String(global.key, FormatToWString(L"%I64u", (unsigned long long)creationTime).c_str());
                break;
            case KEY_STANDS_IN_FOR:
                if (!m_standsInFor.empty()) out.String(global.key, EncodeFileName(m_standsInFor).c_str());
                break;
            case KEY_FTP:
                for (int c = 0; c < CHAPTER_SLOTS; ++c) out.Int(Key(global.key, c + 1), chapters[c].ftp);
                break;
            case KEY_PLAYTIME:
                // A clock that ran out during the last frame stands a little below 0.
                for (int c = 0; c < CHAPTER_SLOTS; ++c) out.Float(Key(global.key, c + 1), ClampedTime(c, timeLeft[c]));
                break;
            case KEY_TUTORIAL_PROGRESS: out.Int(global.key, tutorialProgress); break;
            case KEY_ANTI_PHISHING: out.Int(global.key, antiPhishingWarning ? 1 : 0); break;
            case KEY_HINTS_TUTORIAL: out.Int(global.key, hintsTutorial ? 1 : 0); break;
            case KEY_HINTS2_TUTORIAL: out.Int(global.key, hints2Tutorial ? 1 : 0); break;
            case KEY_SKIP_TUTORIAL: out.Int(global.key, skipTutorial ? 1 : 0); break;
            case KEY_TUTBITS: out.Int(global.key, tutbits); break;
            default: break;
        }
    }
    // Whatever profile is saved takes the options the game runs with.
    settings = g_settingsBlock;

    for (int c = 0; c < CHAPTER_SLOTS; ++c) {
        const cChapterProgress& chapter = chapters[c];
        out.Int(Key(kChapterHintsKey, c), chapter.hints);
        out.Int(Key(kBoatKey, c), chapter.boatVisualProgress);
        for (int g = 0; g < GAME_SLOTS; ++g) {
            const cGameProgress& game = chapter.games[g];
            out.Int(Key(kGameCompletedKey, c, g), game.completed ? 1 : 0);
            for (const ListKey& list : kListKeys) out.List(Key(list.format, c, g), game.*list.list);
            out.Int(Key(kSprogressKey, c, g), game.sprogress);
            out.Int(Key(kSmemdescKey, c, g), game.smemdesc);
            out.Float(Key(kSkiplockKey, c, g), game.skiplock);
        }

        // Ids read before any item existed come first, then the owned items, then the item at
        // the cursor, which belongs to the current chapter's inventory. An id written twice loads
        // as one item, at the place of its last line.
        const std::wstring inventoryKey = Key(kInventoryKey, c);
        for (int id : m_pendingInventory[c]) {
            cInventoryObject* known = g_inventoryCatalogue.Find(id);
            if (!known || known->IsPersistent()) out.Int(inventoryKey, id);
        }
        for (cInventoryObject* item : chapter.ownedItems)
            if (item && item->IsPersistent()) out.Int(inventoryKey, item->GetId());
        if (c == currentChapter && heldItem && heldItem->IsPersistent()) out.Int(inventoryKey, heldItem->GetId());
    }

    bool ok = out.IsOk();
    if (!writer.Close()) ok = false;
    if (!ok) LOG_ERROR();
    return ok;
}

cPlayerProfile::eLoadResult cPlayerProfile::Load(const wchar_t* path) {
    cIniFileReader reader;
    bool opened = path && reader.Open(path, CIPHER_XOR, cFileReader::USER_FILE_MAX_BYTES);
    bool nameAccepted = true;
    bool nameFound = false;
    bool keyFound = false;
    if (opened) {
        const std::unordered_map<std::wstring, KeyTarget>& table = KeyTable();
        while (cIniFileReader* line = reader.ReadLine()) {
            auto found = table.find(FoldCaseAscii(line->GetKey()));
            if (found == table.end()) continue;
            keyFound = true;
            const KeyTarget& target = found->second;
            const wchar_t* value = line->GetValue();
            int number = 0;
            if (IsWholeNumberKey(target.kind) && !ParseInt(value, number)) continue;
            float real = 0.0f;
            cChapterProgress& chapter = chapters[target.chapter];
            cGameProgress& game = chapter.games[target.game];
            switch (target.kind) {
                case KEY_SCOREVOL: if (ParseFloat(value, real)) settings.scorevol = real; break;
                case KEY_ENVVOL: if (ParseFloat(value, real)) settings.envvol = real; break;
                case KEY_SFXVOL: if (ParseFloat(value, real)) settings.sfxvol = real; break;
                case KEY_WINDOWED: settings.windowed = number != 0; break;
                case KEY_WIDESCREEN: settings.widescreen = (number >= -1 && number <= 2) ? number : -1; break;
                case KEY_WNDPOSX: settings.wndPosX = number; break;
                case KEY_WNDPOSY: settings.wndPosY = number; break;
                case KEY_PLAYER_NAME:
                    // The name becomes part of no path, but a name the game cannot make marks a
                    // file that did not come from the game.
                    nameAccepted = IsValidName(value);
                    nameFound = true;
                    if (nameAccepted) SetName(value);
                    break;
                case KEY_GAME_TYPE:
                    // Anything but relaxed or unchosen plays as survivor; the next save writes it so.
                    gameType = (number >= GAME_TYPE_NONE && number <= GAME_TYPE_SURVIVOR) ? number : GAME_TYPE_SURVIVOR;
                    break;
                case KEY_CHAPTER_PROGRESS: chapterProgress = Clamp(number, 0, CHAPTER_SLOTS); break;
                case KEY_CREATION_TIME: ParseCreationTime(value, creationTime); break;
                case KEY_STANDS_IN_FOR: DecodeFileName(value, m_standsInFor); break;
                case KEY_FTP: chapter.ftp = Clamp(number, 0, 1); break;
                case KEY_PLAYTIME: if (ParseFloat(value, real)) timeLeft[target.chapter] = real; break;
                case KEY_TUTORIAL_PROGRESS: tutorialProgress = Clamp(number, 0, kMaxTutorialProgress); break;
                case KEY_ANTI_PHISHING: antiPhishingWarning = number != 0; break;
                case KEY_HINTS_TUTORIAL: hintsTutorial = number != 0; break;
                case KEY_HINTS2_TUTORIAL: hints2Tutorial = number != 0; break;
                case KEY_SKIP_TUTORIAL: skipTutorial = number != 0; break;
                case KEY_TUTBITS: tutbits = number; break;
                case KEY_CHAPTER_HINTS: chapter.hints = Clamp(number, 0, kMaxHints); break;
                case KEY_BOAT: chapter.boatVisualProgress = Clamp(number, 0, kTotalBoatStages); break;
                case KEY_GAME_COMPLETED: game.completed = number != 0; break;
                case KEY_LIST: {
                    std::vector<int> ids;
                    ParseNumberList(value, ids);
                    std::vector<int>& list = game.*kListKeys[target.list].list;
                    for (int id : ids) {
                        if (list.size() >= kMaxListEntries) break;
                        list.push_back(id);
                    }
                    break;
                }
                case KEY_SPROGRESS: game.sprogress = number < 0 ? 0 : number; break;
                case KEY_SMEMDESC: game.smemdesc = number < 0 ? 0 : number; break;
                // Play only ever counts a lock down from a chapter reset's value.
                case KEY_SKIPLOCK:
                    if (ParseFloat(value, real)) game.skiplock = std::clamp(real, 0.0f, cGameProgress::MAX_SKIP_LOCK);
                    break;
                case KEY_INVENTORY: AppendInventoryLine(target.chapter, number); break;
            }
        }
    }
    for (int c = 0; c < CHAPTER_SLOTS; ++c) timeLeft[c] = ClampedTime(c, timeLeft[c]);
    if (!nameAccepted) return LOAD_REJECTED;
    // Lines were read but none named the player: the name line itself may be the damaged one.
    if (keyFound && !nameFound) return LOAD_NAMELESS;
    // A file that opened but gave no key holds nothing the game wrote in a way it can read (one
    // byte too many at its start shifts every unit): it may still hold a player, so it counts as
    // unreadable rather than as an empty profile that may be saved over it.
    if (opened) return keyFound ? LOAD_OK : LOAD_UNREADABLE;
    return (path && IsEmptyFile(path)) ? LOAD_OK : LOAD_UNREADABLE;
}
