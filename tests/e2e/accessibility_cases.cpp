// End-to-end cases of the page buttons as a screen reader in another process meets them (MSAA).
#include "Checks.h"
#include "Driver.h"

#include <oleacc.h>

#include <doctest/doctest.h>

#include <string>
#include <vector>

using namespace e2e;

namespace {

// Drives the program's page buttons through their IAccessible objects from the test's own process
// and compares what they report with what the window shows. ButtonObject fetches and owns one such
// object, and its getters ask the program anew at each call. The case reads the buttons, presses
// one, then renames its page, holding on to the objects fetched at the beginning to see that they
// follow each change. ComScope has to be declared before the first ButtonObject, so that COM is
// still running when the objects are released.
std::string twentyPages() {
    std::vector<std::string> texts;
    for (int page = 1; page <= 20; ++page)
        texts.push_back("text of page " + std::to_string(page));
    return records(texts);
}

// The button itself, not a child of it: CHILDID_SELF is 0.
VARIANT self() {
    VARIANT v{};
    // Without the type the variant would be VT_EMPTY, and its zero would not count as a child id.
    v.vt = VT_I4;
    return v;
}

// A page button's accessible object, fetched from this process as a screen reader does.
class ButtonObject {
public:
    explicit ButtonObject(HWND button) {
        // The call hands over a reference that this object owns and the destructor releases;
        // copying is deleted because a copy would release it twice.
        REQUIRE(AccessibleObjectFromWindow(button, static_cast<DWORD>(OBJID_CLIENT), __uuidof(IAccessible),
                                           reinterpret_cast<void**>(&m_object)) == S_OK);
        REQUIRE(m_object);
    }
    ~ButtonObject() { m_object->Release(); }
    ButtonObject(const ButtonObject&) = delete;
    ButtonObject& operator=(const ButtonObject&) = delete;

    LONG role() const { return longValue(&IAccessible::get_accRole); }
    LONG state() const { return longValue(&IAccessible::get_accState); }
    std::string name() const { return text(&IAccessible::get_accName); }
    std::string defaultAction() const { return text(&IAccessible::get_accDefaultAction); }
    HRESULT press() const { return m_object->accDoDefaultAction(self()); }

private:
    // Role and state have getters of the same signature, so the member pointer chooses which one
    // is called.
    LONG longValue(HRESULT (STDMETHODCALLTYPE IAccessible::*get)(VARIANT, VARIANT*)) const {
        VARIANT v;
        VariantInit(&v);
        // Compared with S_OK exactly, since S_FALSE is a success code too but means that there is
        // no value.
        REQUIRE((m_object->*get)(self(), &v) == S_OK);
        REQUIRE(v.vt == VT_I4);
        return v.lVal;
    }
    std::string text(HRESULT (STDMETHODCALLTYPE IAccessible::*get)(VARIANT, BSTR*)) const {
        BSTR text = nullptr;
        REQUIRE((m_object->*get)(self(), &text) == S_OK);
        std::string out;
        // A null string gives an empty result. The cast keeps one byte of each character, so this
        // suits only plain ASCII names.
        for (const wchar_t* p = text; p && *p; ++p)
            out.push_back(static_cast<char>(*p));
        // The getter allocates the string and the caller has to free it.
        SysFreeString(text);
        return out;
    }
    IAccessible* m_object = nullptr;
};

struct ComScope {
    ComScope() { CoInitialize(nullptr); }
    ~ComScope() { CoUninitialize(); }
};

} // namespace

TEST_SUITE("accessibility") {
    TEST_CASE("a page button tells another process its role, name and marking; its default action clicks it") {
        ComScope com;
        ProgramFolder folder;
        folder.write("notedata.dat", twentyPages());
        App app(folder);
        // Start-up loads nothing for assistive technology; the first request does.
        CHECK_FALSE(moduleLoaded(app.pid(), "oleacc.dll"));

        ButtonObject page1(app.control(id::pageButton(1)));
        ButtonObject page3(app.control(id::pageButton(3)));
        CHECK(moduleLoaded(app.pid(), "oleacc.dll"));
        CHECK(page3.role() == ROLE_SYSTEM_PUSHBUTTON);
        CHECK(page3.name() == "Page 3");
        CHECK(page3.defaultAction() == "Press");
        // Page button 14 has the focus after start.
        CHECK(ButtonObject(app.control(id::pageButton(14))).state() == (STATE_SYSTEM_FOCUSABLE | STATE_SYSTEM_FOCUSED));

        // Checked: the page on screen only, on every button.
        const auto checkedPages = [&] {
            std::vector<int> pages;
            // Each look fetches a fresh object for every button and releases it at once. The
            // result lists all marked pages, so a second marked button would show as an extra
            // number.
            for (int page = 1; page <= 20; ++page)
                if (ButtonObject(app.control(id::pageButton(page))).state() & STATE_SYSTEM_CHECKED)
                    pages.push_back(page);
            return pages;
        };
        CHECK(checkedPages() == std::vector<int>{1});

        CHECK(page3.press() == S_OK);
        // S_OK does not show that the page has changed, so the new text is awaited before the
        // marking is read.
        REQUIRE(waitUntil([&] { return getText(app.control(id::kTextArea)) == "text of page 3"; }));
        checkMarked(app, 3);
        CHECK(checkedPages() == std::vector<int>{3});
        // page1 was fetched while page 1 was still marked, so this shows that an object held by a
        // client does not keep an old state.
        CHECK((page1.state() & STATE_SYSTEM_CHECKED) == 0);

        // A new label through the page settings window: the object the client already holds says it.
        app.click(id::kChangeLabels);
        HWND settings = app.waitTopWindow(kSettingsClass);
        app.settle();
        HWND box = nullptr;
        HWND save = nullptr;
        // The box is found by the label it holds, which is still "Page 3" at this point; the
        // button is found by its class and caption.
        for (HWND child = GetWindow(settings, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
            if (classOf(child) == "Edit" && getText(child) == "Page 3") box = child;
            if (classOf(child) == "RRBUTTON" && getText(child) == "Save") save = child;
        }
        REQUIRE(box);
        REQUIRE(save);
        setText(box, "Groceries");
        // Posted, so the driver does not wait inside the call while the program handles the click.
        // The window's disappearance below tells that it is done.
        PostMessageA(settings, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(save), BN_CLICKED), reinterpret_cast<LPARAM>(save));
        REQUIRE(waitUntil([&] { return !IsWindow(settings); }));
        CHECK(page3.name() == "Groceries");
        CHECK(checkedPages() == std::vector<int>{3});
        CHECK(app.close() == 0);
    }
}
