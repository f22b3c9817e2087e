// A fixed window of the program run modal over another: built from its control table, with its
// first focus on one control, its button clicks handled by the window, and a close request from the
// system closing it as its own Close or Cancel button does.
#pragma once

#include "ControlSpec.h"
#include "Form.h"

#include <windows.h>

#include <span>

namespace tk {

// The window's class, the part of the title after the program's name, its outer size in design
// units and the system colour of its background.
struct DialogSpec {
    const char* className;
    const char* titleSuffix;
    int width;
    int height;
    int background;              // COLOR_*
    bool centredOnOwner = false; // else centred on the screen
};

class DialogForm : public Form {
public:
    // Creates the window centred on the screen and runs it modal over `owner` until it is closed;
    // returns at once when it cannot be made.
    void run(const DialogSpec& spec, HWND owner);

protected:
    explicit DialogForm(std::span<const ControlSpec> controls) : m_controls(controls) {}

    LRESULT handleMessage(UINT msg, WPARAM wParam, LPARAM lParam) final;

    // Once the controls are made; false fails the window's creation.
    virtual bool onCreated() = 0;
    // The window's first focus; later ones go back to the control that had it last.
    virtual void onFirstFocus() = 0;
    // A button's click; false when the window has nothing for it.
    virtual bool onClick(int id) = 0;
    // Another notification of a control (a list's change of selection).
    virtual void onNotice(int /*id*/, int /*code*/) {}
    // Once the window has been shown and painted: work that would delay its showing, such as
    // laying out a long text.
    virtual void onShown() {}
    // A timer of the window.
    virtual void onTimer(UINT_PTR /*id*/) {}

    void close() { closeForm(handle(), 0); }

private:
    std::span<const ControlSpec> m_controls;
    bool m_focusPlaced = false;
};

} // namespace tk
