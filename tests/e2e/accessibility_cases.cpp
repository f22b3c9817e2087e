// End-to-end cases of the page buttons as a screen reader in another process meets them (MSAA).
#include "Checks.h"
#include "Driver.h"

#include <oleacc.h>

#include <doctest/doctest.h>

#include <string>
#include <vector>

using namespace e2e;

namespace {

std::string TwentyPages() {
    std::vector<std::string> texts;
    for (int page = 1; page <= 20; ++page)
        texts.push_back("text of page " + std::to_string(page));
    return Records(texts);
}

// The button itself, not a child of it: CHILDID_SELF is 0.
VARIANT Self() {
    VARIANT v{};
    v.vt = VT_I4;
    return v;
}

// A page button's accessible object, fetched from this process as a screen reader does.
class ButtonObject {
public:
    explicit ButtonObject(HWND button) {
        REQUIRE(AccessibleObjectFromWindow(button, static_cast<DWORD>(OBJID_CLIENT), __uuidof(IAccessible),
                                           reinterpret_cast<void**>(&m_object)) == S_OK);
        REQUIRE(m_object);
    }
    ~ButtonObject() { m_object->Release(); }
    ButtonObject(const ButtonObject&) = delete;
    ButtonObject& operator=(const ButtonObject&) = delete;

    LONG Role() const { return Long(&IAccessible::get_accRole); }
    LONG State() const { return Long(&IAccessible::get_accState); }
    std::string Name() const { return Text(&IAccessible::get_accName); }
    std::string DefaultAction() const { return Text(&IAccessible::get_accDefaultAction); }
    HRESULT Press() const { return m_object->accDoDefaultAction(Self()); }

private:
    LONG Long(HRESULT (STDMETHODCALLTYPE IAccessible::*get)(VARIANT, VARIANT*)) const {
        VARIANT v;
        VariantInit(&v);
        REQUIRE((m_object->*get)(Self(), &v) == S_OK);
        REQUIRE(v.vt == VT_I4);
        return v.lVal;
    }
    std::string Text(HRESULT (STDMETHODCALLTYPE IAccessible::*get)(VARIANT, BSTR*)) const {
        BSTR text = nullptr;
        REQUIRE((m_object->*get)(Self(), &text) == S_OK);
        std::string out;
        for (const wchar_t* p = text; p && *p; ++p)
            out.push_back(static_cast<char>(*p));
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
        folder.Write("notedata.dat", TwentyPages());
        App app(folder);
        // Start-up loads nothing for assistive technology; the first request does.
        CHECK_FALSE(ModuleLoaded(app.Pid(), "oleacc.dll"));

        ButtonObject page1(app.Control(id::PageButton(1)));
        ButtonObject page3(app.Control(id::PageButton(3)));
        CHECK(ModuleLoaded(app.Pid(), "oleacc.dll"));
        CHECK(page3.Role() == ROLE_SYSTEM_PUSHBUTTON);
        CHECK(page3.Name() == "Page 3");
        CHECK(page3.DefaultAction() == "Press");
        // Page button 14 has the focus after start.
        CHECK(ButtonObject(app.Control(id::PageButton(14))).State() == (STATE_SYSTEM_FOCUSABLE | STATE_SYSTEM_FOCUSED));

        // Checked: the page on screen only, on every button.
        const auto checkedPages = [&] {
            std::vector<int> pages;
            for (int page = 1; page <= 20; ++page)
                if (ButtonObject(app.Control(id::PageButton(page))).State() & STATE_SYSTEM_CHECKED)
                    pages.push_back(page);
            return pages;
        };
        CHECK(checkedPages() == std::vector<int>{1});

        CHECK(page3.Press() == S_OK);
        REQUIRE(WaitUntil([&] { return GetText(app.Control(id::kTextArea)) == "text of page 3"; }));
        CheckMarked(app, 3);
        CHECK(checkedPages() == std::vector<int>{3});
        CHECK((page1.State() & STATE_SYSTEM_CHECKED) == 0);

        // A new label through the page settings window: the object the client already holds says it.
        app.Click(id::kChangeLabels);
        HWND settings = app.WaitTopWindow(kSettingsClass);
        app.Settle();
        HWND box = nullptr;
        HWND save = nullptr;
        for (HWND child = GetWindow(settings, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
            if (ClassOf(child) == "Edit" && GetText(child) == "Page 3") box = child;
            if (ClassOf(child) == "RRBUTTON" && GetText(child) == "Save") save = child;
        }
        REQUIRE(box);
        REQUIRE(save);
        SetText(box, "Groceries");
        PostMessageA(settings, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(save), BN_CLICKED), reinterpret_cast<LPARAM>(save));
        REQUIRE(WaitUntil([&] { return !IsWindow(settings); }));
        CHECK(page3.Name() == "Groceries");
        CHECK(checkedPages() == std::vector<int>{3});
        CHECK(app.Close() == 0);
    }
}
