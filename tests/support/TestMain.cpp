// Test programs run on Qt's offscreen platform with the platform's
// application object initialised, as the program does at start.
#include "platform/ui/Application.h"
#include "platform/ui/Registration.h"

#include <QApplication>
#include <gtest/gtest.h>

#include <cstdlib>

int main(int argc, char** argv)
{
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    Application->Initialize();
    RegisterPlatformClasses();
    const int result = RUN_ALL_TESTS();
    Application->Shutdown();
    return result;
}
