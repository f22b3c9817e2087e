// The one place the program's file system, code page, clock and folder are made.
#include "Win32Environment.h"

namespace platform {

namespace {

qp::Environment build(qp::FileSystem& files, const qp::CodePage& codePage, const qp::Clock& clock) {
    try {
        return {files, codePage, clock, programFolder()};
    } catch (const qp::FileFailure& failure) {
        return {files, codePage, clock, {}, failure.error()};
    }
}

} // namespace

Win32Environment::Win32Environment() : m_environment(build(m_files, m_codePage, m_clock)) {}

} // namespace platform
