#pragma once
// Turns menu records into GUI components: one builder for the HUD's, the front end's and the
// chapters' tables.
#include <functional>
#include <span>

#include "game/play/menuTables.h"

class iGUIComponent;

class cMenuBuilder {
public:
    // Called after each component of a table is built, with the record and the new component.
    using AfterEach = std::function<void(const menutables::ComponentSpec&, iGUIComponent*)>;

    // One component from its record, under the given id; row k of a row record stands k steps lower.
    // Emitter records take their settings from `emitters`. Null when the menu does not exist, or for an
    // emitter record built without sets (logged).
    static iGUIComponent* BuildComponent(int menuId, const menutables::ComponentSpec& entry, int id, int row = 0,
                                         const menutables::EmitterSets* emitters = nullptr);
    // Every record of the table in order (a record with a repeat count gives that many components).
    static void BuildTable(int menuId, std::span<const menutables::ComponentSpec> table, const AfterEach& after = {},
                           const menutables::EmitterSets* emitters = nullptr);

    // The colour as a fraction or as 0-255 values, as the record says.
    static void ApplyColour(iGUIComponent* c, const menutables::Colour255& rgb);
    // The shadow on a text; other components are left as they are.
    static void ApplyShadow(iGUIComponent* c, const menutables::ShadowSpec& shadow);
};
