#pragma once
// One player's whole game state: name, game type, clocks, tutorial flags, skip cost, per-chapter
// inventory, boat stages and one progress record per level. A plain value type: the profile
// database keeps profiles by value and every screen reads and writes the fields directly.
#include <cstdint>
#include <string>
#include <vector>

#include "game/profiles/cChapterProgress.h"
#include "game/profiles/cGameProgress.h"
#include "game/profiles/cSettingsBlock.h"

class cIniFileWriter;
class cInventoryObject;

class cPlayerProfile {
public:
    static constexpr int CHAPTER_SLOTS = 7;
    static constexpr int GAME_SLOTS = cChapterProgress::GAME_SLOTS;
    static constexpr int NAME_SIZE = 128;  // units, terminator included
    static constexpr int GAME_TYPE_NONE = 0;
    static constexpr int GAME_TYPE_RELAXED = 1;
    static constexpr int GAME_TYPE_SURVIVOR = 2;
    // The name of the profile made when no player exists yet; the main menu asks for a real name.
    static constexpr const wchar_t* PLACEHOLDER_NAME = L"zq__";

    // What Load made of a file.
    enum eLoadResult {
        LOAD_OK,          // every line was read (an empty file has none)
        LOAD_UNREADABLE,  // the file could not be read, or no line of it was a profile key: the
                          // profile keeps its defaults, and the file may still hold a player, so
                          // nothing may ever be saved over it
        LOAD_REJECTED,    // the file names a player the game could never have made: do not use it
        LOAD_NAMELESS,    // lines were read but none named the player (the name line damaged): the
                          // file holds someone, so like an unreadable one it is never saved over
    };

    cPlayerProfile();

    // ---- clocks, games and chapters (c = chapter 0-6, g = game 0-6) ----
    float& GetCurrentTimeLeft();
    float GetChapterTime(int c) const;
    int CountCompletedGames(int c) const;
    int CountUnfinishedGames(int c) const;
    int GetEarnedBoatProgress(int c) const;
    void SetGameCompleted(int c, int g);
    bool IsGameCompleted(int c, int g) const;
    int GetGameCount(int c) const;
    int GetCurrentChapter() const { return currentChapter; }
    int& GetChapterFirstPlay(int c);
    cChapterProgress& GetCurrentChapterProgress();
    cGameProgress& GetGameProgress(int c, int g);
    int GetBoatProgress(int c) const;
    void SetBoatProgress(int c, int n);

    // ---- inventory of the current chapter ----
    cInventoryObject* GetSelectedItem() const { return selectedItem; }
    cInventoryObject* GetHeldItem() const { return heldItem; }
    void ClearHeldItem() { heldItem = nullptr; }
    int GetVisibleItemCount();
    bool HasInventoryItem(int id);
    bool HasInventoryItemWithIcon(const wchar_t* path);
    cInventoryObject* GetLastInventoryItem();
    void AddInventoryItem(cInventoryObject* item, bool visible);
    void RemoveInventoryItem(int id);
    bool SelectNextItem();
    bool SelectPreviousItem();
    void ConsumeSelectedItem();
    void TakeSelectedItem();
    void SelectLastItem(int c);
    void FilterVisibleItems(int g);

    // ---- game type, skips and hints ----
    bool IsRelaxed() const { return gameType == GAME_TYPE_RELAXED; }
    int GetSkipCostMinutes() const;
    int GetSkipCostBase() const { return skipCostBase; }
    void SetSkipCost(int minutes) { skipCost = minutes; }
    void SetSkipCostFactor(float factor) { skipCostFactor = factor; }
    bool CanSkip(int c, int g);
    int GetFoundHintCount(int c, int g);
    void AddFoundHint(int c, int g, int id);
    void ResetChapter(int c);
    // Set the game type and reset the chapters that hold no record; a played chapter keeps its
    // progress (the question also comes to a player whose file lost its game type).
    void SetRelaxed();
    void SetSurvivor();
    // The chapter holds something a reset would wipe: its story seen, a game record, a list entry,
    // an item or a boat stage of its own.
    bool HoldsRecord(int c) const;

    // ---- name and file ----
    const wchar_t* GetName() const { return name; }
    // Copies at most NAME_SIZE - 1 units; null leaves the name as it is.
    void SetName(const wchar_t* newName);
    // Names the game itself makes: letters, digits and blanks as the name box takes them (not only
    // blanks), within the name field, or the placeholder of a store without players.
    static bool IsValidName(const wchar_t* text);
    // The file in the profile folder this profile reads and writes ("Anna.pro"); empty until the
    // profile is loaded from or given a file. Saves and deletes always use it, never the name.
    const std::wstring& GetFileName() const { return m_fileName; }
    void SetFileName(const std::wstring& fileName) { m_fileName = fileName; }
    // A bare file name that stays inside the folder it is joined to (no separators, not "." or "..").
    static bool IsSafeFileName(const std::wstring& fileName);
    // Set by the store on the profile that stands in, for this run, for a file it could not read: a
    // default "Guest" made for it, or the one an earlier run saved for it. That file's player may
    // still be the one the settings name, so they go on naming them.
    bool IsStandIn() const { return m_standIn; }
    void MarkStandIn(const std::wstring& fileName) {
        m_standIn = true;
        m_standsInFor = fileName;
    }
    // The file this profile was made to stand in for ("" for a player of its own). Its own file
    // keeps it, so that later loads know the stand-in again while that file stays unreadable.
    const std::wstring& GetStandsInFor() const { return m_standsInFor; }

    // Writes the whole profile into folder + file name, replacing the old file only once the new
    // one is complete. Takes the global settings block, and stamps the creation time on the first
    // save of a profile without one. False (and a log line) when nothing was saved.
    bool Save(const wchar_t* folder);
    // What Save writes, into a writer already open (a file, or memory for a check of the lines);
    // closes it. Takes the global settings block as Save does.
    bool WriteTo(cIniFileWriter& writer);
    // Reads a file into this freshly constructed profile. A file larger than any the game writes is
    // not read (cFileReader::USER_FILE_MAX_BYTES).
    eLoadResult Load(const wchar_t* path);

    // ---- fields (other screens use them directly) ----
    cInventoryObject* selectedItem;
    cInventoryObject* heldItem;
    int survivorLimits[CHAPTER_SLOTS];  // chapter time limits in minutes
    int relaxedLimits[CHAPTER_SLOTS];
    int tutbits;                        // tutorial pages already done
    wchar_t name[NAME_SIZE];
    int gameType;                       // GAME_TYPE_*; a file's value outside them plays as survivor
    int chapterProgress;                // chapters open to the player (1-7)
    float timeLeft[CHAPTER_SLOTS];      // seconds
    int currentChapter;
    cChapterProgress chapters[CHAPTER_SLOTS];
    int tutorialProgress;
    bool antiPhishingWarning;
    bool hintsTutorial;
    bool skipTutorial;
    bool hints2Tutorial;
    int skipCost;                       // minutes before the factor
    int skipCostBase;
    float skipCostFactor;
    cSettingsBlock settings;
    // When the player was created, in file-time units (100 ns since 1601, as the directory search
    // gives): saving rewrites the file, so the file system's creation time says only when it was
    // last saved. 0 until the first save, or for a file written before the key existed.
    uint64_t creationTime;

private:
    bool IsChapter(int c) const { return c >= 0 && c < CHAPTER_SLOTS; }
    static bool IsGame(int g) { return g >= 0 && g < GAME_SLOTS; }
    int BoatStagesBefore(int c) const;
    void SetGameType(int type);
    // A chapter clock as the file may hold it: from 0 up to four times the survivor limit.
    float ClampedTime(int c, float seconds) const;
    // Moves the selection one visible item on or back, wrapping round.
    bool StepSelection(bool forward);
    void AppendInventoryLine(int c, int id);

    std::wstring m_fileName;
    bool m_standIn = false;
    std::wstring m_standsInFor;
    // Inventory ids read while no item was defined yet: kept so that a save in that window writes
    // them back instead of dropping the player's inventory.
    std::vector<int> m_pendingInventory[CHAPTER_SLOTS];
};
