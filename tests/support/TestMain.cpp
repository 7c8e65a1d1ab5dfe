// Test programs run on Qt's offscreen platform with the platform's
// application object initialised and the platform's and the report layer's
// classes registered, as the program does at start (a test program of the
// barcode control registers its class too, in its support), and with
// no dialog waiting for a user who is not there.
#include "tests/support/TestRun.h"

#include <gtest/gtest.h>

#include <cstdlib>

int main(int argc, char** argv)
{
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    ::testing::InitGoogleTest(&argc, argv);
    return RunPlatformTests(argc, argv);
}
