// Number lines of a profile file as a hand edit or a damaged disk leaves them: a whole-number line
// that holds no whole number reads as a missing one, whatever its key, and the save writes the key's
// default back; float lines never write a minus zero; skip locks are read within what play gives.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <string>
#include <vector>

#include "ProfileTestUtil.h"
#include "engine/core/utils.h"
#include "game/profiles/cPlayerProfile.h"
#include "platform/crt.h"

using namespace profiletest;

namespace {

struct Line {
    std::wstring key;
    std::wstring value;
};

// The lines of a profile file's text, in order; the key ends at the line's last "=".
std::vector<Line> Lines(const std::wstring& text) {
    std::vector<Line> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find(L'\n', start);
        if (end == std::wstring::npos) end = text.size();
        const std::wstring line = text.substr(start, end - start);
        const size_t equals = line.rfind(L'=');
        if (equals != std::wstring::npos) lines.push_back({line.substr(0, equals), line.substr(equals + 1)});
        start = end + 1;
    }
    return lines;
}

std::wstring Text(const std::vector<Line>& lines) {
    std::wstring text;
    for (const Line& line : lines) text += line.key + L"=" + line.value + L"\n";
    return text;
}

// The value as "%i" writes it.
bool IsWrittenWholeNumber(const std::wstring& value) {
    size_t at = (!value.empty() && value[0] == L'-') ? 1 : 0;
    if (at == value.size()) return false;
    for (; at < value.size(); ++at)
        if (value[at] < L'0' || value[at] > L'9') return false;
    return true;
}

// The text with the line of the key given the value, or taken out when the value is null.
std::wstring WithValue(const std::vector<Line>& lines, const std::wstring& key, const wchar_t* value) {
    std::vector<Line> changed;
    for (const Line& line : lines) {
        if (line.key != key) changed.push_back(line);
        else if (value) changed.push_back({key, value});
    }
    return Text(changed);
}

// A new file each time: writing over one makes the file system flush it first, which is slow.
void RemoveOld(const fs::path& path) { fs::remove(path); }

// The text as a profile saves it, and the options the game runs with set from the profile, as they
// are when a player becomes current.
std::wstring Saved(const TempFolders& folders, cPlayerProfile& p) {
    RemoveOld(folders.Folder() / "saved.pro");
    g_settingsBlock = p.settings;
    p.SetFileName(L"saved.pro");
    EXPECT_TRUE(p.Save(folders.FolderW().c_str()));
    return ReadProfileText(folders.Folder() / "saved.pro");
}

cPlayerProfile Loaded(const TempFolders& folders, const std::wstring& text) {
    RemoveOld(folders.Folder() / "case.pro");
    WriteProfileFile(folders.Folder() / "case.pro", text);
    cPlayerProfile p;
    EXPECT_NE(p.Load((folders.FolderW() + L"case.pro").c_str()), cPlayerProfile::LOAD_UNREADABLE);
    return p;
}

// Every field a file stores: the options the profile carries and the inventory with its selection
// besides the rest.
void ExpectSameLoadedFields(const cPlayerProfile& a, const cPlayerProfile& b) {
    ExpectSameStoredFields(a, b);
    EXPECT_EQ(a.settings.windowed, b.settings.windowed);
    EXPECT_EQ(a.settings.widescreen, b.settings.widescreen);
    EXPECT_EQ(a.settings.wndPosX, b.settings.wndPosX);
    EXPECT_EQ(a.settings.wndPosY, b.settings.wndPosY);
    for (int c = 0; c < cPlayerProfile::CHAPTER_SLOTS; ++c)
        EXPECT_EQ(Ids(a.chapters[c].ownedItems), Ids(b.chapters[c].ownedItems)) << c;
    EXPECT_EQ(a.GetSelectedItem(), b.GetSelectedItem());
}

// A player with every whole-number field away from its default, one item in chapters 0 and 2.
std::wstring PlayedFile(const TempFolders& folders) {
    cPlayerProfile p;
    p.SetName(L"Kim");
    p.creationTime = 133497216001234567ull;
    p.gameType = cPlayerProfile::GAME_TYPE_SURVIVOR;
    p.chapterProgress = 4;
    p.tutorialProgress = 3;
    p.antiPhishingWarning = p.hintsTutorial = p.hints2Tutorial = p.skipTutorial = true;
    p.tutbits = 0x15;
    for (int c = 0; c < cPlayerProfile::CHAPTER_SLOTS; ++c) {
        p.chapters[c].ftp = 0;
        p.chapters[c].hints = 10 + c;
        p.chapters[c].boatVisualProgress = c + 1;
        for (int g = 0; g < cPlayerProfile::GAME_SLOTS; ++g) {
            cGameProgress& game = p.chapters[c].games[g];
            game.completed = true;
            game.sprogress = 10 * c + g + 1;
            game.smemdesc = g + 1;
        }
    }
    p.currentChapter = 2;
    p.AddInventoryItem(Item(11), true);
    p.currentChapter = 0;
    p.AddInventoryItem(Item(7), true);
    g_settingsBlock.windowed = true;
    g_settingsBlock.widescreen = 1;
    g_settingsBlock.wndPosX = 17;
    g_settingsBlock.wndPosY = -4;
    p.SetFileName(L"played.pro");
    EXPECT_TRUE(p.Save(folders.FolderW().c_str()));
    return ReadProfileText(folders.Folder() / "played.pro");
}

// "chapter0hints=x?!" once loaded as 0 hints and "12abc" as 12 in every whole-number key, and the
// save wrote that back. Every key the writer puts a whole number under (found from a saved file, so
// a key added later is covered) is read only when its whole value, blanks aside, is one; otherwise
// the line counts as missing: the key's default, loaded and saved, as a fresh player has it.
TEST(ProfileNumbers, WholeNumberLinesThatHoldNoNumberCountAsMissing) {
    TempFolders folders;
    DefineTestItems();
    const std::vector<Line> played = Lines(PlayedFile(folders));
    g_settingsBlock = cSettingsBlock();
    cPlayerProfile fresh;
    fresh.SetName(L"Kim");
    const std::vector<Line> defaults = Lines(Saved(folders, fresh));
    const std::wstring playedText = Text(played);
    const cPlayerProfile asPlayed = Loaded(folders, playedText);

    std::vector<std::wstring> keys;
    for (const Line& line : played)
        if (IsWrittenWholeNumber(line.value) && line.key != L"creation time") keys.push_back(line.key);
    for (const wchar_t* key : {L"windowed", L"game type", L"chapter7 ftp", L"tutbits", L"boat visual progress6",
                               L"chapter6game6", L"smemdesc66", L"chapter0inventory", L"chapter2inventory"})
        ASSERT_NE(std::find(keys.begin(), keys.end(), key), keys.end()) << platform::WideToUtf8(key);

    for (const std::wstring& key : keys) {
        SCOPED_TRACE(platform::WideToUtf8(key));
        std::wstring value;
        for (const Line& line : played)
            if (line.key == key) value = line.value;
        // A missing line gives the key the value a fresh player has, or no line at all for an item.
        const wchar_t* fallback = nullptr;
        std::wstring fallbackValue;
        for (const Line& line : defaults)
            if (line.key == key) fallbackValue = line.value, fallback = fallbackValue.c_str();
        ASSERT_NE(fallbackValue, value) << "the played value differs from the default";
        const std::wstring asMissing = WithValue(played, key, fallback);
        const cPlayerProfile expectedMissing = Loaded(folders, asMissing);

        struct Case {
            const char* what;
            bool line;
            std::wstring value;
            bool taken;
        };
        const Case cases[] = {
            {"no line", false, L"", false},
            {"text", true, L"x?!", false},
            {"the number with text after it", true, value + L"abc", false},
            {"an empty value", true, L"", false},
            {"the number", true, value, true},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            cPlayerProfile p = Loaded(folders, WithValue(played, key, c.line ? c.value.c_str() : nullptr));
            const cPlayerProfile& expected = c.taken ? asPlayed : expectedMissing;
            ExpectSameLoadedFields(p, expected);
            EXPECT_EQ(Saved(folders, p), c.taken ? playedText : asMissing);
        }
    }
}

// The rule in detail, on a key that takes any whole number: blanks around it, one sign, the int range.
TEST(ProfileNumbers, AWholeNumberIsASignedRunOfDigitsWithinTheIntRange) {
    TempFolders folders;
    struct Case {
        const wchar_t* value;
        int x;  // the window's left edge loaded: 0 when the line counts as missing
    };
    const Case cases[] = {
        {L" 17\t", 17},           {L"+17", 17},        {L"-17", -17},       {L"2147483647", INT_MAX},
        {L"-2147483648", INT_MIN}, {L"2147483648", 0},  {L"-2147483649", 0}, {L"99999999999999999999", 0},
        {L"-", 0},                 {L"+", 0},           {L"--4", 0},         {L"+-4", 0},
        {L"1 7", 0},               {L"17.0", 0},        {L"0x11", 0},        {L"  ", 0},
        {L"12abc", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(platform::WideToUtf8(c.value));
        cPlayerProfile p = Loaded(folders, std::wstring(L"player name=Kim\nwndPosX=") + c.value + L"\n");
        EXPECT_EQ(p.settings.wndPosX, c.x);
    }
}

// A float line that reads as minus zero ("-0", or a value a hair below 0) once saved back as
// "-0.000"; it saves as 0.000.
TEST(ProfileNumbers, MinusZeroSavesWithoutTheMinus) {
    TempFolders folders;
    for (const wchar_t* zero : {L"-0", L"-0.0", L" -0 ", L"-0.0001", L"-0.00049"}) {
        SCOPED_TRACE(platform::WideToUtf8(zero));
        const std::wstring z = zero;
        cPlayerProfile p =
            Loaded(folders, L"player name=Kim\nplaytime4=" + z + L"\nskiplock23=" + z + L"\nsfxvol=" + z + L"\n");
        const std::wstring saved = Saved(folders, p);
        for (const wchar_t* line : {L"\nplaytime4=0.000\n", L"\nskiplock23=0.000\n", L"\nsfxvol=0.000\n"})
            EXPECT_NE(saved.find(line), std::wstring::npos) << platform::WideToUtf8(line);
        EXPECT_EQ(saved.find(L"-0.000"), std::wstring::npos);
    }
}

// "skiplock00=-1e20" was kept as it stood. Play sets a lock to 35 s at a chapter's reset and only
// counts it down to 0: a lock is read within that.
TEST(ProfileNumbers, SkipLocksAreReadWithinWhatPlayGives) {
    TempFolders folders;
    struct Case {
        const wchar_t* value;
        float lock;
    };
    const Case cases[] = {
        {L"-1e20", 0.0f}, {L"-5", 0.0f},    {L"1e20", 35.0f}, {L"36", 35.0f},
        {L"35", 35.0f},   {L"12.5", 12.5f}, {L"0", 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(platform::WideToUtf8(c.value));
        cPlayerProfile p = Loaded(folders, std::wstring(L"player name=Kim\nskiplock31=") + c.value + L"\n");
        EXPECT_EQ(p.chapters[3].games[1].skiplock, c.lock);
        const std::wstring line = L"\nskiplock31=" + FormatToWString(L"%.3f", c.lock) + L"\n";
        EXPECT_NE(Saved(folders, p).find(line), std::wstring::npos) << platform::WideToUtf8(line);
    }
}

}  // namespace
