#pragma once

// The screen the forms are shown on.
class TScreen {
public:
    // Pixels per inch of the coordinates controls are placed in (Qt's logical
    // pixels, so 96 on most desktops whatever their zoom).
    int PixelsPerInch() const;
    // Lays the forms out for another resolution than the desktop reports
    // (0 goes back to the desktop's).
    void SetPixelsPerInch(int ppi) { override_ = ppi; }
    int Width() const;
    int Height() const;

private:
    int override_ = 0;
};

extern TScreen* Screen;
