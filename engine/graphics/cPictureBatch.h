#pragma once
// Loads a set of pictures into a texture list at once, as a scene loads its own: each picture is
// read from the current archive on this thread and decoded on worker threads while the next ones are
// read; Finish makes the textures here, on the device's thread, each as soon as its picture is
// decoded, and puts them on the device, so none waits for its first draw. Unreadable pictures are
// reported from here too (the log is not for other threads).
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

class cTextureList;

class cPictureBatch {
public:
    explicit cPictureBatch(cTextureList& list);
    // Finishes what is left.
    ~cPictureBatch();
    cPictureBatch(const cPictureBatch&) = delete;
    cPictureBatch& operator=(const cPictureBatch&) = delete;

    // As cTextureList::Load; the texture holds its picture once Finish has run.
    bool Load(const wchar_t* path, int format);
    // Waits for the decoding and makes every texture loaded since the last Finish.
    void Finish();

    // Worker threads of each batch: 2 by default; 0 decodes on the calling thread.
    static void SetWorkerCount(int count);
    static int GetWorkerCount();

private:
    struct Job;
    void Work();

    cTextureList& m_list;
    std::vector<std::unique_ptr<Job>> m_jobs;
    std::vector<std::thread> m_workers;
    std::mutex m_mutex;
    std::condition_variable m_queued;
    std::condition_variable m_decoded;
    size_t m_next = 0;  // the first job no worker has taken
    bool m_closing = false;
};
