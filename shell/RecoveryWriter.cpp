// The recovery file's writer thread: one job in hand, at most one waiting, the newest wins.
#include "RecoveryWriter.h"

#include "DataFile.h"
#include "FileError.h"
#include "Recovery.h"
#include "Win32CodePage.h"
#include "Win32FileSystem.h"

#include <new>

RecoveryWriter::RecoveryWriter(std::string programFolder)
    : m_folder(std::move(programFolder)), m_thread([this] { Run(); }) {}

RecoveryWriter::~RecoveryWriter() {
    {
        std::lock_guard lock(m_mutex);
        m_stop = true;
    }
    m_changed.notify_all();
    m_thread.join();
}

void RecoveryWriter::Write(std::unique_ptr<qp::Notebook> pages) {
    {
        std::lock_guard lock(m_mutex);
        m_job = Job::Write;
        m_pages = std::move(pages);
    }
    m_changed.notify_all();
}

void RecoveryWriter::Remove() {
    {
        std::lock_guard lock(m_mutex);
        m_job = Job::Remove;
        m_pages.reset();
    }
    m_changed.notify_all();
}

std::unique_ptr<qp::Notebook> RecoveryWriter::Spare() {
    {
        std::lock_guard lock(m_mutex);
        if (m_spare) return std::move(m_spare);
    }
    return std::make_unique<qp::Notebook>();
}

void RecoveryWriter::Run() {
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_changed.wait(lock, [this] { return m_stop || m_job != Job::None; });
        if (m_job == Job::None) return; // stopping with nothing left to do
        const Job job = m_job;
        std::unique_ptr<qp::Notebook> pages = std::move(m_pages);
        m_job = Job::None;
        lock.unlock();
        Do(job, pages.get());
        lock.lock();
        if (pages) m_spare = std::move(pages);
        m_changed.notify_all();
    }
}

void RecoveryWriter::Do(Job job, const qp::Notebook* pages) {
    qp::Win32FileSystem fs;
    try {
        if (job == Job::Remove) {
            if (m_known && m_absent) return;
            m_known = false;
            qp::removeRecovery(fs, m_folder);
            m_known = m_absent = true;
            return;
        }
        // Built into the buffer of the write before last: under Wine a fresh buffer of a full
        // notebook's size costs a page fault for every 4 KiB, and those slow the typing thread too.
        qp::noteDataBytes(*pages, qp::systemCodePage(), m_bytes);
        if (m_known && !m_absent && m_bytes == m_written) return;
        m_known = false;
        qp::writeRecovery(m_bytes, fs, m_folder);
        std::swap(m_bytes, m_written);
        m_known = true;
        m_absent = false;
    } catch (const qp::FileFailure&) {
        // A full disk, a read-only folder, a file another program holds: typing goes on
        // undisturbed, and the next change tries again.
    } catch (const std::bad_alloc&) {
        // The same: the next change tries again, perhaps with memory to spare by then.
    }
}
