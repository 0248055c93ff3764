/*
 * Copies each sound-engine call into the active spy's list through a static observer, then answers
 * queries over that list by call kind and id. The constructor makes this spy the single active one
 * and installs the observer. The destructor removes the observer only if this spy is still the
 * active one. Queries scan the calls in the order they were recorded.
 */
#include "support/cSoundSpy.h"

#include <gtest/gtest.h>

namespace twtest {
namespace {
cSoundSpy* s_active = nullptr;
}

cSoundSpy::cSoundSpy() {
    EXPECT_EQ(s_active, nullptr) << "a second sound spy would steal the first one's calls";
    s_active = this;
    cSoundEngine::SetCallObserver(&cSoundSpy::Observe);
}

cSoundSpy::~cSoundSpy() {
    // A spy built while another was active never became active, so the first spy keeps its
    // observer.
    if (s_active != this) return;
    cSoundEngine::SetCallObserver(nullptr);
    s_active = nullptr;
}

void cSoundSpy::Observe(const cSoundEngine::sCall& call) {
    if (!s_active) return;
    // Tracks stay empty and ambience stays -1 when the call carries no scene.
    sRecord record{call.kind, call.id, call.volume, call.seconds, call.loop, {}, -1};
    if (call.scene) {
        record.tracks.assign(std::begin(call.scene->tracks), std::end(call.scene->tracks));
        record.ambience = call.scene->ambience;
    }
    s_active->m_calls.push_back(record);
}

int cSoundSpy::Count(cSoundEngine::eCall kind, int id) const {
    int n = 0;
    // Each match adds 1; ANY_ID (-2) matches every id.
    for (const sRecord& r : m_calls) n += r.kind == kind && (id == ANY_ID || r.id == id);
    return n;
}

std::vector<int> cSoundSpy::Ids(cSoundEngine::eCall kind) const {
    std::vector<int> ids;
    for (const sRecord& r : m_calls)
        if (r.kind == kind) ids.push_back(r.id);
    return ids;
}

const cSoundSpy::sRecord* cSoundSpy::Last(cSoundEngine::eCall kind) const {
    // Scanning backwards makes the first match the latest call. The pointer is invalidated by
    // Clear or by later recorded calls.
    for (auto it = m_calls.rbegin(); it != m_calls.rend(); ++it)
        if (it->kind == kind) return &*it;
    return nullptr;
}

}  // namespace twtest
