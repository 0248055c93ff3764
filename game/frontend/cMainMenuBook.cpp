#include "game/frontend/cMainMenuBook.h"

#include "engine/framework/cEventDispatchTable.h"
#include "game/frontend/cMainMenuCartridge.h"

cMainMenuBook::cMainMenuBook(cMainMenuCartridge& menu) : m_menu(menu), m_state(menu.State()) {}

void cMainMenuBook::RegisterHandlers(cEventDispatchTable& table) { (void)table; }

void cMainMenuBook::ShowChapterBook(float fadeTime, int mode) { (void)fadeTime; (void)mode; }
void cMainMenuBook::HideChapterBook(float fadeTime, int finishEvent) { (void)fadeTime; (void)finishEvent; }
