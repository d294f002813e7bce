#pragma once

#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "app/Models/Prelogin/QVUserLogin.h"
#include "platform/foundation/NSURL.h"

inline constexpr long kQVMinimumBirthYear = 1900;

// The identity service's letters: "u", "f" and "m".
enum class QVUserGender : unsigned {
    Unknown = 0,
    Female = 1,
    Male = 2,
};

// The signed-in user's profile as the identity service keeps it, and what the registration form
// collects. Read from the service's account object or a profile dictionary, written back as the
// "profile" and "data" parameters of its calls.
class QVUserProfile : public QVUserLogin {
  public:
    std::optional<std::string> userId;
    std::optional<std::string> firstName;
    std::optional<std::string> lastName;
    std::optional<long> birthYear;
    // Written to the service, never read back from it.
    std::optional<std::string> postcode;
    QVUserGender gender = QVUserGender::Unknown;
    bool acceptTermsAndConditions = false;
    // One consent for both the news and the marketing subscription.
    bool subscribeToNewsletter = false;
    bool agreeShareInformation = false;
    std::optional<NSURL> photoUrl;

    // The identity service's account or user object; null when it is no JSON object.
    static std::shared_ptr<QVUserProfile> userProfileFromGigyaObject(const nlohmann::json& object);
    // A profile dictionary; null when it is no JSON object.
    static std::shared_ptr<QVUserProfile> userProfileFromDictionary(
        const nlohmann::json& dictionary);
    // "f", "m", and "u" for anything else.
    static std::string genderToString(QVUserGender gender);

    // First name, a space, last name; a missing part is empty.
    std::string fullName() const;

    // The service's "profile" parameter; a missing value is sent as "".
    nlohmann::json profileDictionaryValue() const;
    // The service's "data" parameter: the consents as booleans, the subscriptions under
    // "subscriptions.<name>" key paths.
    nlohmann::json dataDictionaryValue() const;

    bool isFirstNameValid() const;
    bool isLastNameValid() const;
    // A birth year after kQVMinimumBirthYear.
    bool isBirthYearValid() const;
    // Female or male.
    bool isGenderValid() const;
    // Blank, or fewer than 5 characters.
    bool isPostcodeValid() const;
    // Blank, or exactly 4 characters: the check of the registration form's field.
    bool isPostcodeFieldValid() const;
    bool isTermsAndConditionsValid() const;

    // Names, birth year, e-mail, password, postcode and terms valid; gender is not required.
    bool isValid() const override;
    bool isValidRequiringBinaryGender() const;

  private:
    static std::shared_ptr<QVUserProfile> _userProfileFromObject(const nlohmann::json& object);
};
