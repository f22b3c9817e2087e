// Controls of a form: creation, the shared control procedure, text and clipboard helpers.
#include "Controls.h"

#include "DesignUnits.h"
#include "Fonts.h"
#include "FormData.h"
#include "RoundButton.h"
#include "Wide.h"
#include "WordBreaks.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <new>
#include <unordered_map>

namespace tk {
namespace {

// The toolkit's data of every control set up, by window handle. Not a window property: under Wine
// every property look-up is a round trip to the window server, and the control procedure needs the
// data for every message a control receives (a rounded button's look alone is 16 messages).
std::unordered_map<HWND, ControlData*>& registry() {
    static std::unordered_map<HWND, ControlData*> registry;
    return registry;
}

ControlData* dataOf(HWND control) {
    const auto& controls = registry();
    const auto it = controls.find(control);
    return it == controls.end() ? nullptr : it->second;
}

bool parseAnchor(const char* text, char out[4]) {
    // "FL,FT,FL,FT": the second letter of each code names the form edge.
    if (!text || !*text) return false;
    const std::size_t n = std::strlen(text);
    if (n != 11) return false;
    for (int i = 0; i < 4; ++i) {
        const char* code = text + i * 3;
        if (code[0] != 'F' || (i < 3 && code[2] != ',')) return false;
        const char edge = code[1];
        const bool horizontal = (i % 2) == 0;
        if (horizontal ? (edge != 'L' && edge != 'R') : (edge != 'T' && edge != 'B')) return false;
        out[i] = edge;
    }
    return true;
}

// Escape and Tab in a multi-line edit are handled here, in the control's own procedure, so that they
// behave alike whichever message loop delivers them: the form's, or the loop of a Yes/No question the
// form is waiting on. Left to itself the edit takes a Tab as a character and, once a dialog manager has
// asked it for its dialog code, answers Escape with a close request to the form. Ctrl+Tab and Alt+Tab
// are the edit's and the system's.
bool handleEditKey(HWND control, HWND form, UINT msg, WPARAM key) {
    // WM_CHAR carries the same codes: 0x1B for Escape, 0x09 for Tab.
    if ((msg != WM_KEYDOWN && msg != WM_CHAR) || (key != VK_ESCAPE && key != VK_TAB)) return false;
    if (!isMultiLineEdit(control)) return false;
    if (key == VK_ESCAPE) return true;
    if ((GetKeyState(VK_CONTROL) & 0x8000) || (GetKeyState(VK_MENU) & 0x8000)) return false;
    if (msg == WM_KEYDOWN && form) {
        const BOOL back = (GetKeyState(VK_SHIFT) & 0x8000) ? TRUE : FALSE;
        if (HWND next = GetNextDlgTabItem(form, control, back)) SetFocus(next);
    }
    return true;
}

// Ctrl+A selects the whole text of a text box; the edit control itself would only beep at the
// character it makes (0x01). Ctrl+Shift+A and AltGr (Ctrl+Alt) combinations are left alone.
bool handleSelectAll(HWND control, WNDPROC ownProc, UINT msg, WPARAM key) {
    // Every message of a text box passes here: the modifiers, a trip to the window server under
    // Wine, are asked for only for the A key and its character.
    const bool character = msg == WM_CHAR && key == 0x01;
    if (!character && !(msg == WM_KEYDOWN && key == 'A')) return false;
    const bool ctrlOnly =
        (GetKeyState(VK_CONTROL) & 0x8000) && !(GetKeyState(VK_MENU) & 0x8000) && !(GetKeyState(VK_SHIFT) & 0x8000);
    if (!ctrlOnly) return false;
    if (character) return true;
    CallWindowProcW(ownProc, control, EM_SETSEL, 0, -1);
    return true;
}

// The height of the band above the line of a text box set up with ControlLook::middleLine whose
// client area (with the band) is `height` pixels: half of what the box has beyond its font's line.
int middleLineBand(HWND control, WNDPROC ownProc, int height) {
    const auto font = reinterpret_cast<HFONT>(CallWindowProcW(ownProc, control, WM_GETFONT, 0, 0));
    HDC dc = GetDC(control);
    if (!dc) return 0;
    const HGDIOBJ old = SelectObject(dc, font ? static_cast<HGDIOBJ>(font) : GetStockObject(SYSTEM_FONT));
    TEXTMETRICW metrics{};
    const bool measured = GetTextMetricsW(dc, &metrics) != FALSE;
    SelectObject(dc, old);
    ReleaseDC(control, dc);
    return measured ? std::max(0, (height - static_cast<int>(metrics.tmHeight)) / 2) : 0;
}

// The band over the line of a middleLine text box, in the box's background colour.
void paintMiddleLineBand(HWND control, HBRUSH brush) {
    RECT window{}, client{};
    GetWindowRect(control, &window);
    GetClientRect(control, &client);
    MapWindowPoints(control, nullptr, reinterpret_cast<POINT*>(&client), 2);
    // The frame is as wide at the top as at the left.
    const int edge = client.left - window.left;
    const RECT band{edge, edge, client.right - window.left, client.top - window.top};
    if (band.bottom <= band.top) return;
    if (HDC dc = GetWindowDC(control)) {
        FillRect(dc, &band, brush);
        ReleaseDC(control, dc);
    }
}

// The control's frame is worked out again (WM_NCCALCSIZE) for its font or size of now.
void refreshFrame(HWND control) {
    SetWindowPos(control, nullptr, 0, 0, 0, 0,
                 SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// A middleLine text box's own messages; false for every other message.
bool handleMiddleLine(const ControlData& data, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    HWND control = data.control;
    switch (msg) {
    case WM_NCCALCSIZE: {
        result = CallWindowProcW(data.ownProc, control, msg, wParam, lParam);
        // The first rectangle is the client area, with either wParam.
        auto* client = reinterpret_cast<RECT*>(lParam);
        client->top += middleLineBand(control, data.ownProc, client->bottom - client->top);
        return true;
    }
    case WM_NCPAINT:
        result = CallWindowProcW(data.ownProc, control, msg, wParam, lParam);
        paintMiddleLineBand(control, data.brush);
        return true;
    case WM_SETFONT:
        result = CallWindowProcW(data.ownProc, control, msg, wParam, lParam);
        refreshFrame(control);
        return true;
    default: return false;
    }
}

// The room a static text's caption needs in `font`, laid out as the static lays it out.
SIZE staticCaptionNeed(HWND control, HDC dc, HFONT font, const wchar_t* caption, int width) {
    const LONG style = GetWindowLongW(control, GWL_STYLE);
    const LONG type = style & SS_TYPEMASK;
    UINT format = DT_CALCRECT | DT_EXPANDTABS;
    if (style & SS_NOPREFIX) format |= DT_NOPREFIX;
    // Left, centred and right texts wrap at word boundaries; the others keep to one line.
    format |= (type == SS_LEFT || type == SS_CENTER || type == SS_RIGHT) ? DT_WORDBREAK : DT_SINGLELINE;
    const HGDIOBJ old = SelectObject(dc, font);
    RECT need{0, 0, width, 0};
    DrawTextW(dc, caption, -1, &need, format);
    SelectObject(dc, old);
    return SIZE{need.right - need.left, need.bottom - need.top};
}

// Gives a static text the largest size of its given font's face in which its caption fits its
// client area: the given font itself where it fits (as it does with the faces the windows are laid
// out for), else one pixel smaller at a time down to the smallest still readable.
void fitStaticCaption(ControlData& data) {
    HWND control = data.control;
    HFONT given = data.givenFont;
    const int length = GetWindowTextLengthW(control);
    RECT client{};
    GetClientRect(control, &client);
    LOGFONTW logical{};
    HFONT use = given;
    platform::Font fitted;
    HDC dc = given && length > 0 ? GetDC(control) : nullptr;
    if (dc) {
        std::wstring caption(static_cast<std::size_t>(length) + 1, L'\0');
        GetWindowTextW(control, caption.data(), length + 1);
        const auto fits = [&](HFONT font) {
            const SIZE need = staticCaptionNeed(control, dc, font, caption.c_str(), client.right);
            return need.cx <= client.right && need.cy <= client.bottom;
        };
        if (!fits(given) && GetObjectW(given, sizeof logical, &logical) == sizeof logical) {
            fitted = shrinkToFit(logical, fits);
            if (fitted) use = fitted.get();
        }
        ReleaseDC(control, dc);
    }
    CallWindowProcW(data.ownProc, control, WM_SETFONT, reinterpret_cast<WPARAM>(use), TRUE);
    // The font the static had is no longer selected anywhere once the new one is set.
    data.fittedFont = std::move(fitted);
}

// A static text's own messages; false for every other message.
bool handleStaticCaption(ControlData& data, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    HWND control = data.control;
    switch (msg) {
    case WM_SETFONT:
        data.givenFont = reinterpret_cast<HFONT>(wParam);
        fitStaticCaption(data);
        result = 0;
        return true;
    case WM_GETFONT: result = reinterpret_cast<LRESULT>(data.givenFont); return true;
    case RRBM_GETCAPTIONFONT:
        // As a rounded button answers it: the font the caption is drawn in.
        result = CallWindowProcW(data.ownProc, control, WM_GETFONT, 0, 0);
        return true;
    case WM_SETTEXT:
    case WM_SIZE:
        result = CallWindowProcW(data.ownProc, control, msg, wParam, lParam);
        fitStaticCaption(data);
        return true;
    default: return false;
    }
}

LRESULT CALLBACK controlProc(HWND control, UINT msg, WPARAM wParam, LPARAM lParam) {
    ControlData* data = dataOf(control);
    if (!data) return DefWindowProcW(control, msg, wParam, lParam);
    const WNDPROC ownProc = data->ownProc;
    const WordBreakBox box(data->wordBreaks ? control : nullptr);
    try {
        Form* form = data->form;
        LRESULT result = 0;
        // WM_DESTROY always reaches the clean-up below, whatever the form makes of it.
        if (form && FormAccess::controlMessage(*form, control, msg, wParam, lParam, result) && msg != WM_DESTROY)
            return result;
        if (data->middleLine && handleMiddleLine(*data, msg, wParam, lParam, result)) return result;
        if (data->isStatic && handleStaticCaption(*data, msg, wParam, lParam, result)) return result;
        if (handleEditKey(control, form ? form->handle() : nullptr, msg, wParam)) return 0;
        if (data->isEdit && handleSelectAll(control, ownProc, msg, wParam)) return 0;
        switch (msg) {
        case WM_SETFOCUS:
            // A text box keeps its caret but loses any selection; other controls ignore the request.
            CallWindowProcW(ownProc, control, EM_SETSEL, static_cast<WPARAM>(-1), 0);
            if (FormData* fd = form ? FormAccess::data(*form) : nullptr) fd->lastFocus = control;
            break;
        case WM_DESTROY: {
            SetWindowLongPtrW(control, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(ownProc));
            registry().erase(control);
            if (FormData* fd = form ? FormAccess::data(*form) : nullptr) {
                if (fd->lastFocus == control) fd->lastFocus = nullptr;
                fd->remove(control);
            }
            return CallWindowProcW(ownProc, control, msg, wParam, lParam);
        }
        default: break;
        }
    } catch (...) {
        // Nothing may unwind through the system's frames; the control's own processing still runs.
    }
    return CallWindowProcW(ownProc, control, msg, wParam, lParam);
}

} // namespace

void ControlData::makeBrush() {
    ownBrush.reset();
    if (background.system) {
        brush = GetSysColorBrush(static_cast<int>(background.value));
    } else {
        ownBrush.reset(CreateSolidBrush(background.resolve()));
        brush = ownBrush.get();
    }
}

void applyFont(FormData& fd, const ControlData& c, bool redraw) {
    if (c.fontSpec.empty()) return;
    auto it = fd.fonts.find(c.fontSpec);
    if (it == fd.fonts.end()) it = fd.fonts.emplace(c.fontSpec, makeFont(c.fontSpec, fd.dpi)).first;
    if (it->second) SendMessageW(c.control, WM_SETFONT, reinterpret_cast<WPARAM>(it->second.get()), redraw);
}

ControlData* FormData::find(HWND control) const {
    for (const auto& c : controls)
        if (c->control == control) return c.get();
    return nullptr;
}

void FormData::remove(HWND control) {
    controls.erase(
        std::remove_if(controls.begin(), controls.end(), [control](const auto& c) { return c->control == control; }),
        controls.end());
    places.erase(
        std::remove_if(places.begin(), places.end(), [control](const auto& p) { return p.control == control; }),
        places.end());
}

HWND addControl(const char* className, HWND form, int id, const char* text, int x, int y, int width, int height,
                DWORD style, DWORD exStyle) {
    Form* owner = Form::fromHandle(form);
    FormData* fd = owner ? FormAccess::data(*owner) : nullptr;
    const int dpi = fd ? fd->dpi : screenDpiX();
    const auto px = [dpi](int v) { return scaleDesign(v, dpi); };
    HWND control = nullptr;
    // The rounded button's class is registered by its own creator on first use.
    if (lstrcmpiW(platform::widen(className).c_str(), platform::widen(kRoundButtonClass).c_str()) == 0) {
        control = CREATERRBUTTON(form, id, text, px(x), px(y), px(width), px(height), style, exStyle, 0);
    } else {
        // Unicode controls, so that a text box keeps every character typed or pasted into it.
        control =
            CreateWindowExW(exStyle, platform::widen(className).c_str(), platform::widen(text ? text : "").c_str(),
                            style, px(x), px(y), px(width), px(height), form,
                            reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleW(nullptr), nullptr);
    }
    if (control && fd) {
        try {
            fd->places.push_back(DesignPlace{control, x, y, width, height});
        } catch (const std::bad_alloc&) {
            DestroyWindow(control);
            return nullptr;
        }
    }
    return control;
}

bool setupControl(HWND control, const ControlLook& look) {
    Form* form = Form::ofControl(GetParent(control));
    FormData* fd = form ? FormAccess::data(*form) : nullptr;
    if (!fd || !control || dataOf(control)) return false;

    auto owned = std::make_unique<ControlData>();
    ControlData& c = *owned;
    c.control = control;
    c.form = form;
    c.coloursOn = look.coloursOn;
    c.text = look.text;
    c.background = look.background;
    wchar_t cls[16] = {};
    GetClassNameW(control, cls, static_cast<int>(std::size(cls)));
    c.isEdit = lstrcmpiW(cls, L"Edit") == 0;
    c.middleLine = c.isEdit && look.middleLine;
    c.isStatic = lstrcmpiW(cls, L"Static") == 0;
    c.makeBrush();

    HWND formWindow = form->handle();
    if (parseAnchor(look.anchor, c.anchor)) {
        c.anchored = true;
        RECT client{};
        GetClientRect(formWindow, &client);
        c.baseClient = SIZE{client.right, client.bottom};
        GetWindowRect(control, &c.baseRect);
        MapWindowPoints(nullptr, formWindow, reinterpret_cast<POINT*>(&c.baseRect), 2);
    }

    if (look.font && *look.font) {
        c.fontSpec = look.font;
        applyFont(*fd, c, false);
    }

    try {
        registry()[control] = &c;
    } catch (const std::bad_alloc&) {
        return false;
    }
    c.ownProc =
        reinterpret_cast<WNDPROC>(SetWindowLongPtrW(control, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&controlProc)));
    fd->controls.push_back(std::move(owned));
    if (c.isEdit) c.wordBreaks = giveWordBreaks(control);
    // The frame was worked out at creation, before the procedure above could set the line's band.
    if (c.middleLine) refreshFrame(control);
    if (c.isStatic) {
        c.givenFont = reinterpret_cast<HFONT>(CallWindowProcW(c.ownProc, control, WM_GETFONT, 0, 0));
        fitStaticCaption(c);
    }
    return true;
}

void setFirstFocus(HWND control) {
    const ControlData* data = dataOf(control);
    Form* form = data ? data->form : Form::ofControl(GetParent(control));
    if (form)
        if (FormData* fd = FormAccess::data(*form)) fd->lastFocus = control;
}

void focusControl(HWND control) {
    setFirstFocus(control);
    SetFocus(control);
}

void setControlText(HWND control, std::string_view text) {
    SetWindowTextW(control, platform::widen(text).c_str());
}

std::string getControlText(HWND control) {
    return platform::narrow(getControlTextW(control));
}

std::wstring getControlTextW(HWND control) {
    const int length = GetWindowTextLengthW(control);
    if (length <= 0) return {};
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    const int got = GetWindowTextW(control, text.data(), length + 1);
    text.resize(static_cast<std::size_t>(std::max(got, 0)));
    return text;
}

int controlTextLength(HWND control) {
    return GetWindowTextLengthW(control);
}

void selectText(HWND control, int start, int end) {
    SendMessageW(control, EM_SETSEL, static_cast<WPARAM>(start), static_cast<LPARAM>(end));
}

bool putClipboardText(std::string_view text) {
    const std::wstring wide = platform::widen(text);
    // The clipboard is opened for a window of ours: opened for no window, EmptyClipboard leaves it
    // without an owner, and Windows may then refuse SetClipboardData.
    if (!OpenClipboard(GetActiveWindow())) return false;
    bool stored = false;
    if (EmptyClipboard()) {
        // CF_UNICODETEXT: the system makes CF_TEXT of it for programs that ask for that.
        if (platform::GlobalMemory memory{GlobalAlloc(GMEM_MOVEABLE, (wide.size() + 1) * sizeof(wchar_t))}) {
            if (auto* units = static_cast<wchar_t*>(GlobalLock(memory.get()))) {
                std::memcpy(units, wide.data(), wide.size() * sizeof(wchar_t));
                units[wide.size()] = L'\0';
                GlobalUnlock(memory.get());
                stored = SetClipboardData(CF_UNICODETEXT, memory.get()) != nullptr;
            }
            // After a successful SetClipboardData the clipboard owns the memory.
            if (stored) memory.release();
        }
    }
    CloseClipboard();
    return stored;
}

std::optional<std::wstring> getClipboardText(HWND owner) {
    if (!IsClipboardFormatAvailable(CF_UNICODETEXT) || !OpenClipboard(owner)) return std::nullopt;
    std::optional<std::wstring> text;
    if (HANDLE memory = GetClipboardData(CF_UNICODETEXT)) {
        if (const auto* units = static_cast<const wchar_t*>(GlobalLock(memory))) {
            // Up to the first NUL, as an edit control takes it, and never past the block.
            const std::size_t room = GlobalSize(memory) / sizeof(wchar_t);
            std::size_t length = 0;
            while (length < room && units[length] != L'\0')
                ++length;
            text.emplace(units, length);
            GlobalUnlock(memory);
        }
    }
    CloseClipboard();
    return text;
}

} // namespace tk
