#pragma once

// Told which settings row was chosen.
class QVSettingsSelectionDelegate {
  public:
    virtual ~QVSettingsSelectionDelegate() = default;
    virtual void didSelectEditProfile() = 0;
    virtual void didSelectLogOut() = 0;
    virtual void didSelectPrivacyPolicy() = 0;
    virtual void didSelectHelp() = 0;
};
