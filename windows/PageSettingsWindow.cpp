// The page settings window, FORM2: one box per page button label, checked and saved to the label file.
#include "PageSettingsWindow.h"

#include "Environment.h"
#include "FileError.h"
#include "Labels.h"
#include "Toolkit.h"

#include <new>
#include <string>

namespace {

constexpr tk::DialogSpec kDialog{"FORM_QUILLMOOR PAGEWICK_FORM2_CLASS", " - Page Settings", 629, 504, COLOR_BTNFACE};

constexpr tk::ControlLook textLook(const char* font) {
    return {.font = font,
            .coloursOn = true,
            .text = tk::systemColour(COLOR_WINDOWTEXT),
            .background = tk::systemColour(COLOR_BTNFACE)};
}
constexpr tk::ControlLook kHeadingLook = textLook("Segoe UI,12,0");
constexpr tk::ControlLook kNoteLook = textLook("Segoe UI,9,0");
constexpr tk::ControlLook kBoxLook{.font = "Segoe UI,9,0",
                                   .coloursOn = true,
                                   .text = tk::systemColour(COLOR_WINDOWTEXT),
                                   .background = tk::systemColour(COLOR_WINDOW),
                                   .middleLine = true};
constexpr tk::ControlLook kButtonLook{.font = "Tahoma,-13,0,0,0,400,0,0,0,0,3,2,1,34", .anchor = "FL,FT,FL,FT"};
constexpr COLORREF kButtonFace = 0xF0F0F0;

constexpr int kCancelId = 1013;
constexpr int kSaveId = 1014;

constexpr DWORD kTextStyle = WS_CHILD | WS_VISIBLE | SS_LEFT | SS_NOTIFY;
constexpr DWORD kBoxStyle = WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_LEFT | ES_AUTOHSCROLL;
constexpr DWORD kButtonStyle = WS_CHILD | WS_VISIBLE | WS_TABSTOP;

constexpr tk::ControlSpec text(int id, const char* caption, int x, int y, int w, int h, const tk::ControlLook& look) {
    return {id, tk::ControlKind::Static, caption, x, y, w, h, kTextStyle, 0, look};
}
// A box made with the default label of its page; the label file's labels replace it once it is read.
// Each box stands 2 units higher and is 4 units taller than its row (y, height 20) gives: with its
// line in the middle, the marks above capitals are clear of its top edge at every DPI.
constexpr int kBoxGrowth = 4;
constexpr tk::ControlSpec box(int id, int page, const char* defaultLabel, int x, int y, int w, int h) {
    tk::ControlSpec box{id,        tk::ControlKind::Edit, defaultLabel, x, y - kBoxGrowth / 2, w, h + kBoxGrowth,
                        kBoxStyle, WS_EX_CLIENTEDGE,      kBoxLook};
    box.page = page;
    box.textLimit = qp::kLabelLimit;
    return box;
}
constexpr tk::ControlSpec button(int id, const char* caption, int x, int y, int w, int h) {
    return {id, tk::ControlKind::RoundButton, caption, x, y, w, h, kButtonStyle, 0, kButtonLook, kButtonFace};
}

// Creation order, which is also the Tab order: the boxes of the right column first, starting at page 14.
constexpr tk::ControlSpec kControls[] = {
    text(1000, "Pages 11-20", 352, 64, 117, 21, kHeadingLook),
    box(1001, 14, "Page 14", 312, 192, 162, 20),
    box(1002, 15, "Page 15", 312, 224, 162, 20),
    box(1003, 13, "Page 13", 312, 160, 162, 20),
    box(1004, 11, "Page 11", 312, 96, 162, 20),
    box(1005, 12, "Page 12", 312, 128, 162, 20),
    box(1006, 19, "Page 19", 312, 352, 162, 20),
    box(1007, 20, "Page 20", 312, 384, 162, 20),
    box(1008, 18, "Page 18", 312, 320, 162, 20),
    box(1009, 16, "Page 16", 312, 256, 162, 20),
    box(1010, 17, "Page 17", 312, 288, 162, 20),
    text(1011, "Pages 1-10:", 160, 64, 117, 21, kHeadingLook),
    text(1012, "Please update your page labels below - limit 12 characters each", 120, 8, 333, 21, kNoteLook),
    button(kCancelId, "Cancel", 144, 424, 97, 41),
    button(kSaveId, "Save", 344, 424, 97, 41),
    box(1015, 7, "Page 7", 112, 288, 162, 20),
    box(1016, 6, "Page 6", 112, 256, 162, 20),
    box(1017, 8, "Page 8", 112, 320, 162, 20),
    box(1018, 10, "Page 10", 112, 384, 162, 20),
    box(1019, 9, "Page 9", 112, 352, 162, 20),
    box(1020, 3, "Page 3", 112, 160, 162, 20),
    box(1021, 2, "Page 2", 112, 128, 162, 20),
    box(1022, 5, "Page 5", 112, 224, 162, 20),
    box(1023, 4, "Page 4", 112, 192, 162, 20),
    box(1024, 1, "Page 1", 112, 96, 162, 20),
};
static_assert(tk::idsCountFrom(kControls, 1000));

std::size_t index(int page) {
    return static_cast<std::size_t>(page - 1);
}

class PageSettingsWindow final : public tk::DialogForm {
public:
    PageSettingsWindow(const qp::Environment& env, std::string folder, LabelWriter write)
        : DialogForm(kControls), m_env(env), m_folder(std::move(folder)), m_write(std::move(write)) {}

    // The labels of a Save, once the window has gone.
    const std::optional<qp::LabelList>& saved() const { return m_saved; }

private:
    // Every box is there by now (a missing one fails the window: it would save an empty label).
    bool onCreated() override {
        for (const tk::ControlSpec& c : kControls)
            if (c.page > 0) m_boxes[index(c.page)] = GetDlgItem(handle(), c.id);
        fillLabelBoxes();
        return true;
    }

    // Box 14, the first control that takes the focus.
    void onFirstFocus() override { SetFocus(m_boxes[index(14)]); }

    bool onClick(int id) override {
        for (const Command& command : kCommands) {
            if (command.id == id) {
                (this->*command.handler)();
                return true;
            }
        }
        return false;
    }

    void onCancel() { close(); }

    void fillLabelBoxes() {
        qp::LabelList labels;
        for (int page = 1; page <= qp::kPageCount; ++page)
            labels[index(page)] = qp::defaultLabel(page);
        // Without a label file the boxes keep the defaults they were made with.
        if (!qp::readLabelFile(m_env.files, m_env.codePage, m_folder, labels)) return;
        for (int page = 1; page <= qp::kPageCount; ++page)
            tk::setControlText(m_boxes[index(page)], labels[index(page)]);
    }

    void saveLabelBoxes() {
        try {
            qp::LabelList fields;
            for (int page = 1; page <= qp::kPageCount; ++page)
                fields[index(page)] = tk::getControlText(m_boxes[index(page)]);

            if (const int failing = qp::checkLabels(fields); failing != 0) {
                tk::showNotice(handle(), qp::checkLabelsMessage(failing).c_str(), tk::kProgramCaption);
                return; // the window stays open with what the user typed
            }

            m_saved = fields;
            tk::WaitCursor wait;
            if (m_write) {
                // The writer may merge labels another computer saved meanwhile into the ones chosen.
                m_write(m_folder, fields);
                m_saved = fields;
            } else {
                qp::writeLabelFile(m_env.files, m_env.codePage, m_folder, fields);
            }
        } catch (const qp::FileFailure& failure) {
            tk::showErrorNotice(handle(), failure.what(), tk::kProgramCaption);
        } catch (const std::bad_alloc&) {
            tk::showErrorNotice(handle(), qp::describe(qp::FileError::OutOfMemory), tk::kProgramCaption);
        }
        onCancel();
    }

    struct Command {
        int id;
        void (PageSettingsWindow::*handler)();
    };
    static constexpr Command kCommands[] = {
        {kSaveId, &PageSettingsWindow::saveLabelBoxes},
        {kCancelId, &PageSettingsWindow::onCancel},
    };

    const qp::Environment& m_env;
    std::string m_folder;
    LabelWriter m_write;
    std::optional<qp::LabelList> m_saved;
    std::array<HWND, qp::kPageCount> m_boxes{};
};

} // namespace

std::optional<qp::LabelList> editPageLabels(HWND owner, const qp::Environment& env, LabelWriter write) {
    std::string folder;
    try {
        folder = env.programFolder();
    } catch (const qp::FileFailure& failure) {
        // Without its folder the window could neither find nor write the label file; it does not open.
        tk::showErrorNotice(owner, failure.what(), tk::kProgramCaption);
        return std::nullopt;
    }
    PageSettingsWindow window(env, folder, std::move(write));
    window.run(kDialog, owner);
    return window.saved();
}
