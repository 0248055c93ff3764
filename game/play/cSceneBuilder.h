#pragma once
// Builds a scene menu from its rows: the one loop every scene, close-up and hub goes through. Each
// row becomes a component through cMenuBuilder (the builder of every other screen) and then takes
// what scenes add: a background tile, render states, a draw offset, an emitter from its EmitterRow,
// its place in the lower copy of a spot-the-difference scene; a row of objects becomes those hidden
// objects, registered with the scene's manager. Pictures named without a '/' are looked up in the
// scene's folder; a missing picture stays the placeholder.
#include <span>
#include <string>

#include "game/play/SceneDesc.h"

class cHiddenObject;
class cHiddenObjectManager;
class cTextureList;
class cGameProgress;
class iGUIComponent;

class cSceneBuilder {
public:
    // folder: the scene's picture folder (may be null); manager: where object rows register (null:
    // object rows are reported and skipped); objectClick: the click event of object rows without
    // their own.
    cSceneBuilder(const wchar_t* folder, cHiddenObjectManager* manager, int objectClick = EV_OBJECT_CLICKED);

    // Every row in order into the menu. Returns false when the menu does not exist (logged).
    bool Build(int menuId, std::span<const ComponentRow> rows) const;
    // One row; null for an object row (its objects are built) or when the component could not be made.
    iGUIComponent* BuildRow(int menuId, const ComponentRow& row) const;
    // One hidden object: image at its place and the picture's size, click event, AddObject, filter,
    // hit rectangle, hint point, name colour, then what the row sets besides. Null when the component
    // could not be made or the manager refused it (both logged).
    cHiddenObject* BuildObject(int menuId, const ObjectRow& row) const;
    // A close-up menu (added through AddMenu by the caller's kit): input to the last added first, its
    // black screen (hidden), picture, back button, then its rows. False when the menu does not exist.
    bool BuildCloseUp(const CloseUpDesc& closeUp) const;

    // The picture's path: as given when it holds a '/', else the folder followed by it; empty for null.
    std::wstring PicturePath(const wchar_t* picture) const;
    // Every row whose condition holds for the record into the list (archive already selected).
    void LoadPictures(cTextureList& list, std::span<const PictureRow> rows, const cGameProgress& record,
                      bool completed) const;

private:
    // The row's base record with its picture paths completed, then built by cMenuBuilder.
    iGUIComponent* BuildBase(int menuId, const ComponentRow& row) const;
    void ApplyExtras(iGUIComponent* component, const ComponentRow& row) const;

    const wchar_t* m_folder;
    cHiddenObjectManager* m_manager;
    int m_objectClick;
};
