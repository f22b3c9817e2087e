// The shared memory block in which the caption hook reports, for each captioned control of a window,
// the room its caption needs with the control's own font and the room the control gives it.
#pragma once

namespace e2e {

struct CaptionFit {
    int id;
    char className[32];
    char text[160];
    char face[32];  // the face the font the caption is drawn in really got
    int fontHeight; // tmHeight of that font, pixels
    int needWidth;  // the caption laid out as the control lays it out, in that font
    int needHeight;
    // The font the control was given (WM_GETFONT), where a rounded button or a static text draws a
    // caption that does not fit in it in a smaller size of it; else the same as the font above.
    char setFace[32];
    int setFontHeight;
    int needWidthSetFont; // the caption's room in the given font
    int needHeightSetFont;
    int needWidthLarger; // in the drawn font one pixel taller; 0 where the given font is drawn
    int needHeightLarger;
    int roomWidth; // the part of the control the caption may use
    int roomHeight;
    int left, top; // the room's position in the control's client area
};

struct CaptionFitBlock {
    // The file mapping's name, and the registered message that, sent to a top-level window of the
    // program, makes the hook measure that window's controls.
    static constexpr const char* kMappingName = "e2e_caption_fit";
    static constexpr const char* kMessageName = "e2e_measure_captions";
    static constexpr long kCapacity = 64;

    volatile long done; // set last, once the records are written
    long count;
    CaptionFit records[kCapacity];
};

} // namespace e2e
