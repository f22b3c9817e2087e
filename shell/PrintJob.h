// The document protocol of a printer DC as a scope: a job that is not finished is aborted, so that
// no half-made document is left open in the spooler.
#pragma once

#include <windows.h>

class PrintJob {
public:
    PrintJob(HDC dc, const wchar_t* documentName) : m_dc(dc) {
        DOCINFOW info{};
        info.cbSize = sizeof info;
        info.lpszDocName = documentName;
        m_open = StartDocW(dc, &info) > 0;
    }
    PrintJob(const PrintJob&) = delete;
    PrintJob& operator=(const PrintJob&) = delete;
    ~PrintJob() {
        if (m_open) AbortDoc(m_dc);
    }

    bool started() const { return m_open; }

    // Hands the document to the spooler. A failing EndDoc still leaves the job to be thrown away.
    bool finish() {
        if (!m_open) return false;
        m_open = false;
        if (EndDoc(m_dc) > 0) return true;
        AbortDoc(m_dc);
        return false;
    }

private:
    HDC m_dc;
    bool m_open = false;
};
