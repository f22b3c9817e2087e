// Writes the recovery file on a thread of its own, from snapshots of the pages, so that typing
// never waits for the disk.
#pragma once

#include "FileError.h"
#include "Notebook.h"
#include "Recovery.h"

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

namespace qp {

class CodePage;
class FileSystem;

class RecoveryWriter {
public:
    // A job that failed twice: what it was and why.
    struct Failure {
        RecoveryStep step; // Write or Remove
        FileError error;
    };

    // `fs` and `cp` must outlive the writer; only the writer's thread uses them. `fileMayExist` is false when
    // the recovery file is known not to be there. `onFailure` runs on the writer's thread after a
    // failed job has been recorded (TakeFailure); it must not call back into the writer.
    RecoveryWriter(FileSystem& fs, const CodePage& cp, std::string programFolder, bool fileMayExist,
                   std::function<void()> onFailure,
                   std::chrono::milliseconds retryDelay = std::chrono::milliseconds(500));
    // The same for the recovery file `fileName` (this computer's own) in the folder.
    RecoveryWriter(FileSystem& fs, const CodePage& cp, std::string programFolder, std::string fileName,
                   bool fileMayExist, std::function<void()> onFailure,
                   std::chrono::milliseconds retryDelay = std::chrono::milliseconds(500));
    RecoveryWriter(const RecoveryWriter&) = delete;
    RecoveryWriter& operator=(const RecoveryWriter&) = delete;
    // Finishes the job in hand and the one waiting, then ends the thread.
    ~RecoveryWriter();

    // Writes these pages as the recovery file; a write still waiting is replaced by this one.
    void write(std::unique_ptr<Notebook> pages);
    // A notebook for the next snapshot: the one of a write done, whose pages keep their memory
    // (so that copying into them costs the typing thread no fresh pages), or a new one.
    std::unique_ptr<Notebook> spare();
    // Removes the recovery file after the job in hand; a write still waiting is dropped.
    void remove();
    // Returns once no job is in hand or waiting, and a failure of the last one has been told to
    // `onFailure`.
    void waitIdle();
    // The first failure not yet taken, if any.
    std::optional<Failure> takeFailure();

private:
    enum class Job { None, Write, Remove };
    // What the thread knows of the file on disk, so that the same state is not written or removed twice.
    enum class OnDisk { Unknown, Absent, Written };

    void run();
    // The pause before a failed job is tried again: true when a newer job or the stop came first.
    bool pauseUnlessWoken(std::unique_lock<std::mutex>& lock);
    std::optional<Failure> perform(Job job, const Notebook* pages);

    FileSystem& m_fs;
    const CodePage& m_cp;
    const std::string m_folder;
    const std::string m_fileName;
    const std::function<void()> m_onFailure;
    const std::chrono::milliseconds m_retryDelay;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    Job m_job = Job::None;
    bool m_busy = false; // a job is in hand
    std::unique_ptr<Notebook> m_pages;
    std::unique_ptr<Notebook> m_spare;
    std::optional<Failure> m_failure;
    bool m_stop = false;
    // Owned by the thread: the bytes on disk after the last write that succeeded, and the buffer
    // the next one is built in.
    OnDisk m_onDisk;
    std::string m_written;
    std::string m_bytes;
    std::thread m_thread;
};

} // namespace qp
