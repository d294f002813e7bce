#pragma once

// The process entry of the app: the application loop with QVAppDelegate as its delegate, until
// the loop stops. Answers the exit code.
int QVMain(int argc, char** argv);
