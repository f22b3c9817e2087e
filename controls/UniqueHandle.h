// Move-only owners for Win32 and GDI handles, and scope guards for paired calls.
#pragma once

#include <windows.h>

#include <utility>

namespace tk {

// Traits: `using Type = ...; static Type invalid(); static void close(Type);`
template <class Traits> class UniqueHandle {
public:
    using Type = typename Traits::Type;

    UniqueHandle() = default;
    explicit UniqueHandle(Type handle) : m_handle(handle) {}
    UniqueHandle(const UniqueHandle&) = delete;
    UniqueHandle& operator=(const UniqueHandle&) = delete;
    // Leaves the other owner at the invalid value, so only one of the two destructors closes the
    // handle.
    UniqueHandle(UniqueHandle&& other) noexcept : m_handle(other.release()) {}
    UniqueHandle& operator=(UniqueHandle&& other) noexcept {
        // The other owner is emptied before reset closes the handle held here, so at no point do
        // two owners hold the same one.
        if (this != &other) reset(other.release());
        return *this;
    }
    ~UniqueHandle() { reset(); }

    Type get() const { return m_handle; }
    explicit operator bool() const { return m_handle != Traits::invalid(); }
    // Gives the handle up without closing it: from here on the caller has to close it.
    Type release() { return std::exchange(m_handle, Traits::invalid()); }
    // The new handle is stored before the old one is closed. Don't pass the handle already held:
    // it would be closed and yet stay stored.
    void reset(Type handle = Traits::invalid()) {
        Type old = std::exchange(m_handle, handle);
        if (old != Traits::invalid()) Traits::close(old);
    }

private:
    Type m_handle = Traits::invalid();
};

// DeleteObject fails on a pen, brush, font or bitmap still selected into a device context, so the
// owner must outlive any SelectedObject that uses it.
template <class T> struct GdiObjectTraits {
    using Type = T;
    static Type invalid() { return nullptr; }
    static void close(Type h) { DeleteObject(h); }
};

// Only null counts as empty, so INVALID_HANDLE_VALUE, which CreateFileW returns on failure, would
// pass for a held handle.
struct KernelHandleTraits {
    using Type = HANDLE;
    static Type invalid() { return nullptr; }
    static void close(Type h) { CloseHandle(h); }
};

// For contexts from CreateCompatibleDC; one from GetDC has to go back through ReleaseDC, as
// WindowDc does.
struct MemoryDcTraits {
    using Type = HDC;
    static Type invalid() { return nullptr; }
    static void close(Type h) { DeleteDC(h); }
};

// FreeLibrary drops one reference, so own only modules from LoadLibrary calls, not those from
// GetModuleHandleW, which adds none.
struct LibraryTraits {
    using Type = HMODULE;
    static Type invalid() { return nullptr; }
    static void close(Type h) { FreeLibrary(h); }
};

// DestroyMenu takes submenus along, so a menu attached to another must be released from its own
// owner.
struct MenuTraits {
    using Type = HMENU;
    static Type invalid() { return nullptr; }
    static void close(Type h) { DestroyMenu(h); }
};

using Font = UniqueHandle<GdiObjectTraits<HFONT>>;
using Brush = UniqueHandle<GdiObjectTraits<HBRUSH>>;
using Pen = UniqueHandle<GdiObjectTraits<HPEN>>;
using Region = UniqueHandle<GdiObjectTraits<HRGN>>;
using Bitmap = UniqueHandle<GdiObjectTraits<HBITMAP>>;
using Palette = UniqueHandle<GdiObjectTraits<HPALETTE>>;
using MemoryDc = UniqueHandle<MemoryDcTraits>;
using KernelHandle = UniqueHandle<KernelHandleTraits>;
using Library = UniqueHandle<LibraryTraits>;
using Menu = UniqueHandle<MenuTraits>;

// GetDC / ReleaseDC.
class WindowDc {
public:
    // A null window gives the context of the whole screen.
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
    // A null object selects nothing, and the destructor then restores nothing. Not for regions,
    // for which SelectObject returns a complexity code instead of the previous object.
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
        // Restoring by level also drops states saved later: with m_state 1, a level 2 still open
        // goes too.
        if (m_state) RestoreDC(m_dc, m_state);
    }

private:
    HDC m_dc;
    int m_state;
};

} // namespace tk
