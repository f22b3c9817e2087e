// The rounded button's accessible object: a push button with its caption as name, its states, its
// screen rectangle and "Press" as default action; and the events that tell clients of changes.
#include "RoundButtonAccessible.h"

#include "AccessibilityLibrary.h"
#include "RoundButton.h"
#include "Wide.h"

#include <new>

namespace tk {
namespace {

// The focusable, focused and invisible bits of accessibleButtonState are masked out, so a change
// in those alone raises no state event.
constexpr DWORD kReportedChanges = STATE_SYSTEM_PRESSED | STATE_SYSTEM_CHECKED | STATE_SYSTEM_UNAVAILABLE;

// The type is tested first because lVal means something only for VT_I4. The button has no child
// elements, so every other child id is refused.
bool isSelf(const VARIANT& child) {
    return child.vt == VT_I4 && child.lVal == CHILDID_SELF;
}

// Sets the tag without VariantClear: an out parameter may arrive uninitialised, and clearing it
// could free a garbage pointer.
void setEmpty(VARIANT* v) {
    v->vt = VT_EMPTY;
}

void setLong(VARIANT* v, LONG value) {
    v->vt = VT_I4;
    v->lVal = value;
}

// The object keeps only the button's handle: a client may hold it after the button is gone, and
// every answer then is that the object has no window any more.
class ButtonAccessible final : public IAccessible {
public:
    // The library is kept by reference and must outlive every object, which a client may hold for
    // long.
    ButtonAccessible(HWND button, const AccessibilityLibrary& lib) : m_button(button), m_lib(lib) {}

    // IUnknown
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** object) override {
        if (!object) return E_POINTER;
        // IAccessible derives from IDispatch and IUnknown in a single line, so one pointer serves
        // all three and the object's COM identity stays the same.
        if (IsEqualIID(riid, __uuidof(IUnknown)) || IsEqualIID(riid, __uuidof(IDispatch)) ||
            IsEqualIID(riid, __uuidof(IAccessible))) {
            *object = static_cast<IAccessible*>(this);
            AddRef();
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return static_cast<ULONG>(InterlockedIncrement(&m_refs)); }
    ULONG STDMETHODCALLTYPE Release() override {
        // The decremented value is kept in a local: after `delete this`, or a last Release on
        // another thread, m_refs must not be read again.
        const LONG left = InterlockedDecrement(&m_refs);
        if (left == 0) delete this;
        return static_cast<ULONG>(left);
    }

    // IDispatch: clients of MSAA call the interface directly; late binding is not offered.
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override {
        if (!count) return E_POINTER;
        *count = 0;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override {
        return E_NOTIMPL;
    }

    // IAccessible
    HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** parent) override {
        if (!parent) return E_POINTER;
        *parent = nullptr;
        if (!IsWindow(m_button)) return E_FAIL;
        // The parent of a window's client object is the window object of the same handle, not the
        // object of the parent window.
        return m_lib.accessibleObjectFromWindow(m_button, static_cast<DWORD>(OBJID_WINDOW), __uuidof(IDispatch),
                                                reinterpret_cast<void**>(parent));
    }
    HRESULT STDMETHODCALLTYPE get_accChildCount(LONG* count) override {
        if (!count) return E_POINTER;
        *count = 0;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_accChild(VARIANT, IDispatch** child) override {
        if (!child) return E_POINTER;
        *child = nullptr;
        return E_INVALIDARG;
    }
    HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* name) override {
        if (!name) return E_POINTER;
        *name = nullptr;
        if (!isSelf(child)) return E_INVALIDARG;
        if (!IsWindow(m_button)) return E_FAIL;
        const int length = static_cast<int>(SendMessageW(m_button, WM_GETTEXTLENGTH, 0, 0));
        // One character more than the length, since WM_GETTEXT counts the terminator in the size
        // it is given but not in its result. "&Save" has length 5, gets a buffer of 6 and returns
        // 5; the resize then drops the terminator.
        std::wstring wide(static_cast<std::size_t>(length) + 1, L'\0');
        const int got =
            static_cast<int>(SendMessageW(m_button, WM_GETTEXT, wide.size(), reinterpret_cast<LPARAM>(wide.data())));
        wide.resize(static_cast<std::size_t>(got));
        const std::string caption = platform::narrow(wide);
        return toBstr(accessibleName(caption), name);
    }
    HRESULT STDMETHODCALLTYPE get_accValue(VARIANT child, BSTR* value) override { return noText(child, value); }
    HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT child, BSTR* text) override { return noText(child, text); }
    HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT* role) override {
        if (!role) return E_POINTER;
        // Emptied before the checks, so that a refused call still leaves the client a valid
        // VARIANT.
        setEmpty(role);
        if (!isSelf(child)) return E_INVALIDARG;
        setLong(role, ROLE_SYSTEM_PUSHBUTTON);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT* state) override {
        if (!state) return E_POINTER;
        setEmpty(state);
        if (!isSelf(child)) return E_INVALIDARG;
        if (!IsWindow(m_button)) return E_FAIL;
        // Asked of the button at each call; the object keeps no copy of the state that could go
        // stale.
        setLong(state, static_cast<LONG>(SendMessageW(m_button, RRBM_GETACCSTATE, 0, 0)));
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT child, BSTR* help) override { return noText(child, help); }
    HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* file, VARIANT child, LONG* topic) override {
        if (!file || !topic) return E_POINTER;
        *file = nullptr;
        *topic = 0;
        return isSelf(child) ? S_FALSE : E_INVALIDARG;
    }
    HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT child, BSTR* keys) override {
        return noText(child, keys);
    }
    HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* focus) override {
        if (!focus) return E_POINTER;
        setEmpty(focus);
        // GetFocus returns null when the calling thread's queue has no focus window; the second
        // test keeps a null handle from matching that.
        if (GetFocus() != m_button || !m_button) return S_FALSE;
        setLong(focus, CHILDID_SELF);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* selection) override {
        if (!selection) return E_POINTER;
        setEmpty(selection);
        return S_FALSE;
    }
    HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT child, BSTR* action) override {
        if (!action) return E_POINTER;
        *action = nullptr;
        if (!isSelf(child)) return E_INVALIDARG;
        // The text is fixed, so it is given without asking whether the window still exists or is
        // enabled.
        return toBstr("Press", action);
    }
    HRESULT STDMETHODCALLTYPE accSelect(LONG flags, VARIANT child) override {
        if (!isSelf(child)) return E_INVALIDARG;
        // Compared for equality, not as a bit: taking the focus combined with any selection flag
        // is refused too.
        if (flags != SELFLAG_TAKEFOCUS) return DISP_E_MEMBERNOTFOUND;
        if (!IsWindow(m_button)) return E_FAIL;
        SetFocus(m_button);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE accLocation(LONG* left, LONG* top, LONG* width, LONG* height, VARIANT child) override {
        if (!left || !top || !width || !height) return E_POINTER;
        *left = *top = *width = *height = 0;
        if (!isSelf(child)) return E_INVALIDARG;
        RECT r{};
        // Fails once the window is destroyed, so no IsWindow test is needed; the four results then
        // stay 0.
        if (!GetWindowRect(m_button, &r)) return E_FAIL;
        *left = r.left;
        *top = r.top;
        *width = r.right - r.left;
        *height = r.bottom - r.top;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE accNavigate(LONG, VARIANT start, VARIANT* end) override {
        if (!end) return E_POINTER;
        setEmpty(end);
        // The button has no children; its siblings belong to the window's own object.
        return isSelf(start) ? S_FALSE : E_INVALIDARG;
    }
    HRESULT STDMETHODCALLTYPE accHitTest(LONG x, LONG y, VARIANT* hit) override {
        if (!hit) return E_POINTER;
        setEmpty(hit);
        RECT r{};
        if (!GetWindowRect(m_button, &r)) return E_FAIL;
        // PtInRect leaves out the right and bottom edges: a button from x = 100 to right = 180 is
        // hit at 179 but not at 180.
        if (!PtInRect(&r, POINT{x, y})) return S_FALSE;
        setLong(hit, CHILDID_SELF);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT child) override {
        if (!isSelf(child)) return E_INVALIDARG;
        // A disabled button is refused here, before anything is queued. S_OK below means that the
        // click was posted, not that it has been handled.
        if (!IsWindow(m_button) || !IsWindowEnabled(m_button)) return E_FAIL;
        // Posted: the click may open a question or a modal window, and the client's call must not
        // wait until the user has answered it.
        return PostMessageW(m_button, BM_CLICK, 0, 0) ? S_OK : E_FAIL;
    }
    HRESULT STDMETHODCALLTYPE put_accName(VARIANT, BSTR) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE put_accValue(VARIANT, BSTR) override { return E_NOTIMPL; }

private:
    // Private, so that only Release can end the object's life.
    ~ButtonAccessible() = default;

    // `out` must not be null; the callers check it. The client owns the string it receives. An
    // empty text gives an empty string, not a failure, since only a null result counts as out of
    // memory.
    HRESULT toBstr(std::string_view text, BSTR* out) const {
        const std::wstring buffer = platform::widen(text);
        *out = m_lib.sysAllocStringLen(buffer.data(), static_cast<UINT>(buffer.size()));
        return *out ? S_OK : E_OUTOFMEMORY;
    }
    // The shared answer for text properties the button does not have: S_FALSE and a null string
    // for the button itself, an error for any other child id.
    static HRESULT noText(const VARIANT& child, BSTR* out) {
        if (!out) return E_POINTER;
        *out = nullptr;
        return isSelf(child) ? S_FALSE : E_INVALIDARG;
    }

    HWND m_button;
    const AccessibilityLibrary& m_lib;
    // Starts with the creator's reference, which answerGetObject releases.
    LONG m_refs = 1;
};

// The ids are those answerGetObject answers for, so a client that follows the event back reaches a
// ButtonAccessible.
void raise(DWORD event, HWND button) {
    NotifyWinEvent(event, button, OBJID_CLIENT, CHILDID_SELF);
}

} // namespace

// A focusable button that has the focus, enabled, visible and not pressed, gives 0x100000 | 0x4 =
// 0x100004.
DWORD accessibleButtonState(HWND button, bool focusable, bool focused, bool pressed, bool checked) {
    DWORD state = 0;
    if (focusable) state |= STATE_SYSTEM_FOCUSABLE;
    if (focusable && focused) state |= STATE_SYSTEM_FOCUSED;
    if (pressed) state |= STATE_SYSTEM_PRESSED;
    if (checked) state |= STATE_SYSTEM_CHECKED;
    if (!IsWindowEnabled(button)) state |= STATE_SYSTEM_UNAVAILABLE;
    if (!IsWindowVisible(button)) state |= STATE_SYSTEM_INVISIBLE;
    return state;
}

std::string accessibleName(std::string_view caption) {
    std::string name;
    name.reserve(caption.size());
    for (std::size_t i = 0; i < caption.size(); ++i) {
        // Skips the marker and copies what follows it unexamined, so "Save && E&xit" becomes "Save
        // & Exit". An ampersand at the very end has nothing to mark and is kept. Going byte by
        // byte is sound in UTF-8, where no byte of a longer character equals '&'.
        if (caption[i] == '&' && i + 1 < caption.size()) ++i;
        name.push_back(caption[i]);
    }
    return name;
}

LRESULT answerGetObject(HWND button, WPARAM wParam, LPARAM lParam) {
    // OBJID_CLIENT is negative and may arrive in a 64-bit lParam with or without sign extension,
    // so only the low 32 bits are compared.
    if (static_cast<DWORD>(lParam) != static_cast<DWORD>(OBJID_CLIENT))
        return DefWindowProcW(button, WM_GETOBJECT, wParam, lParam);
    const AccessibilityLibrary* lib = AccessibilityLibrary::get();
    if (!lib) return DefWindowProcW(button, WM_GETOBJECT, wParam, lParam);
    auto* object = new (std::nothrow) ButtonAccessible(button, *lib);
    if (!object) return DefWindowProcW(button, WM_GETOBJECT, wParam, lParam);
    const LRESULT result = lib->lresultFromObject(__uuidof(IAccessible), wParam, object);
    // LresultFromObject takes the references it needs; this drops the creator's. If it failed, the
    // object is destroyed here and the error value goes back as the result.
    object->Release();
    return result;
}

// To be called once the new caption is in place, because a client may ask for the name as soon as
// it hears the event.
void raiseNameChange(HWND button) {
    raise(EVENT_OBJECT_NAMECHANGE, button);
}

void AccessibleStateEvents::seen(HWND button, DWORD state) {
    // Pressed (0x8) followed by pressed and focused (0xC) reduces to 0x8 both times and raises
    // nothing. The record starts at 0, so a button first seen disabled does raise an event.
    const DWORD now = state & kReportedChanges;
    if (now == m_reported) return;
    // Stored before the event goes out, so a nested call with the same state finds no difference
    // and does not raise it again.
    m_reported = now;
    raise(EVENT_OBJECT_STATECHANGE, button);
}

} // namespace tk
