#include "Screen.h"

#include <QGuiApplication>
#include <QScreen>

#include <cmath>

namespace {
TScreen theScreen;
}

TScreen* Screen = &theScreen;

int TScreen::PixelsPerInch() const
{
    if (override_ > 0)
        return override_;
    // Controls are placed in Qt's logical pixels; Qt itself scales them for a
    // zoomed desktop, so the logical resolution is the one that matters.
    if (const QScreen* s = QGuiApplication::primaryScreen())
        return int(std::lround(s->logicalDotsPerInchX()));
    return 96;
}

int TScreen::Width() const
{
    const QScreen* s = QGuiApplication::primaryScreen();
    return s ? s->geometry().width() : 1024;
}

int TScreen::Height() const
{
    const QScreen* s = QGuiApplication::primaryScreen();
    return s ? s->geometry().height() : 768;
}
