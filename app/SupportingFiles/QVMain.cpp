/*
 * Gives the application loop a factory for the delegate, so the loop itself creates it; the loop's
 * exit code is passed back.
 */
#include "app/SupportingFiles/QVMain.h"

#include "app/SupportingFiles/QVAppDelegate.h"
#include "platform/ui/UIApplicationLaunchOptions.h"

int QVMain(int argc, char** argv, const nlohmann::json& launchOptions) {
    return UIApplicationMain(
        argc, argv, [] { return std::make_shared<QVAppDelegate>(); }, launchOptions);
}
