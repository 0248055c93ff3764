/*
 * Defines g_tipInfos, each entry starting from the constexpr plain-tip defaults.
 */
#include "game/hud/cTipInfo.h"

constinit cTipInfo g_tipInfos[cTipInfo::TABLE_SIZE];
