#pragma once
// The task panel: task text and counter, the task list with names, colours, strike-outs and plural
// names. The levels post a cTaskRequest from their stack; the HUD reads it, and the level's object
// manager it names, only inside the handler, and keeps a copy of the last list request without the
// manager.
class cUICartridge;
class cEventDispatchTable;
class cHiddenObject;
class cHiddenObjectManager;
class cTaskRequest;
class cText;
struct cHudState;

class cHudTaskPanel {
public:
    static constexpr int ROW_COUNT = 10;

    explicit cHudTaskPanel(cUICartridge& hud);
    // Adds the ids this concern handles to the HUD's table.
    void RegisterHandlers(cEventDispatchTable& table);

    // Found: neither the object nor any piece of its multi-part entry is still to find.
    static bool IsFound(const cHiddenObjectManager& manager, const cHiddenObject& object);
    // Font of a task row for a text of that many characters.
    static int RowFontFor(int characters);
    // Font of a task row showing an object's count line with that many pieces left.
    static int PluralRowFontFor(int characters, int piecesLeft);

private:
    void OnTaskText(const cTaskRequest* request);
    void OnCounter(const cTaskRequest* request);
    void OnClear();
    void OnListRefresh(const cTaskRequest* request);
    void OnPluralNames(const cTaskRequest* request, int mode);
    void OnListCheck(const cTaskRequest* request);
    void OnRowFadeIn(int componentId);
    void OnRowFadeRestart();

    // Row i gets the object: its tag, its name colour, and the object as the row's entry.
    void ListObject(int row, cText* text, cHiddenObject* object, int tag);
    // Row i is dimmed and its stroke stands at the row, at the given end of its drawing.
    void PlaceStrike(int row);

    cUICartridge& m_hud;
    cHudState& m_state;
};
