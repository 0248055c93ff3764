#pragma once
// The shipyard's roadstead: the finished ship at anchor, shown instead of the shipyard in the last
// chapter and, in ship-ready mode, at the end of the last boat-building chapter with its score, the
// ship-ready dialog and then the next-chapter card. Built when needed and deleted again (Close)
// when the shipyard is left or the chapter advances. Part of cShipyardCartridge, which hands it
// every event first.
#include "engine/graphics/cTextureList.h"

class cShipyardCartridge;

class cShipyardRoadstead {
public:
    explicit cShipyardRoadstead(cShipyardCartridge& shipyard) : m_shipyard(shipyard) {}
    cShipyardRoadstead(const cShipyardRoadstead&) = delete;
    cShipyardRoadstead& operator=(const cShipyardRoadstead&) = delete;

    // True when the id is one of the roadstead's (then it has been handled).
    bool OnEvent(int id, void* data, int value);
    // Deletes both menus, releases both texture lists and unloads the score.
    void Close();

    bool IsShipReadyMode() const { return m_shipReady; }
    void SetShipReadyMode(bool on) { m_shipReady = on; }

private:
    void Open();
    void LoadTextures();
    void Build();
    void Animate();
    void OnFadedIn();
    void FadeToShipReady();
    void BuildDialog();
    void OpenDialog();
    void CloseDialog();
    void OnDialogClosed();
    void DropDialog();
    void TravelBack();
    void Leave();

    cShipyardCartridge& m_shipyard;
    cTextureList m_textures;
    cTextureList m_shipReadyTextures;
    bool m_shipReady = false;
};
