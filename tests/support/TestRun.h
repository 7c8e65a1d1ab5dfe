#pragma once
// Runs the test program's tests with the platform's application object
// initialised and the platform's and the report layer's classes registered,
// as the program does at start, and with no dialog waiting for a user who is
// not there. The display platform is chosen before.
int RunPlatformTests(int& argc, char** argv);
