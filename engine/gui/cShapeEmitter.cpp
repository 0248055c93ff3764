/*
 * Spawns particles at points read from a text file. LoadShape goes through one reader shared by
 * every shape emitter, held in a function-local static. That reader is rewound when the same file
 * (compared without case) is asked for again, and reopened otherwise. ForgetLastShapeFile forces
 * the next load to reopen. Loading takes two passes: the first counts lines between the markers,
 * the second parses them into points. Emit then takes points in order or at random, adds the draw
 * offset, rotates, optionally checks the screen, and fills the rest of each particle from the
 * inherited ranges.
 */
#include "engine/gui/cShapeEmitter.h"

#include "engine/core/cBinaryCipher.h"
#include "engine/core/cIniFileReader.h"
#include "engine/core/cRoute.h"
#include "platform/crt.h"

namespace {
// One reader for every shape emitter: loads from one file in a row read it once.
struct ShapeReader {
    cIniFileReader reader;
    std::wstring lastFile;
    bool open = false;
};

ShapeReader& SharedReader() {
    static ShapeReader shared;
    return shared;
}

// A null on either side never matches, so a null section line leaves the emitter without points.
bool SameLine(const wchar_t* a, const wchar_t* b) { return a && b && _wcsicmp(a, b) == 0; }
}  // namespace

cShapeEmitter::cShapeEmitter() = default;

cShapeEmitter::~cShapeEmitter() = default;

iGUIComponent* cShapeEmitter::Create() { return new cShapeEmitter(); }

void cShapeEmitter::Setup(int layer, int id, cTexture* texture, const D3DXVECTOR2& lifeRange,
                          const D3DXVECTOR2& startSizeRange, const D3DXVECTOR2& endSizeRange,
                          const D3DXVECTOR2& lowestVelocity, const D3DXVECTOR2& highestVelocity,
                          const D3DXVECTOR2& fadeFractions, float burstInterval, int rate, int burstSize,
                          int extraDraws, const D3DXVECTOR2& redRange, const D3DXVECTOR2& blueRange,
                          const D3DXVECTOR2& greenRange, int particleLimit) {
    cParticleEmitter::Setup(layer, id, D3DXVECTOR2(0.0f, 0.0f), D3DXVECTOR2(0.0f, 0.0f), texture, lifeRange,
                            startSizeRange, endSizeRange, lowestVelocity, highestVelocity, fadeFractions,
                            burstInterval, rate, burstSize, extraDraws, redRange, blueRange, greenRange,
                            particleLimit);
}

void cShapeEmitter::ForgetLastShapeFile() {
    ShapeReader& shared = SharedReader();
    // Clearing the name alone would not force a reopen while the open flag still holds, so both
    // are reset.
    shared.lastFile.clear();
    shared.open = false;
}

bool cShapeEmitter::LoadShape(const wchar_t* file, const wchar_t* sectionLine, const wchar_t* endLine) {
    if (!file) return false;
    ShapeReader& shared = SharedReader();
    if (shared.open && _wcsicmp(shared.lastFile.c_str(), file) == 0) {
        shared.reader.Rewind();
    } else {
        // On failure the shared state is cleared so the next load reopens, and m_points is left as
        // it was.
        if (!shared.reader.Open(file, CIPHER_NONE)) {
            shared.open = false;
            shared.lastFile.clear();
            return false;
        }
        shared.open = true;
        shared.lastFile = file;
    }
    cIniFileReader& reader = shared.reader;

    // First pass: are there lines between the markers at all?
    int count = 0;
    bool inSection = false;
    while (reader.ReadLine()) {
        const wchar_t* line = reader.GetValue();
        if (!inSection) {
            inSection = SameLine(line, sectionLine);
        } else {
            if (SameLine(line, endLine)) break;
            // Every line between the markers counts here, whether or not it parses as a point.
            ++count;
        }
    }
    m_points.clear();
    // The points are cleared before the empty check, so a missing or empty section leaves none
    // behind.
    m_nextPoint = 0;
    if (count == 0) return true;

    reader.Rewind();
    inSection = false;
    while (reader.ReadLine()) {
        const wchar_t* line = reader.GetValue();
        if (!inSection) {
            inSection = SameLine(line, sectionLine);
            // The continue keeps the section line itself from being parsed as a point.
            continue;
        }
        if (SameLine(line, endLine)) break;
        std::vector<float> numbers;
        ParseFloatList(numbers, line, L';');
        // A line without two numbers is not a point.
        if (numbers.size() >= 2) m_points.push_back(D3DXVECTOR2(numbers[0], numbers[1]));
    }
    return true;
}

void cShapeEmitter::SetSequential(bool sequential) {
    m_sequential = sequential;
    // Switching mode always restarts the sequence at the first point.
    m_nextPoint = 0;
}

void cShapeEmitter::Emit() {
    const int n = CountToSpawn();
    if (!m_points.empty()) {
        if (n > 0 && m_keepOnScreen) ReadScreen();
        // Unlike the base emitter, retries depend on keep-on-screen alone, not on world space.
        const int tries = m_keepOnScreen ? MAX_SPAWN_TRIES : 1;
        for (int i = 0; i < n; ++i) {
            Particle p;
            FillLook(p);
            bool placed = false;
            D3DXVECTOR2 position;
            for (int attempt = 0; attempt < tries; ++attempt) {
                D3DXVECTOR2 point;
                if (m_sequential) {
                    point = m_points[m_nextPoint % m_points.size()];
                    // Each attempt moves the sequence on, so points that fall off the screen are
                    // skipped in file order.
                    m_nextPoint = (m_nextPoint + 1) % m_points.size();
                } else {
                    point = m_points[static_cast<size_t>(rand()) % m_points.size()];
                }
                // The offset is added before rotating, so the rotation turns the point about the
                // coordinate origin, not about the draw offset.
                position = RotateSpawn(point + m_state.offset);
                if (!m_keepOnScreen || OnScreen(position)) {
                    placed = true;
                    break;
                }
            }
            if (!placed) continue;
            p.position = position;
            FillSizesLifeVelocity(p);
            m_particles.push_back(p);
        }
    }
    m_burstClock.Reset();
}
