/*
 * Answers record, completion and music from the stored scene table through shared helpers; the
 * default event hook takes nothing, so the shared case always runs.
 */
#include "game/play/cDescribedScene.h"

#include "game/play/sceneFrame.h"

cDescribedScene::cDescribedScene(const cSceneDesc& desc) : m_desc(desc) {}

cDescribedScene::~cDescribedScene() = default;

cGameProgress& cDescribedScene::Record() const { return SceneRecord(m_desc); }

bool cDescribedScene::IsCompleted() const { return IsSceneCompleted(m_desc); }

bool cDescribedScene::OnSceneEvent(int, void*, int) { return false; }

void cDescribedScene::StartMusic() { PlaySceneMusic(m_desc.music); }
