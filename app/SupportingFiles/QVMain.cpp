#include "app/SupportingFiles/QVMain.h"

#include "app/SupportingFiles/QVAppDelegate.h"

int QVMain(int argc, char** argv) {
    return UIApplicationMain(argc, argv, [] { return std::make_shared<QVAppDelegate>(); });
}
