// Forms: top-level windows of the program with the toolkit's shared processing and a modal loop.
#pragma once

#include <windows.h>

#include <memory>
#include <string>

namespace tk {

struct FormData; // the toolkit's data for one form (controls, fonts, brushes, rules)

// What createForm needs. Geometry is in design units; the background brush is not taken over (pass
// a stock brush or a system colour brush, which need no freeing).
struct FormParams {
    const char* className = nullptr; // begins with "FORM_"
    HWND owner = nullptr;
    std::string title;
    int x = 0; // ignored for a centred form
    int y = 0;
    int width = 0; // outer size of the window
    int height = 0;
    DWORD style = 0;
    DWORD exStyle = 0;
    UINT classStyle = CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS;
    HBRUSH background = nullptr;
    const char* icon = "IMAGE_LITTLEMAN3"; // loaded shared at 16x16 (small) and 32x32 (large)
    // Made in the middle of the primary monitor's work area, kept inside it. Placed there at creation,
    // not moved there afterwards: each placement of a window costs trips to the display server.
    bool centred = false;
    // With `centred`: made in the middle of the owner window instead, kept inside the work area.
    bool centredOnOwner = false;
};

enum class Edge { Left, Top, Right, Bottom };

// A window of the program. The object outlives its window: it is made by the caller (usually on the
// stack of the function that runs the form), the window is bound to it at creation and unbound at
// WM_NCDESTROY, after which handle() is null and the object can be inspected (the modal result).
class Form {
public:
    Form();
    Form(const Form&) = delete;
    Form& operator=(const Form&) = delete;
    virtual ~Form(); // destroys the window if it still exists

    HWND handle() const { return m_hwnd; }
    INT_PTR modalResult() const { return m_modalResult; }

    // The form bound to a window made by createForm, or null.
    static Form* fromHandle(HWND window);
    // The form that a control (or a form) belongs to: the nearest ancestor whose class begins "FORM_".
    static Form* ofControl(HWND control);

protected:
    // The form's own handling, called for every message after the window is bound (from WM_NCCREATE
    // on). WM_CREATE returning -1 fails the creation. The default is the toolkit's processing.
    virtual LRESULT handleMessage(UINT msg, WPARAM wParam, LPARAM lParam) { return formDefault(msg, wParam, lParam); }

    // The toolkit's processing shared by every form, then DefWindowProcW: WM_CTLCOLOR* for controls
    // set up with colours on, WM_ACTIVATE (the active form of the message loop), WM_SETFOCUS (back to
    // the control that had it last), WM_SIZE (anchoring and edge rules unless minimised),
    // WM_GETMINMAXINFO (the minimum tracking size), WM_SYSCOLORCHANGE / WM_THEMECHANGED (the control
    // brushes made again), WM_DISPLAYCHANGE / WM_SETTINGCHANGE of the work area (a form whose layout
    // DPI no longer suits the work area is laid out again at the one that does, see createForm; one
    // that now reaches out of the work area is moved into it).
    LRESULT formDefault(UINT msg, WPARAM wParam, LPARAM lParam);

    // A control set up with setupControl, for a form that wants to look at its control messages first.
    // Return true (and set result) to stop the toolkit's control processing for this message.
    virtual bool controlMessage(HWND /*control*/, UINT /*msg*/, WPARAM /*wParam*/, LPARAM /*lParam*/,
                                LRESULT& /*result*/) {
        return false;
    }

private:
    friend struct FormAccess;
    static LRESULT CALLBACK windowProc(HWND window, UINT msg, WPARAM wParam, LPARAM lParam);
    LRESULT dispatch(UINT msg, WPARAM wParam, LPARAM lParam);

    HWND m_hwnd = nullptr;
    INT_PTR m_modalResult = 0;
    HWND m_modalOwner = nullptr;
    std::unique_ptr<FormData> m_data;
};

// Registers the class (first use) and creates the window bound to `form`, hidden unless the style
// says WS_VISIBLE. Returns the window, or null when the class or the window cannot be made. The form
// is laid out at the screen's DPI where its outer size fits the primary monitor's work area there,
// else at the largest lower DPI at which it fits (fittingDpi): its size, the places addControl gives
// its controls and the fonts setupControl gives them all scale by that one factor.
HWND createForm(Form& form, const FormParams& params);

// On every resize that is not a minimise, `edge` of the control keeps its present distance from
// `formEdge` of the form's client area.
void addEdgeRule(HWND form, int controlId, Edge edge, Edge formEdge);

// Minimum outer size of the form in pixels (not scaled); no more than the size the form was made at.
void setMinTrackSize(HWND form, int width, int height);

// Ends a form: a modal form first enables and activates its owner, then the window is destroyed.
// `result` is what runFormModal returns.
void closeForm(HWND form, INT_PTR result);

// Disables the owner (if any), shows the form, and runs the message loop until WM_QUIT or until the
// form is gone; returns the form's result (0 if none). A WM_QUIT met in a nested loop is posted again
// so that the outer loop ends too. Messages go to the active form's dialog manager, then are
// dispatched; Escape and Tab in a multi-line edit are the control procedure's (setupControl), so they
// behave the same in any other loop. The owner is enabled again when the loop ends.
INT_PTR runFormModal(Form& form, HWND owner, int showCommand);

// The window class of the rich edit library loaded at start ("" when none), which the control
// procedure treats like an edit control: a string that lives as long as the program, given from
// any thread.
void setRichEditClassName(const char* className);

} // namespace tk
