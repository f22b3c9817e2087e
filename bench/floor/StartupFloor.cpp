// The least a start-up of the program's design costs on this platform, for the start-up rows: the
// same libraries (common controls 6 through the same manifest, the rich edit library), the same
// two files read whole, a window of the same size and icons with 31 of the platform's own
// controls in the same places, shown and painted (the 28 buttons drawn by the window itself in
// its first paint, frames and faces, and then marked visible), then page 1's text put into a text
// area of the same styles, font and word-break procedure (WordBreaks.h, which the program gives
// its text area under Wine), then, once that has been painted, the rich edit library loaded on a
// thread, in the program's order. No toolkit, no rounded buttons, no checks: only the platform
// calls.
#include "WordBreaks.h"

#include <windows.h>

#include <string>

namespace {

constexpr int kTextAreaId = 1030;

std::string programFolder() {
    char path[MAX_PATH] = {};
    const DWORD length = GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string folder(path, length);
    return folder.substr(0, folder.find_last_of("\\/") + 1);
}

std::string readWhole(const std::string& path) {
    const HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return {};
    std::string bytes(GetFileSize(file, nullptr), '\0');
    DWORD read = 0;
    ReadFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr);
    CloseHandle(file);
    bytes.resize(read);
    return bytes;
}

// The first record's text: the bytes between its two quotes.
std::string firstRecord(const std::string& bytes) {
    const std::size_t close = bytes.find('"', 1);
    return bytes.size() < 2 || close == std::string::npos ? std::string() : bytes.substr(1, close - 1);
}

constexpr int kButtons = 28;
bool g_firstPaint = true;

// The buttons, made hidden, drawn onto the window where they stand: each one's frame (a raised edge
// and the dialog frame's band) and its face (WM_PRINTCLIENT), through one memory canvas.
void paintButtons(HWND window) {
    HDC screen = GetDC(window);
    HDC canvas = CreateCompatibleDC(screen);
    HDC face = CreateCompatibleDC(screen);
    HBITMAP canvasBitmap = CreateCompatibleBitmap(screen, 300, 60);
    HBITMAP faceBitmap = CreateCompatibleBitmap(screen, 300, 60);
    HGDIOBJ oldCanvas = SelectObject(canvas, canvasBitmap);
    HGDIOBJ oldFace = SelectObject(face, faceBitmap);
    HRGN drawn = CreateRectRgn(0, 0, 0, 0);
    const int bandX = GetSystemMetrics(SM_CXDLGFRAME) - GetSystemMetrics(SM_CXEDGE);
    const int bandY = GetSystemMetrics(SM_CYDLGFRAME) - GetSystemMetrics(SM_CYEDGE);
    for (int i = 0; i < kButtons; ++i) {
        HWND button = GetDlgItem(window, 1000 + i);
        RECT r{};
        GetWindowRect(button, &r);
        MapWindowPoints(nullptr, window, reinterpret_cast<POINT*>(&r), 2);
        RECT frame{0, 0, r.right - r.left, r.bottom - r.top};
        DrawEdge(canvas, &frame, EDGE_RAISED, BF_RECT | BF_ADJUST);
        HGDIOBJ oldBrush = SelectObject(canvas, GetSysColorBrush(COLOR_BTNFACE));
        PatBlt(canvas, frame.left, frame.top, frame.right - frame.left, bandY, PATCOPY);
        PatBlt(canvas, frame.left, frame.top, bandX, frame.bottom - frame.top, PATCOPY);
        PatBlt(canvas, frame.left, frame.bottom - 1, frame.right - frame.left, -bandY, PATCOPY);
        PatBlt(canvas, frame.right - 1, frame.top, -bandX, frame.bottom - frame.top, PATCOPY);
        SelectObject(canvas, oldBrush);
        InflateRect(&frame, -bandX, -bandY);
        SendMessageA(button, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(face), PRF_CLIENT | PRF_ERASEBKGND);
        BitBlt(canvas, frame.left, frame.top, frame.right - frame.left, frame.bottom - frame.top, face, 0, 0, SRCCOPY);
        BitBlt(screen, r.left, r.top, r.right - r.left, r.bottom - r.top, canvas, 0, 0, SRCCOPY);
        HRGN place = CreateRectRgnIndirect(&r);
        CombineRgn(drawn, drawn, place, RGN_OR);
        DeleteObject(place);
        SetWindowLongPtrA(button, GWL_STYLE, GetWindowLongPtrA(button, GWL_STYLE) | WS_VISIBLE);
    }
    ValidateRgn(window, drawn);
    DeleteObject(drawn);
    SelectObject(face, oldFace);
    SelectObject(canvas, oldCanvas);
    DeleteObject(faceBitmap);
    DeleteObject(canvasBitmap);
    DeleteDC(face);
    DeleteDC(canvas);
    ReleaseDC(window, screen);
}

LRESULT CALLBACK windowProc(HWND window, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_PAINT && g_firstPaint) {
        g_firstPaint = false;
        paintButtons(window);
    }
    if (msg == WM_DESTROY) {
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcA(window, msg, wParam, lParam);
}

HFONT font(const char* face, int points) {
    HDC screen = GetDC(nullptr);
    const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    return CreateFontA(-MulDiv(points, dpi, 72), 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                       OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, face);
}

} // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
    const std::string folder = programFolder();
    const std::string page1 = firstRecord(readWhole(folder + "notedata.dat"));
    const std::string labels = readWhole(folder + "notepages.dat");

    WNDCLASSEXA wc{};
    wc.cbSize = sizeof wc;
    wc.style = CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS;
    wc.lpfnWndProc = windowProc;
    wc.hInstance = instance;
    wc.hCursor = LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW));
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    wc.lpszClassName = "QP_STARTUP_FLOOR";
    wc.hIcon = static_cast<HICON>(LoadImageA(instance, "IMAGE_LITTLEMAN3", IMAGE_ICON, 32, 32, LR_SHARED));
    wc.hIconSm = static_cast<HICON>(LoadImageA(instance, "IMAGE_LITTLEMAN3", IMAGE_ICON, 16, 16, LR_SHARED));
    RegisterClassExA(&wc);
    RECT work{};
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
    HWND window =
        CreateWindowExA(WS_EX_CONTROLPARENT | WS_EX_WINDOWEDGE, wc.lpszClassName, "start-up floor",
                        WS_POPUP | WS_OVERLAPPEDWINDOW | WS_CLIPSIBLINGS | WS_CLIPCHILDREN,
                        work.left + (work.right - work.left - 1350) / 2, work.top + (work.bottom - work.top - 750) / 2,
                        1350, 750, nullptr, nullptr, instance, nullptr);

    const HFONT buttonFont = font("Tahoma", 11);
    const HFONT textFont = font("Segoe UI", 12);
    auto child = [&](DWORD exStyle, const char* cls, const char* text, DWORD style, int x, int y, int w, int h, int id,
                     HFONT font) {
        // The buttons stay hidden until the window's first paint draws them.
        const DWORD shown = id < 1000 + kButtons ? 0 : WS_VISIBLE;
        HWND control = CreateWindowExA(exStyle, cls, text, WS_CHILD | shown | style, x, y, w, h, window,
                                       reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), instance, nullptr);
        SendMessageA(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
        return control;
    };
    // 20 page buttons and 8 action buttons in the main window's two rows and third row.
    for (int i = 0; i < kButtons; ++i) {
        const int x = i < 20 ? 16 + 104 * (i % 10) : 16 + 130 * (i - 20);
        const int y = i < 20 ? 8 + 48 * (i / 10) : 104;
        child(WS_EX_STATICEDGE | WS_EX_DLGMODALFRAME, "Button", labels.empty() ? "Page" : "Notes page",
              WS_TABSTOP | BS_PUSHBUTTON, x, y, 97, 41, 1000 + i, buttonFont);
    }
    child(WS_EX_CLIENTEDGE | WS_EX_DLGMODALFRAME, "Edit", "", WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, 1056, 104, 275,
          41, 1028, buttonFont);
    child(0, "Static", "Type/paste your text below:", SS_LEFT, 16, 120, 203, 22, 1029, buttonFont);
    HWND text =
        child(WS_EX_CLIENTEDGE, "Edit", "", WS_VSCROLL | WS_TABSTOP | ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN, 8,
              152, 1328, 549, kTextAreaId, textFont);
    SendMessageA(text, EM_LIMITTEXT, 64000, 0);
    tk::giveWordBreaks(text);

    ShowWindow(window, SW_SHOWNORMAL);
    UpdateWindow(window);
    {
        // The procedure works for the box whose message is being handled.
        const tk::WordBreakBox box(text);
        SetWindowTextA(text, page1.c_str());
    }
    // The rich edit library on a thread of its own once page 1 has been painted (a timer comes after
    // the paints), as the program does.
    static HMODULE richEdit = nullptr;
    static HANDLE loading = nullptr;
    SetTimer(window, 1, USER_TIMER_MINIMUM, [](HWND timerWindow, UINT, UINT_PTR id, DWORD) {
        KillTimer(timerWindow, id);
        loading = CreateThread(
            nullptr, 0,
            [](void* module) -> DWORD {
                *static_cast<HMODULE*>(module) = LoadLibraryExA("MSFTEDIT.DLL", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
                return 0;
            },
            &richEdit, 0, nullptr);
    });
    MSG msg;
    while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
        if (IsDialogMessageA(window, &msg)) continue;
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    DeleteObject(buttonFont);
    DeleteObject(textFont);
    if (loading) {
        WaitForSingleObject(loading, INFINITE);
        CloseHandle(loading);
    }
    if (richEdit) FreeLibrary(richEdit);
    return 0;
}
