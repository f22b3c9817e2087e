// The page settings window, FORM2: one box per page button label, checked and saved to the label file.
#include "PageSettingsWindow.h"

#include "FileError.h"
#include "Labels.h"
#include "Records.h"
#include "Toolkit.h"
#include "Win32FileSystem.h"

#include <new>
#include <string>
#include <string_view>

namespace {

constexpr const char* kClassName = "FORM_QUILLMOOR PAGEWICK_FORM2_CLASS";
constexpr const char* kMessageCaption = "Quillmoor Pagewick";
constexpr int kFirstId = 1000; // ids count from here in creation order
constexpr int kWidth = 629;
constexpr int kHeight = 504;

constexpr const char* kHeadingFont = "Segoe UI,12,0";
constexpr const char* kTextFont = "Segoe UI,9,0";
constexpr const char* kButtonFont = "Tahoma,-13,0,0,0,400,0,0,0,0,3,2,1,34";
constexpr COLORREF kButtonFace = 0xF0F0F0;

enum class Kind { Heading, Note, Box, Button };

struct ControlSpec {
    Kind kind;
    const char* text; // caption of a static text or button
    int page;         // the page whose label a box holds
    int x, y, width, height;
};

// Creation order, which is also the Tab order: the boxes of the right column first, starting at page 14.
constexpr ControlSpec kControls[] = {
    {Kind::Heading, "Pages 11-20", 0, 352, 64, 117, 21},
    {Kind::Box, nullptr, 14, 312, 192, 162, 20},
    {Kind::Box, nullptr, 15, 312, 224, 162, 20},
    {Kind::Box, nullptr, 13, 312, 160, 162, 20},
    {Kind::Box, nullptr, 11, 312, 96, 162, 20},
    {Kind::Box, nullptr, 12, 312, 128, 162, 20},
    {Kind::Box, nullptr, 19, 312, 352, 162, 20},
    {Kind::Box, nullptr, 20, 312, 384, 162, 20},
    {Kind::Box, nullptr, 18, 312, 320, 162, 20},
    {Kind::Box, nullptr, 16, 312, 256, 162, 20},
    {Kind::Box, nullptr, 17, 312, 288, 162, 20},
    {Kind::Heading, "Pages 1-10:", 0, 160, 64, 117, 21},
    {Kind::Note, "Please update your page labels below - limit 12 characters each", 0, 120, 8, 333, 21},
    {Kind::Button, "Cancel", 0, 144, 424, 97, 41},
    {Kind::Button, "Save", 0, 344, 424, 97, 41},
    {Kind::Box, nullptr, 7, 112, 288, 162, 20},
    {Kind::Box, nullptr, 6, 112, 256, 162, 20},
    {Kind::Box, nullptr, 8, 112, 320, 162, 20},
    {Kind::Box, nullptr, 10, 112, 384, 162, 20},
    {Kind::Box, nullptr, 9, 112, 352, 162, 20},
    {Kind::Box, nullptr, 3, 112, 160, 162, 20},
    {Kind::Box, nullptr, 2, 112, 128, 162, 20},
    {Kind::Box, nullptr, 5, 112, 224, 162, 20},
    {Kind::Box, nullptr, 4, 112, 192, 162, 20},
    {Kind::Box, nullptr, 1, 112, 96, 162, 20},
};

constexpr int ButtonId(std::string_view caption) {
    int id = kFirstId;
    for (const ControlSpec& spec : kControls) {
        if (spec.kind == Kind::Button && caption == spec.text) return id;
        ++id;
    }
    return 0;
}
constexpr int kCancelId = ButtonId("Cancel");
constexpr int kSaveId = ButtonId("Save");

std::size_t Index(int page) {
    return static_cast<std::size_t>(page - 1);
}

// Reads the label file over `labels` without reporting anything: a file that exists but cannot be
// opened counts as holding no records, and a record that cannot be read leaves an empty label (the
// reader then stands at the end of the data). Returns whether the file exists.
bool ReadLabelsQuietly(qp::FileSystem& fs, const std::string& folder, qp::LabelList& labels) {
    const std::string path = folder + qp::kLabelFileName;
    std::string bytes;
    try {
        if (!fs.FileExists(path)) return false;
        bytes = fs.ReadWhole(path);
    } catch (const qp::FileFailure&) {
        return true;
    } catch (const std::bad_alloc&) {
        return true;
    }
    qp::RecordReader reader(bytes);
    for (std::string& label : labels) {
        if (reader.atEnd()) break;
        try {
            label = reader.readField();
        } catch (const qp::FileFailure&) {
            label.clear();
        }
    }
    return true;
}

qp::LabelList LabelsOf(const qp::Notebook& notebook) {
    qp::LabelList labels;
    for (int page = 1; page <= qp::PAGE_COUNT; ++page)
        labels[Index(page)] = notebook.pageLabel(page);
    return labels;
}

void SetLabels(qp::Notebook& notebook, const qp::LabelList& labels) {
    for (int page = 1; page <= qp::PAGE_COUNT; ++page)
        notebook.pageLabel(page) = labels[Index(page)];
}

class PageSettingsWindow final : public tk::Form {
public:
    PageSettingsWindow(qp::Notebook& notebook, const std::array<HWND, qp::PAGE_COUNT>& pageButtons, qp::FileSystem& fs,
                       std::string folder)
        : m_notebook(notebook), m_pageButtons(pageButtons), m_fs(fs), m_folder(std::move(folder)) {}

protected:
    LRESULT HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) override {
        switch (msg) {
        case WM_CREATE: return OnCreate();
        case WM_SETFOCUS: return OnSetFocus(msg, wParam, lParam);
        case WM_COMMAND: return OnCommand(msg, wParam, lParam);
        case WM_CLOSE: return OnClose();
        default: return FormDefault(msg, wParam, lParam);
        }
    }

private:
    LRESULT OnCreate() {
        int id = kFirstId;
        for (const ControlSpec& spec : kControls) {
            if (!CreateControl(spec, id++)) return -1;
        }
        fillLabelBoxes();
        return 0;
    }

    // A control that cannot be made fails the whole window: a missing box would save an empty label.
    bool CreateControl(const ControlSpec& spec, int id) {
        HWND form = handle();
        switch (spec.kind) {
        case Kind::Heading:
        case Kind::Note: {
            HWND text = tk::addControl("Static", form, id, spec.text, spec.x, spec.y, spec.width, spec.height,
                                       WS_CHILD | WS_VISIBLE | SS_LEFT | SS_NOTIFY, 0);
            tk::ControlLook look;
            look.font = spec.kind == Kind::Heading ? kHeadingFont : kTextFont;
            look.coloursOn = true;
            look.text = tk::SystemColour(COLOR_WINDOWTEXT);
            look.background = tk::SystemColour(COLOR_BTNFACE);
            return text && tk::setupControl(text, look);
        }
        case Kind::Box: {
            const std::string label = qp::defaultLabel(spec.page);
            HWND box = tk::addControl("Edit", form, id, label.c_str(), spec.x, spec.y, spec.width, spec.height,
                                      WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_LEFT | ES_AUTOHSCROLL, WS_EX_CLIENTEDGE);
            tk::ControlLook look;
            look.font = kTextFont;
            look.coloursOn = true;
            look.text = tk::SystemColour(COLOR_WINDOWTEXT);
            look.background = tk::SystemColour(COLOR_WINDOW);
            if (!box || !tk::setupControl(box, look)) return false;
            SendMessageA(box, EM_LIMITTEXT, qp::LABEL_LIMIT, 0);
            SendMessageA(box, EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, MAKELPARAM(0, 0));
            m_boxes[Index(spec.page)] = box;
            return true;
        }
        case Kind::Button: {
            HWND button =
                CREATERRBUTTON(form, id, spec.text, tk::scaleX(spec.x), tk::scaleY(spec.y), tk::scaleX(spec.width),
                               tk::scaleY(spec.height), WS_CHILD | WS_VISIBLE | WS_TABSTOP, 0, 0);
            tk::ControlLook look;
            look.font = kButtonFont;
            look.anchor = "FL,FT,FL,FT";
            if (!button || !tk::setupControl(button, look)) return false;
            tk::setPushButtonLook(button, kButtonFace);
            return true;
        }
        }
        return false;
    }

    // The first focus of the window goes to box 14, the first control that takes it; later ones go
    // back to the control that had it last.
    LRESULT OnSetFocus(UINT msg, WPARAM wParam, LPARAM lParam) {
        if (m_focusPlaced) return FormDefault(msg, wParam, lParam);
        m_focusPlaced = true;
        SetFocus(m_boxes[Index(14)]);
        return 0;
    }

    LRESULT OnCommand(UINT msg, WPARAM wParam, LPARAM lParam) {
        if (HIWORD(wParam) == BN_CLICKED) {
            for (const Command& command : kCommands) {
                if (command.id == LOWORD(wParam)) {
                    (this->*command.handler)();
                    return 0;
                }
            }
        }
        return FormDefault(msg, wParam, lParam);
    }

    // A close request from the system closes the window as Cancel does.
    LRESULT OnClose() {
        OnCancel();
        return 0;
    }

    void OnCancel() { tk::closeForm(handle(), 0); }

    void fillLabelBoxes() {
        qp::LabelList labels;
        for (int page = 1; page <= qp::PAGE_COUNT; ++page)
            labels[Index(page)] = qp::defaultLabel(page);
        const bool exists = ReadLabelsQuietly(m_fs, m_folder, labels);
        SetLabels(m_notebook, labels);
        // Without a label file the boxes keep the defaults they were made with.
        if (!exists) return;
        for (int page = 1; page <= qp::PAGE_COUNT; ++page)
            tk::setControlText(m_boxes[Index(page)], labels[Index(page)]);
    }

    void saveLabelBoxes() {
        try {
            qp::LabelList fields;
            for (int page = 1; page <= qp::PAGE_COUNT; ++page)
                fields[Index(page)] = tk::getControlText(m_boxes[Index(page)]);

            if (const int failing = qp::checkLabels(fields); failing != 0) {
                tk::showNotice(qp::checkLabelsMessage(failing).c_str(), kMessageCaption);
                return; // the window stays open with what the user typed
            }

            // The caption first: a rounded button repaints on the colour message, not on new text.
            for (int page = 1; page <= qp::PAGE_COUNT; ++page) {
                HWND button = m_pageButtons[Index(page)];
                tk::setControlText(button, fields[Index(page)]);
                SendMessageA(button, RRBM_SETFACECOLOR, qp::kPageFaceNormal, 1);
            }
            SendMessageA(m_pageButtons[Index(m_notebook.currentPage)], RRBM_SETFACECOLOR, qp::kPageFaceSelected, 1);

            tk::WaitCursor wait;
            qp::writeLabelFile(m_fs, m_folder, fields);
        } catch (const qp::FileFailure& failure) {
            tk::showErrorNotice(failure.what(), kMessageCaption);
        } catch (const std::bad_alloc&) {
            tk::showErrorNotice(qp::Describe(qp::FileError::OutOfMemory), kMessageCaption);
        }
        OnCancel();
    }

    struct Command {
        int id;
        void (PageSettingsWindow::*handler)();
    };
    static constexpr Command kCommands[] = {
        {kSaveId, &PageSettingsWindow::saveLabelBoxes},
        {kCancelId, &PageSettingsWindow::OnCancel},
    };

    qp::Notebook& m_notebook;
    const std::array<HWND, qp::PAGE_COUNT>& m_pageButtons;
    qp::FileSystem& m_fs;
    std::string m_folder;
    std::array<HWND, qp::PAGE_COUNT> m_boxes{};
    bool m_focusPlaced = false;
};

} // namespace

void editPageLabels(HWND owner, qp::Notebook& notebook, const std::array<HWND, qp::PAGE_COUNT>& pageButtons) {
    qp::Win32FileSystem fs;
    std::string folder;
    try {
        folder = qp::ProgramFolder();
    } catch (const qp::FileFailure& failure) {
        // Without its folder the window could neither find nor write the label file.
        tk::showErrorNotice(failure.what(), kMessageCaption);
        return;
    }
    {
        PageSettingsWindow window(notebook, pageButtons, fs, folder);
        tk::FormParams params;
        params.className = kClassName;
        params.owner = owner;
        params.title = tk::FormTitle(" - Page Settings");
        params.width = kWidth;
        params.height = kHeight;
        params.style = WS_POPUP | WS_CAPTION;
        params.exStyle = WS_EX_CONTROLPARENT | WS_EX_WINDOWEDGE;
        params.background = GetSysColorBrush(COLOR_BTNFACE);
        if (HWND form = tk::createForm(window, params)) {
            tk::centerForm(form);
            tk::runFormModal(window, owner, SW_SHOWNORMAL);
        }
    }
    // Save has put the new labels on the buttons; the notebook's labels come from what the file holds.
    qp::LabelList labels = LabelsOf(notebook);
    ReadLabelsQuietly(fs, folder, labels);
    SetLabels(notebook, labels);
}
