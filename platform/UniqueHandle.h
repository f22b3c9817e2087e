// The owners of Win32 handles, one family: a move-only owner per kind of handle, and scope guards
// for the calls that come in pairs.
#pragma once

#include <windows.h>

#include <utility>

namespace platform {

// Traits: `using Type = ...; static Type invalid(); static bool close(Type);` (close reports
// whether the system took the handle back).
template <class Traits> class UniqueHandle {
public:
    using Type = typename Traits::Type;

    UniqueHandle() = default;
    explicit UniqueHandle(Type handle) : m_handle(handle) {}
    UniqueHandle(const UniqueHandle&) = delete;
    UniqueHandle& operator=(const UniqueHandle&) = delete;
    UniqueHandle(UniqueHandle&& other) noexcept : m_handle(other.release()) {}
    UniqueHandle& operator=(UniqueHandle&& other) noexcept {
        if (this != &other) reset(other.release());
        return *this;
    }
    ~UniqueHandle() { reset(); }

    Type get() const { return m_handle; }
    explicit operator bool() const { return m_handle != Traits::invalid(); }
    Type release() { return std::exchange(m_handle, Traits::invalid()); }
    void reset(Type handle = Traits::invalid()) {
        Type old = std::exchange(m_handle, handle);
        if (old != Traits::invalid()) Traits::close(old);
    }
    // Closes the handle now; false when the system reported a failure (closing a file can, when
    // the write-back of cached data fails). Nothing to close is no failure.
    bool close() {
        Type old = release();
        return old == Traits::invalid() || Traits::close(old);
    }

private:
    Type m_handle = Traits::invalid();
};

template <class T> struct GdiObjectTraits {
    using Type = T;
    static Type invalid() { return nullptr; }
    static bool close(Type h) { return DeleteObject(h) != FALSE; }
};

struct KernelHandleTraits {
    using Type = HANDLE;
    static Type invalid() { return nullptr; }
    static bool close(Type h) { return CloseHandle(h) != FALSE; }
};

// CreateFileW hands back INVALID_HANDLE_VALUE, not null, when it fails.
struct FileHandleTraits {
    using Type = HANDLE;
    static Type invalid() { return INVALID_HANDLE_VALUE; }
    static bool close(Type h) { return CloseHandle(h) != FALSE; }
};

struct FindHandleTraits {
    using Type = HANDLE;
    static Type invalid() { return INVALID_HANDLE_VALUE; }
    static bool close(Type h) { return FindClose(h) != FALSE; }
};

// A DC made by CreateCompatibleDC.
struct MemoryDcTraits {
    using Type = HDC;
    static Type invalid() { return nullptr; }
    static bool close(Type h) { return DeleteDC(h) != FALSE; }
};

// A printer's DC, made by the printer dialog (CreateDC): deleted, never released.
struct PrinterDcTraits {
    using Type = HDC;
    static Type invalid() { return nullptr; }
    static bool close(Type h) { return DeleteDC(h) != FALSE; }
};

// The global blocks the printer dialog allocates (device mode, device names).
struct GlobalMemoryTraits {
    using Type = HGLOBAL;
    static Type invalid() { return nullptr; }
    static bool close(Type h) { return GlobalFree(h) == nullptr; }
};

struct LibraryTraits {
    using Type = HMODULE;
    static Type invalid() { return nullptr; }
    static bool close(Type h) { return FreeLibrary(h) != FALSE; }
};

struct MenuTraits {
    using Type = HMENU;
    static Type invalid() { return nullptr; }
    static bool close(Type h) { return DestroyMenu(h) != FALSE; }
};

using Font = UniqueHandle<GdiObjectTraits<HFONT>>;
using Brush = UniqueHandle<GdiObjectTraits<HBRUSH>>;
using Pen = UniqueHandle<GdiObjectTraits<HPEN>>;
using Region = UniqueHandle<GdiObjectTraits<HRGN>>;
using Bitmap = UniqueHandle<GdiObjectTraits<HBITMAP>>;
using Palette = UniqueHandle<GdiObjectTraits<HPALETTE>>;
using MemoryDc = UniqueHandle<MemoryDcTraits>;
using PrinterDc = UniqueHandle<PrinterDcTraits>;
using GlobalMemory = UniqueHandle<GlobalMemoryTraits>;
using KernelHandle = UniqueHandle<KernelHandleTraits>;
using FileHandle = UniqueHandle<FileHandleTraits>;
using FindHandle = UniqueHandle<FindHandleTraits>;
using Library = UniqueHandle<LibraryTraits>;
using Menu = UniqueHandle<MenuTraits>;
// GetDC / ReleaseDC.
class WindowDc {
public:
    explicit WindowDc(HWND window) : m_window(window), m_dc(GetDC(window)) {}
    WindowDc(const WindowDc&) = delete;
    WindowDc& operator=(const WindowDc&) = delete;
    ~WindowDc() {
        if (m_dc) ReleaseDC(m_window, m_dc);
    }
    HDC get() const { return m_dc; }

private:
    HWND m_window;
    HDC m_dc;
};

// BeginPaint / EndPaint.
class PaintDc {
public:
    explicit PaintDc(HWND window) : m_window(window) { m_dc = BeginPaint(window, &m_ps); }
    PaintDc(const PaintDc&) = delete;
    PaintDc& operator=(const PaintDc&) = delete;
    ~PaintDc() { EndPaint(m_window, &m_ps); }
    HDC get() const { return m_dc; }

private:
    HWND m_window;
    PAINTSTRUCT m_ps{};
    HDC m_dc = nullptr;
};

// SelectObject, putting the previous object back at the end of the scope.
class SelectedObject {
public:
    SelectedObject(HDC dc, HGDIOBJ object) : m_dc(dc), m_old(object ? SelectObject(dc, object) : nullptr) {}
    SelectedObject(const SelectedObject&) = delete;
    SelectedObject& operator=(const SelectedObject&) = delete;
    ~SelectedObject() {
        if (m_old) SelectObject(m_dc, m_old);
    }

private:
    HDC m_dc;
    HGDIOBJ m_old;
};

// SaveDC / RestoreDC, for state that SelectObject does not cover (clipping, palette, modes).
class SavedDcState {
public:
    explicit SavedDcState(HDC dc) : m_dc(dc), m_state(SaveDC(dc)) {}
    SavedDcState(const SavedDcState&) = delete;
    SavedDcState& operator=(const SavedDcState&) = delete;
    ~SavedDcState() {
        if (m_state) RestoreDC(m_dc, m_state);
    }

private:
    HDC m_dc;
    int m_state;
};

} // namespace platform
