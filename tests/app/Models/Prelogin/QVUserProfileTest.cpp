/*
 * Exercises QVUserProfile in both directions: reading an account JSON object into a profile, and
 * writing the profile back as a profile dictionary and a data dictionary of parameters. An account
 * object carries "profile", "data" and "UID" parts, while a bare dictionary is searched for both
 * parts at once. Reading is lenient, in that values of the wrong JSON kind read as missing,
 * missing text reads as empty, and numbers, text and booleans are coerced per field. The
 * validation suites start from completeProfile, which passes every check, and change one field per
 * case.
 */
#include "app/Models/Prelogin/QVUserProfile.h"

#include <functional>
#include <limits>
#include <optional>
#include <ostream>
#include <string>

#include <gtest/gtest.h>

namespace {

using nlohmann::json;

// Sample account shared by the reading and round-trip tests; it has a "zip", yet the tests expect
// the postcode to stay unset after reading.
const json kAccountObject = json::parse(R"({
    "UID": "uid-42",
    "profile": {"firstName": "Ann", "lastName": "Lee", "email": "ann@example.com",
                "birthYear": 1985, "gender": "f", "zip": "1010",
                "photoURL": "https://images.example.com/ann.jpg"},
    "data": {"terms": true, "third_party_share": true,
             "subscriptions": {"vantor_news": true, "marketing_comms": true}}
})");

// The password is never read from the account, and shouldValidatePassword keeps its default of
// true; photoURL becomes a URL whose absoluteString gives back the same text.
TEST(QVUserProfileTest, ReadsAnAccountObject) {
    const auto profile = QVUserProfile::userProfileFromGigyaObject(kAccountObject);
    ASSERT_NE(profile, nullptr);
    EXPECT_EQ(profile->userId, "uid-42");
    EXPECT_EQ(profile->firstName, "Ann");
    EXPECT_EQ(profile->lastName, "Lee");
    EXPECT_EQ(profile->email, "ann@example.com");
    EXPECT_EQ(profile->birthYear, 1985);
    EXPECT_EQ(profile->gender, QVUserGender::Female);
    EXPECT_EQ(profile->postcode, std::nullopt);
    ASSERT_TRUE(profile->photoUrl);
    EXPECT_EQ(profile->photoUrl->absoluteString(), "https://images.example.com/ann.jpg");
    EXPECT_TRUE(profile->acceptTermsAndConditions);
    EXPECT_TRUE(profile->agreeShareInformation);
    EXPECT_TRUE(profile->subscribeToNewsletter);
    EXPECT_TRUE(profile->shouldValidatePassword);
    EXPECT_EQ(profile->password, std::nullopt);
    EXPECT_EQ(profile->fullName(), "Ann Lee");
}

// With no "profile" or "data" keys, the same object supplies the name and birth year as well as
// the consents and subscriptions; the integer 1 is accepted wherever a true flag is expected.
TEST(QVUserProfileTest, ReadsABareProfileDictionaryAsBothParts) {
    const json bare = {{"firstName", "Ann"},
                       {"birthYear", 1985},
                       {"terms", true},
                       {"third_party_share", 1},
                       {"subscriptions", {{"vantor_news", 1}, {"marketing_comms", true}}},
                       {"UID", "uid-1"}};
    const auto profile = QVUserProfile::userProfileFromDictionary(bare);
    ASSERT_NE(profile, nullptr);
    EXPECT_EQ(profile->firstName, "Ann");
    EXPECT_EQ(profile->birthYear, 1985);
    EXPECT_TRUE(profile->acceptTermsAndConditions);
    EXPECT_TRUE(profile->agreeShareInformation);
    EXPECT_TRUE(profile->subscribeToNewsletter);
    EXPECT_EQ(profile->userId, "uid-1");
}

// Null, array, string and number inputs all give nullptr from both readers; only a JSON object
// produces a profile.
TEST(QVUserProfileTest, ReadsNothingButAJsonObject) {
    for (const json& notAnObject :
         {json(), json::array({kAccountObject}), json("profile"), json(42)}) {
        EXPECT_EQ(QVUserProfile::userProfileFromGigyaObject(notAnObject), nullptr)
            << notAnObject.dump();
        EXPECT_EQ(QVUserProfile::userProfileFromDictionary(notAnObject), nullptr);
    }
}

// An empty object still gives a profile: names and email read as empty strings, while birthYear,
// userId and photoUrl stay unset. Written back, the unset birth year becomes "", the gender "u"
// and the zip "", and two empty names join to a single space.
TEST(QVUserProfileTest, MissingTextReadsAsEmptyAndIsWrittenBackEmpty) {
    const auto profile = QVUserProfile::userProfileFromDictionary(json::object());
    ASSERT_NE(profile, nullptr);
    EXPECT_EQ(profile->firstName, "");
    EXPECT_EQ(profile->lastName, "");
    EXPECT_EQ(profile->email, "");
    EXPECT_EQ(profile->birthYear, std::nullopt);
    EXPECT_EQ(profile->userId, std::nullopt);
    EXPECT_EQ(profile->photoUrl, std::nullopt);
    EXPECT_FALSE(profile->acceptTermsAndConditions);
    EXPECT_FALSE(profile->agreeShareInformation);
    EXPECT_FALSE(profile->subscribeToNewsletter);
    EXPECT_EQ(profile->fullName(), " ");
    EXPECT_EQ(profile->profileDictionaryValue(), (json{{"firstName", ""},
                                                       {"lastName", ""},
                                                       {"email", ""},
                                                       {"birthYear", ""},
                                                       {"gender", "u"},
                                                       {"zip", ""}}));
}

// Each value here has the wrong JSON kind for its key (number for text, array or object for a
// number, text that is not a URL, a number as UID), and each reads as if it were absent.
TEST(QVUserProfileTest, ValuesOfTheWrongKindReadAsMissing) {
    const json odd = {{"profile",
                       {{"firstName", 7},
                        {"lastName", json::array()},
                        {"birthYear", json::object()},
                        {"gender", 1},
                        {"photoURL", "not a url"}}},
                      {"data", {{"terms", json::array({true})}, {"subscriptions", "all"}}},
                      {"UID", 42}};
    const auto profile = QVUserProfile::userProfileFromGigyaObject(odd);
    ASSERT_NE(profile, nullptr);
    EXPECT_EQ(profile->firstName, "");
    EXPECT_EQ(profile->lastName, "");
    EXPECT_EQ(profile->birthYear, std::nullopt);
    EXPECT_EQ(profile->gender, QVUserGender::Unknown);
    EXPECT_EQ(profile->photoUrl, std::nullopt);
    EXPECT_FALSE(profile->acceptTermsAndConditions);
    EXPECT_FALSE(profile->subscribeToNewsletter);
    EXPECT_EQ(profile->userId, std::nullopt);
}

// A "profile" that is a string and a "data" that is null are treated as absent parts, so firstName
// and terms are then looked up on the top-level object.
TEST(QVUserProfileTest, AProfileOrDataThatIsNoObjectCountsAsNone) {
    const json object = {
        {"profile", "hidden"}, {"data", nullptr}, {"firstName", "Ann"}, {"terms", true}};
    const auto profile = QVUserProfile::userProfileFromGigyaObject(object);
    ASSERT_NE(profile, nullptr);
    EXPECT_EQ(profile->firstName, "Ann");
    EXPECT_TRUE(profile->acceptTermsAndConditions);
}

// One birth-year reading case: the raw JSON value under "birthYear" and the year the reader should
// produce from it.
struct BirthYearReadCase {
    const char* name;
    json value;
    std::optional<long> birthYear;
};

void PrintTo(const BirthYearReadCase& testCase, std::ostream* out) {
    *out << testCase.name;
}

class QVUserProfileBirthYearReadTest : public testing::TestWithParam<BirthYearReadCase> {};

// The dictionary holds only "birthYear", so the birth year is the only field this test depends on.
TEST_P(QVUserProfileBirthYearReadTest, ReadsTheIntegerValue) {
    const auto profile =
        QVUserProfile::userProfileFromDictionary({{"birthYear", GetParam().value}});
    EXPECT_EQ(profile->birthYear, GetParam().birthYear);
}

// A fraction is truncated (1985.7 gives 1985, not 1986), numeric text is parsed, empty text and
// null give no year, and 1e300 is clamped to the largest long instead of overflowing.
INSTANTIATE_TEST_SUITE_P(QVUserProfile, QVUserProfileBirthYearReadTest,
                         testing::Values(BirthYearReadCase{"Integer", 1985, 1985},
                                         BirthYearReadCase{"Fraction", 1985.7, 1985},
                                         BirthYearReadCase{"Text", "1985", 1985},
                                         BirthYearReadCase{"EmptyText", "", std::nullopt},
                                         BirthYearReadCase{"Null", nullptr, std::nullopt},
                                         BirthYearReadCase{"Huge", 1e300,
                                                           std::numeric_limits<long>::max()}),
                         [](const auto& info) { return std::string(info.param.name); });

// One subscription case: the JSON under data.subscriptions and whether subscribeToNewsletter
// should come out true.
struct SubscriptionCase {
    const char* name;
    json subscriptions;
    bool subscribed;
};

void PrintTo(const SubscriptionCase& testCase, std::ostream* out) {
    *out << testCase.name;
}

class QVUserProfileSubscriptionTest : public testing::TestWithParam<SubscriptionCase> {};

// subscribeToNewsletter is true only when vantor_news and marketing_comms are both true or 1; text
// such as "true" or "1", a false value or a missing key leaves it false.
TEST_P(QVUserProfileSubscriptionTest, NeedsBothSubscriptionsAsTrueNumbers) {
    const json object = {{"data", {{"subscriptions", GetParam().subscriptions}}}};
    EXPECT_EQ(QVUserProfile::userProfileFromGigyaObject(object)->subscribeToNewsletter,
              GetParam().subscribed);
}

INSTANTIATE_TEST_SUITE_P(
    QVUserProfile, QVUserProfileSubscriptionTest,
    testing::Values(
        SubscriptionCase{"BothTrue", {{"vantor_news", true}, {"marketing_comms", true}}, true},
        SubscriptionCase{"BothOne", {{"vantor_news", 1}, {"marketing_comms", 1}}, true},
        SubscriptionCase{
            "MarketingFalse", {{"vantor_news", true}, {"marketing_comms", false}}, false},
        SubscriptionCase{"NewsAsText", {{"vantor_news", "true"}, {"marketing_comms", true}}, false},
        SubscriptionCase{
            "MarketingAsText", {{"vantor_news", true}, {"marketing_comms", "1"}}, false},
        SubscriptionCase{"OnlyNews", {{"vantor_news", true}}, false},
        SubscriptionCase{"None", json::object(), false}),
    [](const auto& info) { return std::string(info.param.name); });

// One consent case: a single JSON value written under both "terms" and "third_party_share", with
// the flag value expected from reading it.
struct ConsentCase {
    const char* name;
    json value;
    bool consent;
};

void PrintTo(const ConsentCase& testCase, std::ostream* out) {
    *out << testCase.name;
}

class QVUserProfileConsentTest : public testing::TestWithParam<ConsentCase> {};

// terms and third_party_share are read by the same rule, so one value drives both flags.
TEST_P(QVUserProfileConsentTest, ReadsTheBooleanValue) {
    const json object = {
        {"data", {{"terms", GetParam().value}, {"third_party_share", GetParam().value}}}};
    const auto profile = QVUserProfile::userProfileFromGigyaObject(object);
    EXPECT_EQ(profile->acceptTermsAndConditions, GetParam().consent);
    EXPECT_EQ(profile->agreeShareInformation, GetParam().consent);
}

// Consent text is interpreted rather than rejected: "true", " yes" with a leading space and "001"
// read as true, while "false", "0", empty text and null read as false.
INSTANTIATE_TEST_SUITE_P(
    QVUserProfile, QVUserProfileConsentTest,
    testing::Values(ConsentCase{"True", true, true}, ConsentCase{"False", false, false},
                    ConsentCase{"One", 1, true}, ConsentCase{"Zero", 0, false},
                    ConsentCase{"TextTrue", "true", true}, ConsentCase{"TextYes", " yes", true},
                    ConsentCase{"TextOne", "001", true}, ConsentCase{"TextFalse", "false", false},
                    ConsentCase{"TextZero", "0", false}, ConsentCase{"EmptyText", "", false},
                    ConsentCase{"Null", nullptr, false}),
    [](const auto& info) { return std::string(info.param.name); });

struct GenderCase {
    json value;
    QVUserGender gender;
    std::string written;
};

void PrintTo(const GenderCase& testCase, std::ostream* out) {
    *out << testCase.value.dump();
}

class QVUserProfileGenderTest : public testing::TestWithParam<GenderCase> {};

// Reading accepts one letter in either case and maps anything else, "male" and null included, to
// Unknown; writing always gives the lowercase letter, so "M" comes back as "m".
TEST_P(QVUserProfileGenderTest, ReadsTheLetterInEitherCase) {
    const auto profile = QVUserProfile::userProfileFromDictionary({{"gender", GetParam().value}});
    EXPECT_EQ(profile->gender, GetParam().gender) << GetParam().value.dump();
    EXPECT_EQ(profile->profileDictionaryValue()["gender"], GetParam().written);
}

INSTANTIATE_TEST_SUITE_P(QVUserProfile, QVUserProfileGenderTest,
                         testing::Values(GenderCase{"m", QVUserGender::Male, "m"},
                                         GenderCase{"M", QVUserGender::Male, "m"},
                                         GenderCase{"f", QVUserGender::Female, "f"},
                                         GenderCase{"F", QVUserGender::Female, "f"},
                                         GenderCase{"u", QVUserGender::Unknown, "u"},
                                         GenderCase{"male", QVUserGender::Unknown, "u"},
                                         GenderCase{"", QVUserGender::Unknown, "u"},
                                         GenderCase{nullptr, QVUserGender::Unknown, "u"}));

// A value outside the three enumerators, here 3, falls back to "u" like Unknown.
TEST(QVUserProfileTest, NamesEachGenderByItsLetter) {
    EXPECT_EQ(QVUserProfile::genderToString(QVUserGender::Unknown), "u");
    EXPECT_EQ(QVUserProfile::genderToString(QVUserGender::Female), "f");
    EXPECT_EQ(QVUserProfile::genderToString(QVUserGender::Male), "m");
    EXPECT_EQ(QVUserProfile::genderToString(static_cast<QVUserGender>(3)), "u");
}

// A profile that passes every check, with terms accepted; subscribeToNewsletter and
// agreeShareInformation keep their defaults so tests can set them.
QVUserProfile completeProfile() {
    QVUserProfile profile;
    profile.email = "ann@example.com";
    profile.password = "secret-password";
    profile.firstName = "Ann";
    profile.lastName = "Lee";
    profile.birthYear = 1985;
    profile.postcode = "1010";
    profile.gender = QVUserGender::Female;
    profile.acceptTermsAndConditions = true;
    return profile;
}

// The data dictionary uses dotted keys, and one newsletter flag sets both subscription keys
// together; a set birth year is written as a number, unlike the "" written when it is unset.
TEST(QVUserProfileTest, WritesTheProfileAndDataParameters) {
    QVUserProfile profile = completeProfile();
    profile.subscribeToNewsletter = true;
    EXPECT_EQ(profile.profileDictionaryValue(), (json{{"firstName", "Ann"},
                                                      {"lastName", "Lee"},
                                                      {"email", "ann@example.com"},
                                                      {"birthYear", 1985},
                                                      {"gender", "f"},
                                                      {"zip", "1010"}}));
    EXPECT_EQ(profile.dataDictionaryValue(), (json{{"subscriptions.vantor_news", true},
                                                   {"subscriptions.marketing_comms", true},
                                                   {"terms", true},
                                                   {"third_party_share", false}}));

    profile.subscribeToNewsletter = false;
    profile.acceptTermsAndConditions = false;
    profile.agreeShareInformation = true;
    EXPECT_EQ(profile.dataDictionaryValue(), (json{{"subscriptions.vantor_news", false},
                                                   {"subscriptions.marketing_comms", false},
                                                   {"terms", false},
                                                   {"third_party_share", true}}));
}

// Searches the serialized text of both dictionaries for the password, so it must appear in
// neither.
TEST(QVUserProfileTest, NeverWritesThePassword) {
    const QVUserProfile profile = completeProfile();
    const std::string written =
        profile.profileDictionaryValue().dump() + profile.dataDictionaryValue().dump();
    EXPECT_EQ(written.find(*profile.password), std::string::npos);
}

// photoURL is removed from the expectation because the profile dictionary has no photo key; every
// other profile value round-trips unchanged.
TEST(QVUserProfileTest, AProfileReadAndWrittenBackKeepsItsValues) {
    const auto profile = QVUserProfile::userProfileFromGigyaObject(kAccountObject);
    json expectedProfile = kAccountObject["profile"];
    expectedProfile.erase("photoURL");
    // The postcode is not read back, so it is written as empty.
    expectedProfile["zip"] = "";
    EXPECT_EQ(profile->profileDictionaryValue(), expectedProfile);
}

struct FullNameCase {
    std::optional<std::string> firstName;
    std::optional<std::string> lastName;
    std::string fullName;
};

void PrintTo(const FullNameCase& testCase, std::ostream* out) {
    *out << testCase.firstName.value_or("(none)") << " / " << testCase.lastName.value_or("(none)");
}

class QVUserProfileFullNameTest : public testing::TestWithParam<FullNameCase> {};

// Missing names count as empty and one space is always inserted, so a lone last name gives " Lee"
// and a lone first name "Ann ".
TEST_P(QVUserProfileFullNameTest, JoinsTheNamesWithOneSpace) {
    QVUserProfile profile;
    profile.firstName = GetParam().firstName;
    profile.lastName = GetParam().lastName;
    EXPECT_EQ(profile.fullName(), GetParam().fullName);
}

INSTANTIATE_TEST_SUITE_P(QVUserProfile, QVUserProfileFullNameTest,
                         testing::Values(FullNameCase{"Ann", "Lee", "Ann Lee"},
                                         FullNameCase{"Ann", std::nullopt, "Ann "},
                                         FullNameCase{std::nullopt, "Lee", " Lee"},
                                         FullNameCase{std::nullopt, std::nullopt, " "}));

struct BirthYearCase {
    std::optional<long> birthYear;
    bool valid;
};

void PrintTo(const BirthYearCase& testCase, std::ostream* out) {
    *out << (testCase.birthYear ? std::to_string(*testCase.birthYear) : "(none)");
}

class QVUserProfileBirthYearTest : public testing::TestWithParam<BirthYearCase> {};

// 1900 itself is rejected and 1901 accepted; an unset year and 0 are rejected as well.
TEST_P(QVUserProfileBirthYearTest, MustBeAfter1900) {
    QVUserProfile profile;
    profile.birthYear = GetParam().birthYear;
    EXPECT_EQ(profile.isBirthYearValid(), GetParam().valid);
}

INSTANTIATE_TEST_SUITE_P(QVUserProfile, QVUserProfileBirthYearTest,
                         testing::Values(BirthYearCase{std::nullopt, false},
                                         BirthYearCase{0, false}, BirthYearCase{1900, false},
                                         BirthYearCase{1901, true}, BirthYearCase{2013, true}));

struct PostcodeCase {
    std::optional<std::string> postcode;
    bool valid;
    bool fieldValid;
};

void PrintTo(const PostcodeCase& testCase, std::ostream* out) {
    *out << "\"" << testCase.postcode.value_or("(none)") << "\"";
}

class QVUserProfilePostcodeTest : public testing::TestWithParam<PostcodeCase> {};

// isPostcodeValid accepts an absent, blank or up-to-four-character postcode and rejects "10101".
// isPostcodeFieldValid also rejects the three-character "101", yet still accepts blank input.
TEST_P(QVUserProfilePostcodeTest, AcceptsBlankOrShortPostcodes) {
    QVUserProfile profile;
    profile.postcode = GetParam().postcode;
    EXPECT_EQ(profile.isPostcodeValid(), GetParam().valid);
    EXPECT_EQ(profile.isPostcodeFieldValid(), GetParam().fieldValid);
}

INSTANTIATE_TEST_SUITE_P(
    QVUserProfile, QVUserProfilePostcodeTest,
    testing::Values(PostcodeCase{std::nullopt, true, true}, PostcodeCase{"", true, true},
                    PostcodeCase{"   ", true, true}, PostcodeCase{"101", true, false},
                    PostcodeCase{"1010", true, true}, PostcodeCase{"10101", false, false}));

// One validity case: a change applied to completeProfile, then the expected results of isValid and
// of isValidRequiringBinaryGender.
struct ProfileValidityCase {
    const char* name;
    std::function<void(QVUserProfile&)> change;
    bool valid;
    bool validRequiringBinaryGender;
};

void PrintTo(const ProfileValidityCase& testCase, std::ostream* out) {
    *out << testCase.name;
}

class QVUserProfileValidityTest : public testing::TestWithParam<ProfileValidityCase> {};

// isValid is called through the QVModelValidatable base reference, so the test covers the
// profile's answer as that interface sees it.
TEST_P(QVUserProfileValidityTest, NeedsEveryRequiredField) {
    QVUserProfile profile = completeProfile();
    GetParam().change(profile);
    const QVModelValidatable& validatable = profile;
    EXPECT_EQ(validatable.isValid(), GetParam().valid);
    EXPECT_EQ(profile.isValidRequiringBinaryGender(), GetParam().validRequiringBinaryGender);
}

// Unknown gender passes isValid but fails isValidRequiringBinaryGender, the only check that
// differs between them. ShortPostcode passing shows that isValid uses isPostcodeValid rather than
// the stricter field check.
INSTANTIATE_TEST_SUITE_P(
    QVUserProfile, QVUserProfileValidityTest,
    testing::Values(
        ProfileValidityCase{"Complete", [](QVUserProfile&) {}, true, true},
        ProfileValidityCase{"Male", [](QVUserProfile& p) { p.gender = QVUserGender::Male; }, true,
                            true},
        ProfileValidityCase{"UnknownGender",
                            [](QVUserProfile& p) { p.gender = QVUserGender::Unknown; }, true,
                            false},
        ProfileValidityCase{"BlankFirstName", [](QVUserProfile& p) { p.firstName = " "; }, false,
                            false},
        ProfileValidityCase{"NoLastName", [](QVUserProfile& p) { p.lastName.reset(); }, false,
                            false},
        ProfileValidityCase{"BirthYear1900", [](QVUserProfile& p) { p.birthYear = 1900; }, false,
                            false},
        ProfileValidityCase{"NoEmail", [](QVUserProfile& p) { p.email.reset(); }, false, false},
        ProfileValidityCase{"NoPassword", [](QVUserProfile& p) { p.password.reset(); }, false,
                            false},
        ProfileValidityCase{"NoPasswordNotValidated",
                            [](QVUserProfile& p) {
                                // With the password cleared and its validation turned off, the
                                // profile is expected to stay valid, unlike in the NoPassword
                                // case.
                                p.password.reset();
                                p.shouldValidatePassword = false;
                            },
                            true, true},
        ProfileValidityCase{"LongPostcode", [](QVUserProfile& p) { p.postcode = "10101"; }, false,
                            false},
        ProfileValidityCase{"ShortPostcode", [](QVUserProfile& p) { p.postcode = "101"; }, true,
                            true},
        ProfileValidityCase{"TermsRefused",
                            [](QVUserProfile& p) { p.acceptTermsAndConditions = false; }, false,
                            false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
