// The recovery file's writer thread: one job in hand, at most one waiting, the newest wins.
#include "RecoveryWriter.h"

#include "DataFile.h"
#include "FileSystem.h"

#include <algorithm>
#include <new>
#include <utility>

namespace qp {

RecoveryWriter::RecoveryWriter(FileSystem& fs, const CodePage& cp, std::string programFolder, bool fileMayExist,
                               std::function<void()> onFailure, std::chrono::milliseconds retryDelay)
    : RecoveryWriter(fs, cp, std::move(programFolder), kRecoveryFileName, fileMayExist, std::move(onFailure),
                     retryDelay) {}

RecoveryWriter::RecoveryWriter(FileSystem& fs, const CodePage& cp, std::string programFolder, std::string fileName,
                               bool fileMayExist, std::function<void()> onFailure, std::chrono::milliseconds retryDelay)
    : m_fs(fs), m_cp(cp), m_folder(std::move(programFolder)), m_fileName(std::move(fileName)),
      m_onFailure(std::move(onFailure)), m_retryDelay(retryDelay),
      m_onDisk(fileMayExist ? OnDisk::Unknown : OnDisk::Absent), m_thread([this] { run(); }) {}

RecoveryWriter::~RecoveryWriter() {
    {
        std::lock_guard lock(m_mutex);
        m_stop = true;
    }
    m_changed.notify_all();
    m_thread.join();
}

void RecoveryWriter::write(std::unique_ptr<Notebook> pages) {
    {
        std::lock_guard lock(m_mutex);
        m_job = Job::Write;
        m_pages = std::move(pages);
    }
    m_changed.notify_all();
}

void RecoveryWriter::remove() {
    {
        std::lock_guard lock(m_mutex);
        m_job = Job::Remove;
        m_pages.reset();
    }
    m_changed.notify_all();
}

std::unique_ptr<Notebook> RecoveryWriter::spare() {
    {
        std::lock_guard lock(m_mutex);
        if (m_spare) return std::move(m_spare);
    }
    return std::make_unique<Notebook>();
}

void RecoveryWriter::waitIdle() {
    std::unique_lock lock(m_mutex);
    m_changed.wait(lock, [this] { return !m_busy && m_job == Job::None; });
}

std::optional<RecoveryWriter::Failure> RecoveryWriter::takeFailure() {
    std::lock_guard lock(m_mutex);
    return std::exchange(m_failure, std::nullopt);
}

void RecoveryWriter::run() {
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_changed.wait(lock, [this] { return m_stop || m_job != Job::None; });
        if (m_job == Job::None) return; // stopping with nothing left to do
        const Job job = m_job;
        std::unique_ptr<Notebook> pages = std::move(m_pages);
        m_job = Job::None;
        m_busy = true;
        lock.unlock();
        std::optional<Failure> failure = perform(job, pages.get());
        lock.lock();
        // A file another program has open for a moment (a virus scanner, a backup tool) is no
        // reason to alarm the user: the job is tried once more after a pause, unless a newer one
        // comes first.
        if (failure && !m_stop && !pauseUnlessWoken(lock)) {
            lock.unlock();
            failure = perform(job, pages.get());
            lock.lock();
        }
        const bool report = failure && m_job == Job::None && !m_failure;
        if (report) m_failure = failure;
        // Told before the writer counts as idle, so that a caller of WaitIdle finds it told.
        if (report && m_onFailure) {
            lock.unlock();
            m_onFailure();
            lock.lock();
        }
        if (pages) m_spare = std::move(pages);
        m_busy = false;
        m_changed.notify_all();
    }
}

bool RecoveryWriter::pauseUnlessWoken(std::unique_lock<std::mutex>& lock) {
    // Short sleeps with the lock let go between looks, rather than a timed wait: the standard
    // library's timed wait reads the thread library's clock, which for this one pause after a failed
    // write would bring an ANSI function of Windows into the program file. A newer job or the stop
    // is seen within one slice.
    constexpr std::chrono::milliseconds kSlice{10};
    const auto woken = [this] { return m_stop || m_job != Job::None; };
    for (auto left = m_retryDelay; left.count() > 0 && !woken(); left -= kSlice) {
        lock.unlock();
        std::this_thread::sleep_for(std::min(left, kSlice));
        lock.lock();
    }
    return woken();
}

std::optional<RecoveryWriter::Failure> RecoveryWriter::perform(Job job, const Notebook* pages) {
    const RecoveryStep step = job == Job::Remove ? RecoveryStep::Remove : RecoveryStep::Write;
    try {
        if (job == Job::Remove) {
            if (m_onDisk == OnDisk::Absent) return std::nullopt;
            m_onDisk = OnDisk::Unknown;
            removeRecovery(m_fs, m_folder, m_fileName);
            m_onDisk = OnDisk::Absent;
            return std::nullopt;
        }
        // Built into the buffer of the write before last: under Wine a fresh buffer of a full
        // notebook's size costs a page fault for every 4 KiB, and those slow the typing thread too.
        noteDataBytes(*pages, m_cp, m_bytes);
        if (m_onDisk == OnDisk::Written && m_bytes == m_written) return std::nullopt;
        m_onDisk = OnDisk::Unknown;
        writeRecovery(m_bytes, m_fs, m_folder, m_fileName);
        std::swap(m_bytes, m_written);
        m_onDisk = OnDisk::Written;
        return std::nullopt;
    } catch (const FileFailure& failure) {
        // A full disk, a read-only folder, a file another program holds: typing goes on, the next
        // change tries again, and the user is told once.
        return Failure{step, failure.error()};
    } catch (const std::bad_alloc&) {
        return Failure{step, FileError::OutOfMemory};
    } catch (...) {
        // Nothing else is expected; nothing may leave the thread's function either way.
        return Failure{step, FileError::PathFileAccessError};
    }
}

} // namespace qp
