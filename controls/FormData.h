// The toolkit's private data for one form and for each control set up on it.
#pragma once

#include "Controls.h"
#include "Form.h"
#include "UniqueHandle.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace tk {

struct ControlData {
    HWND control = nullptr;
    // The form the control was set up on, kept so that the control procedure need not look for it
    // among the control's ancestors on every message.
    Form* form = nullptr;
    WNDPROC ownProc = nullptr;
    bool coloursOn = false;
    Colour text;
    Colour background;
    platform::Brush ownBrush; // the solid brush of an RGB background
    HBRUSH brush = nullptr;   // ownBrush or a system colour brush
    bool isEdit = false;
    bool wordBreaks = false; // the box wraps with the procedure of WordBreaks.h
    std::string fontSpec;    // the spec of its font, made again when the form's scale changes
    bool middleLine = false; // ControlLook::middleLine
    // A static text is drawn in the largest size of its font's face that shows its caption whole:
    // `givenFont` is the font it was given (WM_SETFONT, and what WM_GETFONT answers), `fittedFont` a
    // smaller size where the caption does not fit in it.
    bool isStatic = false;
    HFONT givenFont = nullptr;
    platform::Font fittedFont;
    // Anchoring: an edge code per edge and the control's rectangle and the form's client size when
    // the rule was set.
    bool anchored = false;
    char anchor[4] = {};
    RECT baseRect{};
    SIZE baseClient{};

    void makeBrush();
};

struct EdgeRule {
    HWND control = nullptr;
    Edge edge = Edge::Left;
    Edge formEdge = Edge::Left;
    int distance = 0; // form edge minus control edge, client coordinates
};

// A control's place in design units, as addControl made it.
struct DesignPlace {
    HWND control = nullptr;
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

struct FormData {
    // The DPI the form is laid out at: the screen's, or a lower one at which its design size fits the
    // work area (fittingDpi). Its outer size in design units.
    int dpi = 96;
    SIZE designSize{};
    std::vector<DesignPlace> places;
    std::vector<std::unique_ptr<ControlData>> controls;
    std::map<std::string, platform::Font, std::less<>> fonts; // one font per spec, shared by the form's controls
    std::vector<EdgeRule> edgeRules;
    POINT minTrack{};
    HWND lastFocus = nullptr;
    // Controls made hidden that the form draws itself in its first paint and then shows (FirstFrame.h).
    std::vector<HWND> firstFrame;

    ControlData* find(HWND control) const;
    void remove(HWND control);
};

// Gives the control the form's font of its spec at the form's DPI, made on first use.
void applyFont(FormData& fd, const ControlData& c, bool redraw);

// The bits of a Form that the toolkit's free functions reach.
struct FormAccess {
    static FormData* data(Form& f) { return f.m_data.get(); }
    static void setModalResult(Form& f, INT_PTR r) { f.m_modalResult = r; }
    static HWND& modalOwner(Form& f) { return f.m_modalOwner; }
    static bool controlMessage(Form& f, HWND c, UINT m, WPARAM w, LPARAM l, LRESULT& r) {
        return f.controlMessage(c, m, w, l, r);
    }
    static bool allocate(Form& f);
    static WNDPROC procedure() { return &Form::windowProc; }
};

// The window class name begins with "FORM_".
bool isFormWindow(HWND window);

// An "Edit" control, or one of the rich edit class the program loaded, with ES_MULTILINE.
bool isMultiLineEdit(HWND window);

} // namespace tk
