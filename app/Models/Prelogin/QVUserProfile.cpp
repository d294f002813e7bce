/*
 * Builds profiles from the identity service's JSON and turns them back into its parameters.
 * _userProfileFromObject reads names, e-mail, birth year, gender and photo from a "profile"
 * sub-object when there is one, else from the object itself. It reads the consents and
 * subscriptions from a "data" sub-object, or again the object itself, and the user ID only from
 * the top level. profileDictionaryValue and dataDictionaryValue write the same fields back in the
 * service's shape. The validity checks add the profile's fields to the sign-in checks inherited
 * from QVUserLogin.
 */
#include "app/Models/Prelogin/QVUserProfile.h"

#include <cctype>

#include "shared/Categories/JSONModel+QVValueTransformers.h"
#include "shared/Categories/NSString+QVValidation.h"
#include "shared/Helpers/QVIntegerValue.h"

using nlohmann::json;

namespace {

constexpr const char* kProfileKey = "profile";
constexpr const char* kDataKey = "data";
constexpr const char* kSubscriptionsKey = "subscriptions";
constexpr const char* kNewsSubscription = "vantor_news";
constexpr const char* kMarketingSubscription = "marketing_comms";
constexpr const char* kTermsKey = "terms";
constexpr const char* kThirdPartyShareKey = "third_party_share";
constexpr const char* kUserIdKey = "UID";
constexpr const char* kFirstNameKey = "firstName";
constexpr const char* kLastNameKey = "lastName";
constexpr const char* kEmailKey = "email";
constexpr const char* kBirthYearKey = "birthYear";
constexpr const char* kGenderKey = "gender";
constexpr const char* kPostcodeKey = "zip";
constexpr const char* kPhotoUrlKey = "photoURL";

constexpr std::size_t kPostcodeLength = 4;

// A non-object json also gives null, as nlohmann's find answers end() for anything but an object.
const json* valueForKey(const json& object, const char* key) {
    const auto found = object.find(key);
    return found == object.end() ? nullptr : &*found;
}

// The object under `key` when there is one, else `fallback`.
const json& objectForKey(const json& object, const char* key, const json& fallback) {
    const json* value = valueForKey(object, key);
    // Passing the object itself as the fallback lets a flat dictionary, with no "profile" or
    // "data" member, be read like a nested one.
    return value != nullptr && value->is_object() ? *value : fallback;
}

std::optional<std::string> stringForKey(const json& object, const char* key) {
    const json* value = valueForKey(object, key);
    if (value == nullptr || !value->is_string()) {
        return std::nullopt;
    }
    return value->get<std::string>();
}

// A boolean counts as itself and any non-zero number, e.g. 1 or 0.5, as true. Text such as "true"
// is false here, so the subscriptions accept only numbers and booleans.
bool isTrueNumber(const json* value) {
    if (value == nullptr) {
        return false;
    }
    if (value->is_boolean()) {
        return value->get<bool>();
    }
    return value->is_number() && value->get<double>() != 0;
}

// A number, boolean or text read as a boolean; NO for anything else or nothing.
bool boolForKey(const json& object, const char* key) {
    const json* value = valueForKey(object, key);
    // get_ptr answers null for anything but a string, so numbers and booleans fall through to
    // isTrueNumber.
    if (const auto* text = value ? value->get_ptr<const std::string*>() : nullptr) {
        return QVValueTransformers::booleanFromString(*text);
    }
    return isTrueNumber(value);
}

// A number, or the leading integer of text that is not blank; anything else is no birth year.
std::optional<long> birthYearForKey(const json& object, const char* key) {
    const json* value = valueForKey(object, key);
    if (value == nullptr) {
        return std::nullopt;
    }
    if (value->is_number()) {
        // A number such as 1985 or 1985.0 goes through QVIntegerValue::fromNumber.
        return QVIntegerValue::fromNumber(value->get<double>());
    }
    if (const auto* text = value->get_ptr<const std::string*>(); text && isNotNullOrEmpty(*text)) {
        return QVIntegerValue::fromText(*text);
    }
    return std::nullopt;
}

// Lower-cases byte by byte, so "M" and "m" both give Male. "male", "" or anything longer gives
// Unknown.
QVUserGender genderFromString(std::string text) {
    for (char& character : text) {
        character = static_cast<char>(std::tolower(static_cast<unsigned char>(character)));
    }
    if (text == "m") {
        return QVUserGender::Male;
    }
    if (text == "f") {
        return QVUserGender::Female;
    }
    return QVUserGender::Unknown;
}

}  // namespace

std::shared_ptr<QVUserProfile> QVUserProfile::userProfileFromGigyaObject(const json& object) {
    return _userProfileFromObject(object);
}

std::shared_ptr<QVUserProfile> QVUserProfile::userProfileFromDictionary(const json& dictionary) {
    return _userProfileFromObject(dictionary);
}

// An array, string, number or null gives no profile at all.
std::shared_ptr<QVUserProfile> QVUserProfile::_userProfileFromObject(const json& object) {
    if (!object.is_object()) {
        return nullptr;
    }
    auto profile = std::make_shared<QVUserProfile>();
    const json& profilePart = objectForKey(object, kProfileKey, object);
    const json& dataPart = objectForKey(object, kDataKey, object);
    // objectForKey answers a reference to its fallback, so the fallback must outlive this
    // function; a temporary json would leave subscriptions dangling.
    static const json kNoSubscriptions = json::object();
    const json& subscriptions = objectForKey(dataPart, kSubscriptionsKey, kNoSubscriptions);

    // Missing or non-string names and e-mail become empty strings, not absent values.
    profile->firstName = stringForKey(profilePart, kFirstNameKey).value_or("");
    profile->lastName = stringForKey(profilePart, kLastNameKey).value_or("");
    profile->email = stringForKey(profilePart, kEmailKey).value_or("");
    profile->birthYear = birthYearForKey(profilePart, kBirthYearKey);
    profile->gender = genderFromString(stringForKey(profilePart, kGenderKey).value_or(""));
    profile->userId = stringForKey(object, kUserIdKey);
    // Both subscriptions must be true. News 1 with marketing 0 reads as not subscribed, and
    // dataDictionaryValue then writes both as false.
    profile->subscribeToNewsletter =
        isTrueNumber(valueForKey(subscriptions, kNewsSubscription)) &&
        isTrueNumber(valueForKey(subscriptions, kMarketingSubscription));
    profile->acceptTermsAndConditions = boolForKey(dataPart, kTermsKey);
    profile->agreeShareInformation = boolForKey(dataPart, kThirdPartyShareKey);
    // With no string photo URL, photoUrl stays absent.
    if (const auto photo = stringForKey(profilePart, kPhotoUrlKey)) {
        profile->photoUrl = NSURL::URLWithString(*photo);
    }
    return profile;
}

std::string QVUserProfile::genderToString(QVUserGender gender) {
    switch (gender) {
        case QVUserGender::Female:
            return "f";
        case QVUserGender::Male:
            return "m";
        case QVUserGender::Unknown:
            break;
    }
    // Unknown, and any value outside the three cases, ends up here.
    return "u";
}

// With both names missing the result is a single space, " ".
std::string QVUserProfile::fullName() const {
    return firstName.value_or("") + " " + lastName.value_or("");
}

// The birth year goes out as a number, e.g. 1985, or as "" when absent, so the field's JSON type
// varies. The postcode goes under "zip", which the reader never reads back.
json QVUserProfile::profileDictionaryValue() const {
    return {
        {kFirstNameKey, firstName.value_or("")},
        {kLastNameKey, lastName.value_or("")},
        {kEmailKey, email.value_or("")},
        {kBirthYearKey, birthYear ? json(*birthYear) : json("")},
        {kGenderKey, genderToString(gender)},
        {kPostcodeKey, postcode.value_or("")},
    };
}

// The key paths are flat keys with dots in them, not nested objects. Both subscriptions carry the
// one flag, so the AND in _userProfileFromObject reads it back unchanged.
json QVUserProfile::dataDictionaryValue() const {
    const auto subscriptionKeyPath = [](const char* name) {
        return std::string(kSubscriptionsKey) + "." + name;
    };
    return {
        {subscriptionKeyPath(kNewsSubscription), subscribeToNewsletter},
        {subscriptionKeyPath(kMarketingSubscription), subscribeToNewsletter},
        {kTermsKey, acceptTermsAndConditions},
        {kThirdPartyShareKey, agreeShareInformation},
    };
}

bool QVUserProfile::isFirstNameValid() const {
    return isNotNullOrEmpty(firstName);
}

bool QVUserProfile::isLastNameValid() const {
    return isNotNullOrEmpty(lastName);
}

bool QVUserProfile::isBirthYearValid() const {
    // Strictly after: 1900 fails, 1901 passes, and there is no upper bound.
    return birthYear && *birthYear > kQVMinimumBirthYear;
}

bool QVUserProfile::isGenderValid() const {
    return gender != QVUserGender::Unknown;
}

bool QVUserProfile::isPostcodeValid() const {
    // Counted in characters: "1234" passes both postcode checks, "123" passes this one but not the
    // field check, and "12345" fails both.
    return !isNotNullOrEmpty(postcode) || _characterCount(postcode) <= kPostcodeLength;
}

bool QVUserProfile::isPostcodeFieldValid() const {
    return !isNotNullOrEmpty(postcode) || _characterCount(postcode) == kPostcodeLength;
}

bool QVUserProfile::isTermsAndConditionsValid() const {
    return acceptTermsAndConditions;
}

bool QVUserProfile::isValid() const {
    // The password part obeys shouldValidatePassword, unlike QVUserLogin::isValid. The minimum
    // length from getPasswordValidStatus is not part of it.
    return isFirstNameValid() && isLastNameValid() && isBirthYearValid() && isEmailValid() &&
           isPasswordValid() && isPostcodeValid() && isTermsAndConditionsValid();
}

bool QVUserProfile::isValidRequiringBinaryGender() const {
    return isValid() && isGenderValid();
}
