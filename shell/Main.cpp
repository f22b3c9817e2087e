// Program entry (placeholder window until the main window lands).
#include <windows.h>

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
    WNDCLASSEXA wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = [](HWND w, UINT m, WPARAM wp, LPARAM lp) -> LRESULT {
        if (m == WM_DESTROY) PostQuitMessage(0);
        return DefWindowProcA(w, m, wp, lp);
    };
    wc.hInstance = instance;
    wc.lpszClassName = "FORM_QUILLMOOR PAGEWICK_FORM1_CLASS";
    RegisterClassExA(&wc);
    HWND w = CreateWindowExA(0, wc.lpszClassName, "Quillmoor Pagewick 3.1 - ", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0,
                             1350, 750, nullptr, nullptr, instance, nullptr);
    if (!w) return 0;
    MSG msg;
    while (GetMessageA(&msg, nullptr, 0, 0) > 0) DispatchMessageA(&msg);
    return 0;
}
