// A window hook that the driver installs in the program's user-interface thread: asked through a
// registered message, it measures the caption of every button and static text of a window with the
// control's own font, the way the control draws it, and reports it in a shared memory block.
// Only the program's own process can do this: a font handle means nothing in another process.
#include "CaptionFitShared.h"

#include <windows.h>

namespace {

// Borders that buttons draw inside their client area (the rounded button's raised edge is two
// pixels wide, so is a push button's).
constexpr int kButtonBorder = 2;
// The rounded button's RRBM_GETCAPTIONFONT: the font its caption is drawn in.
constexpr UINT kGetCaptionFont = WM_USER + 0x11;

struct Measured {
    char face[32];
    int height; // tmHeight
    RECT need;
};

Measured measureWith(HDC dc, HFONT font, const char* text, RECT need, UINT format) {
    Measured m{};
    HGDIOBJ old = SelectObject(dc, font ? static_cast<HGDIOBJ>(font) : GetStockObject(SYSTEM_FONT));
    TEXTMETRICA tm{};
    GetTextMetricsA(dc, &tm);
    m.height = tm.tmHeight;
    GetTextFaceA(dc, sizeof m.face, m.face);
    DrawTextA(dc, text, -1, &need, format);
    m.need = need;
    SelectObject(dc, old);
    return m;
}

// The font one pixel taller than `font` (the sign of its height kept).
HFONT oneLarger(HFONT font) {
    LOGFONTA logical{};
    if (!font || GetObjectA(font, sizeof logical, &logical) != sizeof logical) return nullptr;
    logical.lfHeight += logical.lfHeight < 0 ? -1 : 1;
    return CreateFontIndirectA(&logical);
}

void measure(HWND control, e2e::CaptionFit& out) {
    const char* text = out.text;
    GetWindowTextA(control, out.text, sizeof out.text);
    GetClassNameA(control, out.className, sizeof out.className);
    out.id = GetDlgCtrlID(control);

    RECT client{};
    GetClientRect(control, &client);
    HDC dc = GetDC(control);
    auto font = reinterpret_cast<HFONT>(SendMessageA(control, WM_GETFONT, 0, 0));
    HFONT drawn = font;
    const bool isStatic = _stricmp(out.className, "Static") == 0;
    // A rounded button, and a static text of the program, answer with the font the caption is drawn in.
    if (_stricmp(out.className, "RRBUTTON") == 0 || isStatic)
        if (auto caption = reinterpret_cast<HFONT>(SendMessageA(control, kGetCaptionFont, 0, 0))) drawn = caption;

    const LONG style = GetWindowLongA(control, GWL_STYLE);
    UINT format = DT_CALCRECT | DT_EXPANDTABS;
    if (isStatic && (style & SS_NOPREFIX)) format |= DT_NOPREFIX;
    const int inset = isStatic ? 0 : kButtonBorder;
    RECT room{client.left + inset, client.top + inset, client.right - inset, client.bottom - inset};
    // A left, centred or right static text wraps at word boundaries; buttons draw one line.
    const LONG type = style & SS_TYPEMASK;
    const bool wraps = isStatic && (type == SS_LEFT || type == SS_CENTER || type == SS_RIGHT);
    format |= wraps ? DT_WORDBREAK : DT_SINGLELINE;
    const RECT start{0, 0, room.right - room.left, 0};
    const Measured given = measureWith(dc, font, text, start, format);
    const Measured m = drawn == font ? given : measureWith(dc, drawn, text, start, format);
    out.needWidthLarger = 0;
    out.needHeightLarger = 0;
    if (drawn != font) {
        HFONT larger = oneLarger(drawn);
        if (larger) {
            const Measured l = measureWith(dc, larger, text, start, format);
            out.needWidthLarger = l.need.right - l.need.left;
            out.needHeightLarger = l.need.bottom - l.need.top;
            DeleteObject(larger);
        }
    }
    ReleaseDC(control, dc);
    lstrcpynA(out.face, m.face, sizeof out.face);
    out.fontHeight = m.height;
    out.needWidth = m.need.right - m.need.left;
    out.needHeight = m.need.bottom - m.need.top;
    lstrcpynA(out.setFace, given.face, sizeof out.setFace);
    out.setFontHeight = given.height;
    out.needWidthSetFont = given.need.right - given.need.left;
    out.needHeightSetFont = given.need.bottom - given.need.top;
    out.roomWidth = room.right - room.left;
    out.roomHeight = room.bottom - room.top;
    out.left = room.left;
    out.top = room.top;
}

void measureWindow(HWND window) {
    HANDLE mapping = OpenFileMappingA(FILE_MAP_WRITE, FALSE, e2e::CaptionFitBlock::kMappingName);
    if (!mapping) return;
    auto* block =
        static_cast<e2e::CaptionFitBlock*>(MapViewOfFile(mapping, FILE_MAP_WRITE, 0, 0, sizeof(e2e::CaptionFitBlock)));
    if (block) {
        long n = 0;
        for (HWND child = GetWindow(window, GW_CHILD); child && n < e2e::CaptionFitBlock::kCapacity;
             child = GetWindow(child, GW_HWNDNEXT)) {
            char name[32] = {};
            GetClassNameA(child, name, sizeof name);
            if (GetWindowTextLengthA(child) == 0 || _stricmp(name, "Edit") == 0) continue;
            measure(child, block->records[n++]);
        }
        block->count = n;
        InterlockedExchange(&block->done, 1);
        UnmapViewOfFile(block);
    }
    CloseHandle(mapping);
}

} // namespace

extern "C" __declspec(dllexport) LRESULT CALLBACK e2eCaptionProc(int code, WPARAM wParam, LPARAM lParam) {
    static const UINT message = RegisterWindowMessageA(e2e::CaptionFitBlock::kMessageName);
    if (code == HC_ACTION) {
        const auto* call = reinterpret_cast<const CWPSTRUCT*>(lParam);
        if (call->message == message) measureWindow(call->hwnd);
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}
