// The rounded button as assistive technology meets it: its accessible object and the events it raises.
#include "TestHost.h"

#include <oleacc.h>

#include <doctest/doctest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

constexpr int kId = 1100;

VARIANT self() {
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_I4;
    v.lVal = CHILDID_SELF;
    return v;
}

std::string narrow(BSTR text) {
    std::string out;
    for (const wchar_t* p = text; p && *p; ++p)
        out.push_back(static_cast<char>(*p));
    return out;
}

// One page-style button beside a second one that can take the focus, on a shown host, and the
// button's accessible object as a client gets it (WM_GETOBJECT through oleacc).
struct AccessibleButton {
    TestHost host;
    HWND button = nullptr;
    HWND other = nullptr;
    IAccessible* object = nullptr;

    AccessibleButton() {
        CoInitialize(nullptr);
        button = CREATERRBUTTON(host.handle(), kId, "Page 3", 20, 20, 97, 41, WS_CHILD | WS_VISIBLE | WS_TABSTOP, 0, 0);
        other =
            CREATERRBUTTON(host.handle(), kId + 1, "Save", 20, 80, 97, 41, WS_CHILD | WS_VISIBLE | WS_TABSTOP, 0, 0);
        REQUIRE(button);
        REQUIRE(other);
        tk::setPushButtonLook(button, 0xF0F0F0);
        host.show();
        SetFocus(other);
        pump();
        REQUIRE(AccessibleObjectFromWindow(button, static_cast<DWORD>(OBJID_CLIENT), __uuidof(IAccessible),
                                           reinterpret_cast<void**>(&object)) == S_OK);
        REQUIRE(object);
    }
    ~AccessibleButton() {
        if (object) object->Release();
        CoUninitialize();
    }
    AccessibleButton(const AccessibleButton&) = delete;
    AccessibleButton& operator=(const AccessibleButton&) = delete;

    LONG state() const {
        VARIANT v;
        VariantInit(&v);
        REQUIRE(object->get_accState(self(), &v) == S_OK);
        REQUIRE(v.vt == VT_I4);
        return v.lVal;
    }
    std::string name() const {
        BSTR text = nullptr;
        REQUIRE(object->get_accName(self(), &text) == S_OK);
        std::string out = narrow(text);
        SysFreeString(text);
        return out;
    }
};

// Records the win events raised for one window's client object while it lives (same thread,
// out of context: delivered while messages are pumped).
class WinEventLog {
public:
    explicit WinEventLog(HWND window) {
        s_window = window;
        s_events.clear();
        m_hook = SetWinEventHook(EVENT_OBJECT_FOCUS, EVENT_OBJECT_NAMECHANGE, nullptr, &record, GetCurrentProcessId(),
                                 GetCurrentThreadId(), WINEVENT_OUTOFCONTEXT);
        REQUIRE(m_hook);
    }
    ~WinEventLog() { UnhookWinEvent(m_hook); }
    WinEventLog(const WinEventLog&) = delete;
    WinEventLog& operator=(const WinEventLog&) = delete;

    // The events seen since the last call, after the queue has been handled.
    std::vector<DWORD> take() {
        pump();
        return std::exchange(s_events, {});
    }

private:
    static void CALLBACK record(HWINEVENTHOOK, DWORD event, HWND window, LONG object, LONG child, DWORD, DWORD) {
        if (window == s_window && object == OBJID_CLIENT && child == CHILDID_SELF) s_events.push_back(event);
    }
    static inline HWND s_window = nullptr;
    static inline std::vector<DWORD> s_events;
    HWINEVENTHOOK m_hook = nullptr;
};

} // namespace

TEST_CASE("the accessible object is a push button named by its caption, at the button's screen rectangle") {
    AccessibleButton b;
    VARIANT role;
    VariantInit(&role);
    REQUIRE(b.object->get_accRole(self(), &role) == S_OK);
    CHECK(role.vt == VT_I4);
    CHECK(role.lVal == ROLE_SYSTEM_PUSHBUTTON);

    CHECK(b.name() == "Page 3");
    tk::setControlText(b.button, "Milk && E&ggs");
    CHECK(b.name() == "Milk & Eggs");

    LONG x = 0, y = 0, w = 0, h = 0;
    REQUIRE(b.object->accLocation(&x, &y, &w, &h, self()) == S_OK);
    RECT r{};
    GetWindowRect(b.button, &r);
    CHECK(x == r.left);
    CHECK(y == r.top);
    CHECK(w == r.right - r.left);
    CHECK(h == r.bottom - r.top);

    BSTR action = nullptr;
    REQUIRE(b.object->get_accDefaultAction(self(), &action) == S_OK);
    CHECK(narrow(action) == "Press");
    SysFreeString(action);

    // The button has no children: any other child id is refused.
    VARIANT child = self();
    child.lVal = 1;
    BSTR name = nullptr;
    CHECK(b.object->get_accName(child, &name) == E_INVALIDARG);
    CHECK(b.object->accDoDefaultAction(child) == E_INVALIDARG);
}

TEST_CASE("the states follow focus, press, marking and the enabled state") {
    AccessibleButton b;
    CHECK(b.state() == STATE_SYSTEM_FOCUSABLE);

    SetFocus(b.button);
    CHECK(b.state() == (STATE_SYSTEM_FOCUSABLE | STATE_SYSTEM_FOCUSED));

    const LPARAM centre = MAKELPARAM(40, 20);
    SendMessageA(b.button, WM_LBUTTONDOWN, MK_LBUTTON, centre);
    CHECK(b.state() == (STATE_SYSTEM_FOCUSABLE | STATE_SYSTEM_FOCUSED | STATE_SYSTEM_PRESSED));
    SendMessageA(b.button, WM_LBUTTONUP, 0, centre);
    CHECK(b.state() == (STATE_SYSTEM_FOCUSABLE | STATE_SYSTEM_FOCUSED));

    SetFocus(b.other);
    SendMessageA(b.button, BM_SETCHECK, BST_CHECKED, 0);
    CHECK(b.state() == (STATE_SYSTEM_FOCUSABLE | STATE_SYSTEM_CHECKED));
    CHECK(SendMessageA(b.button, BM_GETCHECK, 0, 0) == BST_CHECKED);
    SendMessageA(b.button, BM_SETCHECK, BST_UNCHECKED, 0);
    CHECK(b.state() == STATE_SYSTEM_FOCUSABLE);

    EnableWindow(b.button, FALSE);
    CHECK(b.state() == (STATE_SYSTEM_FOCUSABLE | STATE_SYSTEM_UNAVAILABLE));
}

TEST_CASE("the default action clicks an enabled button once, later, and a disabled one not at all") {
    AccessibleButton b;
    CHECK(b.object->accDoDefaultAction(self()) == S_OK);
    // Posted, so that a click that opens a question does not hold the client's call.
    CHECK(b.host.clicks[kId] == 0);
    pump();
    CHECK(b.host.clicks[kId] == 1);

    EnableWindow(b.button, FALSE);
    CHECK(b.object->accDoDefaultAction(self()) == E_FAIL);
    pump();
    CHECK(b.host.clicks[kId] == 1);
}

TEST_CASE("an object kept after its button is gone answers with failures") {
    AccessibleButton b;
    DestroyWindow(b.button);
    BSTR name = nullptr;
    VARIANT state;
    VariantInit(&state);
    CHECK(b.object->get_accName(self(), &name) == E_FAIL);
    CHECK(name == nullptr);
    CHECK(b.object->get_accState(self(), &state) == E_FAIL);
    CHECK(b.object->accDoDefaultAction(self()) == E_FAIL);
}

TEST_CASE("the button raises name, state and focus events when they change, and only then") {
    AccessibleButton b;
    WinEventLog log(b.button);

    tk::setControlText(b.button, "Groceries");
    CHECK(log.take() == std::vector<DWORD>{EVENT_OBJECT_NAMECHANGE});

    SendMessageA(b.button, BM_SETCHECK, BST_CHECKED, 0);
    SendMessageA(b.button, BM_SETCHECK, BST_CHECKED, 0); // no change, no event
    CHECK(log.take() == std::vector<DWORD>{EVENT_OBJECT_STATECHANGE});

    // The system raises the focus event for the button's client object itself; once is enough.
    SetFocus(b.button);
    CHECK(log.take() == std::vector<DWORD>{EVENT_OBJECT_FOCUS});

    SendMessageA(b.button, WM_KEYDOWN, VK_SPACE, 0);
    SendMessageA(b.button, WM_KEYUP, VK_SPACE, 0);
    CHECK(log.take() == std::vector<DWORD>{EVENT_OBJECT_STATECHANGE, EVENT_OBJECT_STATECHANGE});

    // A new face colour repaints the button but changes none of its states.
    SendMessageA(b.button, RRBM_SETFACECOLOR, 0xA0A0A0, 1);
    CHECK(log.take().empty());
}
