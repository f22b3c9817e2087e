// The Print button: the text area's text, laid out by the core, on the default printer.
#include "Commands.h"
#include "PrintFonts.h"
#include "PrintJob.h"
#include "UniqueHandle.h"

#include "Controls.h"
#include "Notices.h"
#include "PrintLayout.h"
#include "UniqueHandle.h"

#include <commdlg.h>

#include <new>
#include <string>
#include <vector>

namespace {

constexpr const char* kCaption = "Attention!";
constexpr const wchar_t* kDocumentName = L"Print Job";
constexpr int kLeftMargin = 200; // printer dots from the printable area's edges
constexpr int kTopMargin = 70;

enum class PrintOutcome { Spooled, NoPrinter, PrinterFailed };

void notice(HWND owner, const char* text) {
    tk::showNotice(owner, text, kCaption);
}

// The common dialog library is loaded by the first print, not imported: importing it costs every start
// of the program the loading of the shell libraries it depends on (tens of milliseconds under Wine). It
// is loaded by its full path in the system folder, so that no file of that name elsewhere is taken. It
// stays loaded until the program ends. A library that cannot be loaded counts as no printer.
BOOL printDialog(PRINTDLGW& dialog) {
    using PrintDlgFunction = BOOL(WINAPI*)(LPPRINTDLGW);
    static const PrintDlgFunction printDlg = [] {
        wchar_t folder[MAX_PATH] = {};
        const UINT length = GetSystemDirectoryW(folder, MAX_PATH);
        if (length == 0 || length >= MAX_PATH) return PrintDlgFunction{};
        HMODULE library = LoadLibraryW((std::wstring(folder, length) + L"\\comdlg32.dll").c_str());
        if (!library) return PrintDlgFunction{};
        return reinterpret_cast<PrintDlgFunction>(reinterpret_cast<void*>(GetProcAddress(library, "PrintDlgW")));
    }();
    return printDlg ? printDlg(&dialog) : FALSE;
}

// The default printer without a dialog. Any failure of the dialog counts as "no printer": with no
// printer set up it fails with PDERR_NODEFAULTPRN, but also with no extended error at all.
platform::PrinterDc openDefaultPrinter() {
    PRINTDLGW dialog{};
    dialog.lStructSize = sizeof dialog;
    dialog.Flags = PD_RETURNDEFAULT | PD_RETURNDC;
    const BOOL opened = printDialog(dialog);
    platform::GlobalMemory devMode(dialog.hDevMode);
    platform::GlobalMemory devNames(dialog.hDevNames);
    platform::PrinterDc dc(dialog.hDC);
    if (!opened) return platform::PrinterDc();
    return dc;
}

// The carriage return that ends a line and the line feed that opens the next one stay in the laid-out
// lines (they count toward the breaks) but are not drawn: a printer font shows them as boxes.
std::string drawnText(const std::string& line) {
    std::string drawn;
    drawn.reserve(line.size());
    for (const char c : line)
        if (c != '\r' && c != '\n') drawn += c;
    return drawn;
}

bool printSheet(HDC dc, const PrintFonts& fonts, const qp::PrintedPage& lines) {
    if (StartPage(dc) <= 0) return false;
    // StartPage resets the DC's attributes on some systems: the font and modes are chosen anew on
    // every sheet.
    platform::SelectedObject selected(dc, fonts.printFont());
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGB(0, 0, 0));
    TEXTMETRICW metrics{};
    if (!GetTextMetricsW(dc, &metrics)) return false;
    const int advance = metrics.tmHeight + metrics.tmExternalLeading;
    int y = kTopMargin;
    for (const std::string& line : lines) {
        if (!fonts.drawLine(dc, kLeftMargin, y, drawnText(line))) return false;
        y += advance;
    }
    return EndPage(dc) > 0;
}

PrintOutcome printPages(const std::vector<qp::PrintedPage>& pages) {
    platform::PrinterDc dc = openDefaultPrinter();
    if (!dc) return PrintOutcome::NoPrinter;
    const PrintFonts fonts(dc.get());
    if (!fonts) return PrintOutcome::PrinterFailed;
    PrintJob job(dc.get(), kDocumentName);
    if (!job.started()) return PrintOutcome::PrinterFailed;
    for (const qp::PrintedPage& page : pages)
        if (!printSheet(dc.get(), fonts, page)) return PrintOutcome::PrinterFailed; // the job aborts
    return job.finish() ? PrintOutcome::Spooled : PrintOutcome::PrinterFailed;
}

} // namespace

void printPage(Session& s) {
    // Called from the main window's procedure: nothing may escape into the system's frames.
    try {
        const std::string text = tk::getControlText(s.textArea);
        if (text.empty()) {
            notice(s.window, "There is nothing to print!");
            return;
        }
        switch (printPages(qp::layoutPrint(text))) {
        case PrintOutcome::Spooled: notice(s.window, "Printing complete!"); break;
        case PrintOutcome::NoPrinter: notice(s.window, "Nothing was printed: no default printer is set up."); break;
        case PrintOutcome::PrinterFailed:
            notice(s.window, "Nothing was printed: the printer reported an error.");
            break;
        }
    } catch (const std::bad_alloc&) {
        notice(s.window, "Nothing was printed: there is not enough memory.");
    }
}
