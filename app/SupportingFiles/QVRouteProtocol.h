#pragma once

// Where the app goes once the session changes: the home screen after a sign-in, the sign-in flow
// after a logout.
class QVRouteProtocol {
  public:
    virtual ~QVRouteProtocol() = default;
    virtual void navigateToDashboard() = 0;
    virtual void navigateToPrelogin() = 0;
};
