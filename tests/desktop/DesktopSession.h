#pragma once
// The desktop the test program has started for itself (DesktopMain.cpp):
// an X server of its own with the openbox window manager.

// Holds the window manager still: windows shown meanwhile are neither
// placed, nor maximized, nor put on the screen until it goes on.
void PauseWindowManager();
void ResumeWindowManager();
