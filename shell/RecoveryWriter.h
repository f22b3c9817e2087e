// Writes the recovery file on a thread of its own, from snapshots of the pages, so that typing
// never waits for the disk.
#pragma once

#include "Notebook.h"

#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

class RecoveryWriter {
public:
    explicit RecoveryWriter(std::string programFolder);
    RecoveryWriter(const RecoveryWriter&) = delete;
    RecoveryWriter& operator=(const RecoveryWriter&) = delete;
    // Finishes the job in hand and the one waiting, then ends the thread.
    ~RecoveryWriter();

    // Writes these pages as the recovery file; a write still waiting is replaced by this one.
    void Write(std::unique_ptr<qp::Notebook> pages);
    // A notebook for the next snapshot: the one of a write done, whose pages keep their memory
    // (so that copying into them costs the typing thread no fresh pages), or a new one.
    std::unique_ptr<qp::Notebook> Spare();
    // Removes the recovery file after the job in hand; a write still waiting is dropped.
    void Remove();

private:
    enum class Job { None, Write, Remove };
    void Run();
    void Do(Job job, const qp::Notebook* pages);

    const std::string m_folder;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    Job m_job = Job::None;
    std::unique_ptr<qp::Notebook> m_pages;
    std::unique_ptr<qp::Notebook> m_spare;
    bool m_stop = false;
    // Owned by the thread: the bytes on disk after the last write that succeeded, and whether the
    // file is known to be gone, so that the same state is not written or removed twice.
    std::string m_written;
    std::string m_bytes;
    bool m_known = false;
    bool m_absent = false;
    std::thread m_thread;
};
