#pragma once

// The social network's own sign-in library, as far as the app uses it: logging out of the
// network's session, so that the next social sign-in starts afresh. The stand-in counts the
// log-outs for the host and tests.
class SocialLoginManager {
  public:
    void logOut();

    // Log-outs since the process started or the last reset.
    static int logOutCount();
    static void resetLogOutCount();
};
