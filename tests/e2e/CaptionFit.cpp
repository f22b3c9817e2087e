// Measuring captions against their controls: a hook in the program's thread, pixels on the screen.
#include "CaptionFit.h"

#include <doctest/doctest.h>

#include <cstdlib>
#include <string>

namespace e2e {
namespace {

// Checks in two independent ways that captions fit: by numbers a hook measures inside the program,
// and by dark pixels on the edges of each control. measureCaptions sets up a shared block, hooks
// the window's thread, sends one message and copies the records out; inkOnEdges then reads the
// screen for each record, and checkCaptionsFit judges both. checkSecondWindow runs this on a
// window that it opens and closes. Hook owns the handles, and its destructor also runs when a
// REQUIRE throws: it unhooks before it frees the DLL holding the hook procedure, and unmaps the
// view before closing its mapping.
struct Hook {
    HANDLE mapping = nullptr;
    CaptionFitBlock* block = nullptr;
    HMODULE module = nullptr;
    HHOOK hook = nullptr;
    Hook() = default;
    Hook(const Hook&) = delete;
    Hook& operator=(const Hook&) = delete;
    ~Hook() {
        if (hook) UnhookWindowsHookEx(hook);
        if (module) FreeLibrary(module);
        if (block) UnmapViewOfFile(block);
        if (mapping) CloseHandle(mapping);
    }
};

// All three channels must be below 128, so a saturated red (255, 0, 0) or a mid grey (128, 128,
// 128) does not count as ink.
bool dark(COLORREF c) {
    return GetRValue(c) < 0x80 && GetGValue(c) < 0x80 && GetBValue(c) < 0x80;
}

} // namespace

std::vector<CaptionFit> measureCaptions(const App& app, HWND window) {
    Hook h;
    h.mapping = CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, sizeof(CaptionFitBlock),
                                   CaptionFitBlock::kMappingName);
    REQUIRE(h.mapping != nullptr);
    h.block = static_cast<CaptionFitBlock*>(MapViewOfFile(h.mapping, FILE_MAP_WRITE, 0, 0, sizeof(CaptionFitBlock)));
    REQUIRE(h.block != nullptr);
    // The mapping has a name, so creating it can open one that already exists, with its old
    // contents. Clearing done before the message is sent keeps an old answer from ending the wait
    // below.
    h.block->done = 0;
    h.block->count = 0;

    const char* build = std::getenv("QP_WINDOWS_BUILD_DIR");
    REQUIRE_MESSAGE(build != nullptr, "QP_WINDOWS_BUILD_DIR is not set");
    const std::string dll = windowsPath(build) + "\\tests\\e2e\\e2e_captionhook.dll";
    h.module = LoadLibraryA(dll.c_str());
    REQUIRE_MESSAGE(h.module != nullptr, "cannot load " << dll);
    auto proc = reinterpret_cast<HOOKPROC>(reinterpret_cast<void*>(GetProcAddress(h.module, "e2eCaptionProc")));
    const bool exports = proc != nullptr; // doctest cannot print a function pointer
    REQUIRE_MESSAGE(exports, "the caption hook exports no e2eCaptionProc");
    // The hook sees messages sent to windows of this one thread before their window procedures do,
    // and Windows loads the DLL into the program for it. That is why the procedure must live in a
    // DLL and not in the driver.
    h.hook = SetWindowsHookExA(WH_CALLWNDPROC, proc, h.module, app.threadId());
    REQUIRE(h.hook != nullptr);

    // Registering the same name yields the same message number in every process of the session, so
    // no fixed number has to be agreed on.
    const UINT message = RegisterWindowMessageA(CaptionFitBlock::kMessageName);
    DWORD_PTR ignored = 0;
    REQUIRE(SendMessageTimeoutA(window, message, 0, 0, SMTO_ABORTIFHUNG, kWait, &ignored));
    REQUIRE_MESSAGE(waitUntil([&] { return h.block->done != 0; }), "the caption hook did not answer");
    // The vector copies the records before h is destroyed and the view unmapped, so the result
    // does not point into the shared block.
    return {h.block->records, h.block->records + h.block->count};
}

int inkOnEdges(HWND window, const CaptionFit& fit) {
    HWND control = GetDlgItem(window, fit.id);
    // The last column inside the room, not the first beyond it: left 3 and width 50 give columns 3
    // to 52.
    const int right = fit.left + fit.roomWidth - 1;
    const int bottom = fit.top + fit.roomHeight - 1;
    int ink = 0;
    const auto count = [&](int x, int y) { ink += dark(pixelAt(control, {x, y})) ? 1 : 0; };
    if (std::string(fit.className) == "Static") {
        for (int y = fit.top; y <= bottom; ++y)
            count(right, y);
        // Stops short of the right column, which the loop above has counted down to the bottom, so
        // the corner counts once: a room of 50 x 20 gives 20 + 49 = 69 pixels.
        for (int x = fit.left; x < right; ++x)
            count(x, bottom);
    } else {
        for (int y = fit.top; y <= bottom; ++y) {
            count(fit.left, y);
            count(right, y);
        }
    }
    return ink;
}

void checkCaptionsFit(const App& app, HWND window, const std::string& windowName) {
    const std::vector<CaptionFit> fits = measureCaptions(app, window);
    CHECK_MESSAGE(!fits.empty(), windowName << ": no captioned control found");
    for (const CaptionFit& f : fits) {
        const int ink = inkOnEdges(window, f);
        // Every line, also of a passing run: the margins tell how close a font comes to clipping.
        const std::string line = windowName + " control " + std::to_string(f.id) + " (" + f.className + ") \"" +
                                 f.text + "\" in " + f.face + " " + std::to_string(f.fontHeight) + " px: needs " +
                                 std::to_string(f.needWidth) + " x " + std::to_string(f.needHeight) + ", has " +
                                 std::to_string(f.roomWidth) + " x " + std::to_string(f.roomHeight) +
                                 ", dark pixels on its edges: " + std::to_string(ink) + "; given " + f.setFace + " " +
                                 std::to_string(f.setFontHeight) + " px, in which it needs " +
                                 std::to_string(f.needWidthSetFont);
        MESSAGE(line);
        INFO(line);
        CHECK(f.needWidth <= f.roomWidth);
        CHECK(f.needHeight <= f.roomHeight);
        CHECK(ink == 0);
        // Both directions must fit for the control's own font to be required; too little height
        // alone is enough to demand a smaller one.
        if (f.needWidthSetFont <= f.roomWidth && f.needHeightSetFont <= f.roomHeight) {
            // A caption that fits in the control's own font is drawn in it.
            CHECK(f.fontHeight == f.setFontHeight);
        } else {
            // One that does not is drawn in the largest size of the same face that fits.
            CHECK(std::string(f.face) == f.setFace);
            CHECK(f.fontHeight < f.setFontHeight);
            // If the larger size overflows in either direction, the font was not shrunk further
            // than needed. The extra parentheses are required because doctest cannot take apart an
            // expression with || in it.
            CHECK((f.needWidthLarger > f.roomWidth || f.needHeightLarger > f.roomHeight));
        }
    }
}

void checkSecondWindow(App& app, const SecondWindow& second, const std::string& shot, const std::string& name,
                       const std::function<void(HWND)>& more) {
    // Posted, not sent, so the driver goes on even if the handler does not return until the window
    // closes. BN_CLICKED is 0, so for a menu item such as 2001, which has no control and gives a
    // null handle, the message equals a menu command.
    PostMessageA(app.main(), WM_COMMAND, MAKEWPARAM(second.opener, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(app.main(), second.opener)));
    HWND form = app.waitTopWindow(second.className);
    app.settle();
    screenshot(shot, form);
    checkCaptionsFit(app, form, name);
    // An empty std::function throws when called, and empty is the default here.
    if (more) more(form);
    PostMessageA(form, WM_COMMAND, MAKEWPARAM(second.closer, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(form, second.closer)));
    REQUIRE_MESSAGE(waitUntil([&] { return !IsWindow(form); }), "the window did not close");
}

} // namespace e2e
