/*
 * Reads each picture's bytes on the calling thread and queues a decode job, with all jobs shared
 * under one mutex. Load takes the bytes through cTexture::BeginLoad and appends the job. Worker
 * threads, started on demand, take jobs in order through m_next and decode them outside the lock.
 * Finish then walks the jobs in order, waiting on m_decoded for each before EndLoad makes its
 * texture. The destructor runs Finish before setting m_closing and joining the workers.
 */
#include "engine/graphics/cPictureBatch.h"

#include <algorithm>
#include <string>
#include <utility>

#include "engine/graphics/cTextureList.h"
#include "engine/graphics/resourceManager.h"

namespace {
// Two keep a scene's decoding off the main thread's way without crowding a small machine.
int g_workerCount = 2;
}  // namespace

struct cPictureBatch::Job {
    cTexture* texture = nullptr;
    int format = 0;
    std::vector<uint8_t> bytes;
    std::wstring archive;
    platform::PreparedPicture picture;
    bool decoded = false;
};

// Counts outside 0 to 16 are clamped, so a negative count decodes on the calling thread.
void cPictureBatch::SetWorkerCount(int count) { g_workerCount = std::clamp(count, 0, 16); }

int cPictureBatch::GetWorkerCount() { return g_workerCount; }

cPictureBatch::cPictureBatch(cTextureList& list) : m_list(list) {}

cPictureBatch::~cPictureBatch() {
    Finish();
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_closing = true;
    }
    m_queued.notify_all();
    for (std::thread& worker : m_workers) worker.join();
}

bool cPictureBatch::Load(const wchar_t* path, int format) {
    if (!path) return false;
    if (m_list.Find(path) != &g_nullTexture) return true;
    auto job = std::make_unique<Job>();
    job->texture = m_list.Adopt(resourceManager::Instance()->CreateTexture());
    job->format = format;
    // False means there is nothing to decode (no data, no device, or a disk file already loaded),
    // so no job is queued.
    if (!job->texture->BeginLoad(path, format, false, job->bytes, job->archive)) return true;
    if (g_workerCount == 0) {
        job->picture.Decode(std::move(job->bytes), static_cast<D3DFORMAT>(format));
        job->decoded = true;
    }
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_jobs.push_back(std::move(job));
    }
    // Workers are started up to the current count and live until the destructor joins them.
    if (g_workerCount > 0) {
        while ((int)m_workers.size() < g_workerCount) m_workers.emplace_back(&cPictureBatch::Work, this);
        m_queued.notify_one();
    }
    return true;
}

void cPictureBatch::Work() {
    std::unique_lock<std::mutex> lock(m_mutex);
    for (;;) {
        m_queued.wait(lock, [this] { return m_closing || m_next < m_jobs.size(); });
        // Reached with no job left only once m_closing is set, so every queued job is decoded
        // before a worker exits.
        if (m_next >= m_jobs.size()) return;
        Job* job = m_jobs[m_next++].get();
        if (job->decoded) continue;
        lock.unlock();
        job->picture.Decode(std::move(job->bytes), static_cast<D3DFORMAT>(job->format));
        lock.lock();
        job->decoded = true;
        m_decoded.notify_all();
    }
}

void cPictureBatch::Finish() {
    // Textures in the order their pictures were read, each as soon as it is decoded.
    for (size_t i = 0;; ++i) {
        Job* job = nullptr;
        {
            std::unique_lock<std::mutex> lock(m_mutex);
            if (i >= m_jobs.size()) break;
            job = m_jobs[i].get();
            m_decoded.wait(lock, [job] { return job->decoded; });
        }
        // Runs outside the lock, so workers keep decoding later jobs meanwhile.
        job->texture->EndLoad(job->picture, job->archive.c_str(), job->texture->GetPath(), false);
    }
    std::lock_guard<std::mutex> lock(m_mutex);
    m_jobs.clear();
    m_next = 0;
}
