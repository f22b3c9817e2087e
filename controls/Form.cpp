// Forms: creation, the toolkit's shared message processing, modal running and closing.
#include "Form.h"

#include "Wide.h"

#include "DesignUnits.h"
#include "FirstFrame.h"
#include "FormData.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <cwchar>
#include <new>

namespace tk {
namespace {

HWND g_activeForm = nullptr; // the form whose dialog manager sees the loop's messages
int g_loopDepth = 0;
// Set by the thread that loads the library, read by the control procedure: one of the library's
// class names, which are literals.
std::atomic<const char*> g_richEditClass{""};

HINSTANCE programInstance() {
    return GetModuleHandleW(nullptr);
}

bool classIs(HWND window, const char* name) {
    wchar_t cls[64] = {};
    GetClassNameW(window, cls, 64);
    return lstrcmpiW(cls, platform::widen(name).c_str()) == 0;
}

LONG widthOf(const RECT& r) {
    return r.right - r.left;
}
LONG heightOf(const RECT& r) {
    return r.bottom - r.top;
}

// The position of a control edge after a resize, by its anchor code.
LONG anchoredEdge(char code, LONG base, LONG baseExtent, LONG extent) {
    switch (code) {
    case 'R':
    case 'B': return extent - (baseExtent - base);
    default: return base;
    }
}

void applyAnchors(HWND form, FormData& data, LONG cw, LONG ch) {
    for (const auto& c : data.controls) {
        if (!c->anchored || !IsWindow(c->control)) continue;
        const RECT& b = c->baseRect;
        RECT r{anchoredEdge(c->anchor[0], b.left, c->baseClient.cx, cw),
               anchoredEdge(c->anchor[1], b.top, c->baseClient.cy, ch),
               anchoredEdge(c->anchor[2], b.right, c->baseClient.cx, cw),
               anchoredEdge(c->anchor[3], b.bottom, c->baseClient.cy, ch)};
        RECT now{};
        GetWindowRect(c->control, &now);
        MapWindowPoints(nullptr, form, reinterpret_cast<POINT*>(&now), 2);
        if (std::memcmp(&now, &r, sizeof r) != 0) MoveWindow(c->control, r.left, r.top, widthOf(r), heightOf(r), TRUE);
    }
}

LONG formEdgeValue(Edge e, LONG cw, LONG ch) {
    switch (e) {
    case Edge::Right: return cw;
    case Edge::Bottom: return ch;
    default: return 0;
    }
}

LONG& controlEdge(RECT& r, Edge e) {
    switch (e) {
    case Edge::Left: return r.left;
    case Edge::Top: return r.top;
    case Edge::Right: return r.right;
    default: return r.bottom;
    }
}

void applyEdgeRules(HWND form, const FormData& data, LONG cw, LONG ch) {
    for (const auto& rule : data.edgeRules) {
        HWND control = rule.control;
        if (!IsWindow(control)) continue;
        RECT r{};
        GetWindowRect(control, &r);
        MapWindowPoints(nullptr, form, reinterpret_cast<POINT*>(&r), 2);
        LONG& edge = controlEdge(r, rule.edge);
        const LONG wanted = formEdgeValue(rule.formEdge, cw, ch) - rule.distance;
        // A move to where the control already is still costs a round of position messages.
        if (edge == wanted) continue;
        edge = wanted;
        MoveWindow(control, r.left, r.top, std::max<LONG>(widthOf(r), 0), std::max<LONG>(heightOf(r), 0), TRUE);
    }
}

BOOL CALLBACK forwardSysColorChange(HWND child, LPARAM) {
    SendMessageW(child, WM_SYSCOLORCHANGE, 0, 0);
    return TRUE;
}

// The primary monitor's work area, false where it is not known. Asked of the monitor: on Windows the
// system parameter holds the same rectangle, but under Wine a program keeps the one it read first
// when the display changes.
bool primaryWorkArea(RECT& work) {
    MONITORINFO info{};
    info.cbSize = sizeof info;
    if (GetMonitorInfoW(MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTOPRIMARY), &info)) {
        work = info.rcWork;
        return true;
    }
    return SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0) != FALSE;
}

// The top-left corner of a window of `width` x `height` pixels centred in the work area, or on `over`
// when given, and kept inside the work area.
POINT centredOrigin(LONG width, LONG height, const RECT& work, HWND over = nullptr) {
    RECT centre = work;
    if (over) GetWindowRect(over, &centre);
    LONG x = centre.left + (widthOf(centre) - width) / 2;
    LONG y = centre.top + (heightOf(centre) - height) / 2;
    // Kept inside the work area; a form larger than it keeps its top-left corner inside it.
    return POINT{std::max(work.left, std::min(x, work.right - width)),
                 std::max(work.top, std::min(y, work.bottom - height))};
}

// The DPI a form of the data's design size is laid out at in that work area.
int layoutDpiIn(const FormData& data, const RECT& work) {
    return fittingDpi(data.designSize.cx, data.designSize.cy, widthOf(work), heightOf(work), screenDpiX());
}

RECT scaledPlace(const DesignPlace& p, int dpi) {
    const LONG left = scaleDesign(p.x, dpi), top = scaleDesign(p.y, dpi);
    return RECT{left, top, left + scaleDesign(p.width, dpi), top + scaleDesign(p.height, dpi)};
}

const DesignPlace* placeOf(const FormData& data, HWND control) {
    for (const DesignPlace& p : data.places)
        if (p.control == control) return &p;
    return nullptr;
}

// Lays the form out anew at `dpi`, as createForm would have made it there: each control at its design
// place, the fonts made again, the anchoring and edge rules measured against the client area of the
// design size, and the window at that size, centred in the work area.
void relayout(HWND form, FormData& data, int dpi, const RECT& work) {
    data.dpi = dpi;
    const SIZE size{scaleDesign(data.designSize.cx, dpi), scaleDesign(data.designSize.cy, dpi)};
    // The frame keeps its size whatever the scale.
    RECT frame{0, 0, 0, 0};
    if (IsIconic(form) || IsZoomed(form)) {
        AdjustWindowRectEx(&frame, static_cast<DWORD>(GetWindowLongPtrW(form, GWL_STYLE)), FALSE,
                           static_cast<DWORD>(GetWindowLongPtrW(form, GWL_EXSTYLE)));
    } else {
        RECT outer{}, client{};
        GetWindowRect(form, &outer);
        GetClientRect(form, &client);
        frame = RECT{0, 0, widthOf(outer) - client.right, heightOf(outer) - client.bottom};
    }
    const LONG clientWidth = size.cx - widthOf(frame), clientHeight = size.cy - heightOf(frame);

    for (const DesignPlace& p : data.places) {
        if (!IsWindow(p.control)) continue;
        const RECT r = scaledPlace(p, dpi);
        MoveWindow(p.control, r.left, r.top, widthOf(r), heightOf(r), FALSE);
    }
    for (auto& c : data.controls) {
        const DesignPlace* p = placeOf(data, c->control);
        if (!c->anchored || !p) continue;
        c->baseRect = scaledPlace(*p, dpi);
        c->baseClient = SIZE{clientWidth, clientHeight};
    }
    for (EdgeRule& rule : data.edgeRules) {
        if (const DesignPlace* p = placeOf(data, rule.control)) {
            RECT r = scaledPlace(*p, dpi);
            rule.distance = formEdgeValue(rule.formEdge, clientWidth, clientHeight) - controlEdge(r, rule.edge);
        }
    }
    // The old fonts go once every control has its new one.
    const auto oldFonts = std::move(data.fonts);
    data.fonts.clear();
    for (const auto& c : data.controls)
        applyFont(data, *c, false);

    const POINT origin = centredOrigin(size.cx, size.cy, work);
    if (IsIconic(form) || IsZoomed(form)) {
        WINDOWPLACEMENT placement{};
        placement.length = sizeof placement;
        GetWindowPlacement(form, &placement);
        placement.rcNormalPosition = RECT{origin.x, origin.y, origin.x + size.cx, origin.y + size.cy};
        SetWindowPlacement(form, &placement);
    } else {
        SetWindowPos(form, nullptr, origin.x, origin.y, size.cx, size.cy, SWP_NOZORDER | SWP_NOACTIVATE);
    }
    if (!IsIconic(form)) {
        RECT client{};
        GetClientRect(form, &client);
        applyAnchors(form, data, client.right, client.bottom);
        applyEdgeRules(form, data, client.right, client.bottom);
    }
    RedrawWindow(form, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
}

// After a change of the display or of its work area: a form whose scale no longer suits the work area
// is laid out anew; one that keeps its scale stays where it is, unless it now reaches out of the work
// area, where it is made no larger than the work area and centred in it.
void fitWorkArea(HWND form, FormData& data) {
    RECT work{};
    if (data.designSize.cx <= 0 || !primaryWorkArea(work)) return;
    const int dpi = layoutDpiIn(data, work);
    if (dpi != data.dpi) {
        relayout(form, data, dpi, work);
        return;
    }
    RECT r{};
    GetWindowRect(form, &r);
    if (IsIconic(form) || IsZoomed(form) ||
        (r.left >= work.left && r.top >= work.top && r.right <= work.right && r.bottom <= work.bottom))
        return;
    const LONG width = std::min(widthOf(r), widthOf(work)), height = std::min(heightOf(r), heightOf(work));
    const POINT origin = centredOrigin(width, height, work);
    SetWindowPos(form, nullptr, origin.x, origin.y, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
}

} // namespace

bool isFormWindow(HWND window) {
    wchar_t cls[8] = {};
    return window && GetClassNameW(window, cls, 8) >= 5 && std::wcsncmp(cls, L"FORM_", 5) == 0;
}

bool isMultiLineEdit(HWND window) {
    if (!window) return false;
    const char* richEdit = g_richEditClass.load();
    const bool edit = classIs(window, "Edit") || (*richEdit && classIs(window, richEdit));
    return edit && (GetWindowLongW(window, GWL_STYLE) & ES_MULTILINE) != 0;
}

bool FormAccess::allocate(Form& f) {
    if (!f.m_data) f.m_data.reset(new (std::nothrow) FormData);
    return f.m_data != nullptr;
}

Form::Form() = default;

Form::~Form() {
    if (m_hwnd) DestroyWindow(m_hwnd);
}

Form* Form::fromHandle(HWND window) {
    if (!isFormWindow(window)) return nullptr;
    return reinterpret_cast<Form*>(GetWindowLongPtrW(window, GWLP_USERDATA));
}

Form* Form::ofControl(HWND control) {
    for (HWND w = control; w; w = GetAncestor(w, GA_PARENT))
        if (isFormWindow(w)) return fromHandle(w);
    return nullptr;
}

LRESULT CALLBACK Form::windowProc(HWND window, UINT msg, WPARAM wParam, LPARAM lParam) {
    Form* form = reinterpret_cast<Form*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (msg == WM_NCCREATE) {
        form = static_cast<Form*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
        if (!form) return FALSE;
        form->m_hwnd = window;
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(form));
    }
    if (!form) return DefWindowProcW(window, msg, wParam, lParam);
    LRESULT result = 0;
    try {
        if (msg == WM_PAINT && form->m_data && !form->m_data->firstFrame.empty())
            paintFirstFrame(window, form->m_data->firstFrame);
        result = form->dispatch(msg, wParam, lParam);
    } catch (...) {
        // An operation that throws must not unwind through the system's frames. The default
        // processing stands in for it, except where that would go further than the form meant to: a
        // close request would destroy the window without its close handling (the save question), and
        // a creation would go on with a half-made window.
        if (msg == WM_CLOSE)
            result = 0;
        else if (msg == WM_CREATE)
            result = -1;
        else
            result = DefWindowProcW(window, msg, wParam, lParam);
    }
    if (msg == WM_NCDESTROY) {
        SetWindowLongPtrW(window, GWLP_USERDATA, 0);
        if (g_activeForm == window) g_activeForm = nullptr;
        form->m_hwnd = nullptr;
        if (form->m_data) *form->m_data = FormData{};
    }
    return result;
}

LRESULT Form::dispatch(UINT msg, WPARAM wParam, LPARAM lParam) {
    return handleMessage(msg, wParam, lParam);
}

LRESULT Form::formDefault(UINT msg, WPARAM wParam, LPARAM lParam) {
    HWND w = m_hwnd;
    FormData* data = m_data.get();
    switch (msg) {
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORLISTBOX: {
        ControlData* c = data ? data->find(reinterpret_cast<HWND>(lParam)) : nullptr;
        if (!c || !c->coloursOn) break;
        HDC dc = reinterpret_cast<HDC>(wParam);
        SetTextColor(dc, c->text.resolve());
        if (c->isEdit) {
            SetBkMode(dc, OPAQUE);
            if (!IsWindowEnabled(c->control)) {
                SetBkColor(dc, GetSysColor(COLOR_BTNFACE));
                return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
            }
            SetBkColor(dc, c->background.resolve());
        } else {
            SetBkMode(dc, TRANSPARENT);
        }
        return reinterpret_cast<LRESULT>(c->brush);
    }
    case WM_ACTIVATE:
        if (LOWORD(wParam) != WA_INACTIVE)
            g_activeForm = w;
        else if (g_activeForm == w)
            g_activeForm = nullptr;
        break;
    case WM_SETFOCUS:
        if (data && data->lastFocus && IsWindow(data->lastFocus) && IsChild(w, data->lastFocus)) {
            SetFocus(data->lastFocus);
            return 0;
        }
        break;
    case WM_SIZE:
        if (wParam != SIZE_MINIMIZED && data) {
            const LONG cw = LOWORD(lParam), ch = HIWORD(lParam);
            applyAnchors(w, *data, cw, ch);
            applyEdgeRules(w, *data, cw, ch);
        }
        break;
    case WM_GETMINMAXINFO:
        if (data && (data->minTrack.x > 0 || data->minTrack.y > 0)) {
            auto* info = reinterpret_cast<MINMAXINFO*>(lParam);
            DefWindowProcW(w, msg, wParam, lParam);
            // A form made smaller to fit the screen can be made as small as it was made.
            const LONG madeWidth = scaleDesign(data->designSize.cx, data->dpi);
            const LONG madeHeight = scaleDesign(data->designSize.cy, data->dpi);
            if (data->minTrack.x > 0) info->ptMinTrackSize.x = std::min(data->minTrack.x, madeWidth);
            if (data->minTrack.y > 0) info->ptMinTrackSize.y = std::min(data->minTrack.y, madeHeight);
            return 0;
        }
        break;
    case WM_DISPLAYCHANGE:
        if (data) fitWorkArea(w, *data);
        break;
    case WM_SETTINGCHANGE:
        if (data && wParam == SPI_SETWORKAREA) fitWorkArea(w, *data);
        break;
    case WM_SYSCOLORCHANGE:
    case WM_THEMECHANGED:
        if (data)
            for (auto& c : data->controls)
                c->makeBrush();
        // Child windows get no colour change notice of their own; the rounded buttons need it.
        if (msg == WM_SYSCOLORCHANGE) EnumChildWindows(w, forwardSysColorChange, 0);
        break;
    default: break;
    }
    return DefWindowProcW(w, msg, wParam, lParam);
}

HWND createForm(Form& form, const FormParams& p) {
    if (!p.className || std::strncmp(p.className, "FORM_", 5) != 0) return nullptr;
    if (!FormAccess::allocate(form)) return nullptr;
    HINSTANCE instance = programInstance();
    // Forms are Unicode windows: their titles and their controls' texts may hold any character.
    const std::wstring className = platform::widen(p.className);
    WNDCLASSEXW existing{};
    existing.cbSize = sizeof existing;
    if (!GetClassInfoExW(instance, className.c_str(), &existing)) {
        WNDCLASSEXW wc{};
        wc.cbSize = sizeof wc;
        wc.style = p.classStyle;
        wc.lpfnWndProc = FormAccess::procedure();
        wc.hInstance = instance;
        wc.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
        wc.hbrBackground = p.background;
        wc.lpszClassName = className.c_str();
        // The caption, the task bar and the window switcher take these two; giving the same icons
        // to each window again would only have Wine convert both for the display once more.
        const std::wstring icon = platform::widen(p.icon);
        wc.hIcon = static_cast<HICON>(LoadImageW(instance, icon.c_str(), IMAGE_ICON, 32, 32, LR_SHARED));
        wc.hIconSm = static_cast<HICON>(LoadImageW(instance, icon.c_str(), IMAGE_ICON, 16, 16, LR_SHARED));
        if (!RegisterClassExW(&wc)) return nullptr;
    }
    // A form too large for the work area at the screen's DPI is made at the largest DPI at which it fits.
    FormData& data = *FormAccess::data(form);
    data.designSize = SIZE{p.width, p.height};
    RECT work{};
    const bool workKnown = primaryWorkArea(work);
    data.dpi = workKnown ? layoutDpiIn(data, work) : screenDpiX();
    const int width = scaleDesign(p.width, data.dpi), height = scaleDesign(p.height, data.dpi);
    POINT origin{scaleDesign(p.x, data.dpi), scaleDesign(p.y, data.dpi)};
    if (p.centred && workKnown) origin = centredOrigin(width, height, work, p.centredOnOwner ? p.owner : nullptr);
    return CreateWindowExW(p.exStyle, className.c_str(), platform::widen(p.title).c_str(), p.style, origin.x, origin.y,
                           width, height, p.owner, nullptr, instance, &form);
}

void addEdgeRule(HWND form, int controlId, Edge edge, Edge formEdge) {
    Form* f = Form::fromHandle(form);
    FormData* data = f ? FormAccess::data(*f) : nullptr;
    HWND control = GetDlgItem(form, controlId);
    if (!data || !control) return;
    RECT client{}, r{};
    GetClientRect(form, &client);
    GetWindowRect(control, &r);
    MapWindowPoints(nullptr, form, reinterpret_cast<POINT*>(&r), 2);
    EdgeRule rule{control, edge, formEdge, 0};
    rule.distance = formEdgeValue(formEdge, client.right, client.bottom) - controlEdge(r, edge);
    data->edgeRules.push_back(rule);
}

void setMinTrackSize(HWND form, int width, int height) {
    Form* f = Form::fromHandle(form);
    if (FormData* data = f ? FormAccess::data(*f) : nullptr) data->minTrack = POINT{width, height};
}

void closeForm(HWND form, INT_PTR result) {
    Form* f = Form::fromHandle(form);
    if (!f) return;
    FormAccess::setModalResult(*f, result);
    HWND owner = FormAccess::modalOwner(*f);
    if (owner && IsWindow(owner)) {
        // The owner must be enabled before the form goes, or the system activates some other program.
        EnableWindow(owner, TRUE);
        SetActiveWindow(owner);
    }
    DestroyWindow(form);
}

INT_PTR runFormModal(Form& form, HWND owner, int showCommand) {
    HWND w = form.handle();
    if (!w) return form.modalResult();
    FormAccess::modalOwner(form) = owner;
    if (owner) EnableWindow(owner, FALSE);
    ShowWindow(w, showCommand);
    UpdateWindow(w);
    // Its first paint drew and showed its rounded buttons; a form not painted now shows them as usual.
    if (FormData* data = FormAccess::data(form)) showFirstFrameControls(data->firstFrame);
    ++g_loopDepth;
    MSG msg{};
    while (form.handle()) {
        const BOOL got = GetMessageW(&msg, nullptr, 0, 0);
        if (got == -1) break;
        if (got == 0) {
            // Leave the quit for the loop that encloses this one.
            if (g_loopDepth > 1) PostQuitMessage(static_cast<int>(msg.wParam));
            break;
        }
        if (g_activeForm && IsWindow(g_activeForm) && IsDialogMessageW(g_activeForm, &msg)) continue;
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    --g_loopDepth;
    if (owner && IsWindow(owner) && !IsWindowEnabled(owner)) EnableWindow(owner, TRUE);
    return form.modalResult();
}

void setRichEditClassName(const char* className) {
    g_richEditClass = className ? className : "";
}

} // namespace tk
