/*
 * Checks QVUserLogin's validation rules with table-driven gtest suites. Each case sets email,
 * password and shouldValidatePassword on a fresh login, then compares isEmailValid,
 * isPasswordValid, isValid, getPasswordValidStatus or isEmailFieldValid with the expected values
 * in its row. The tables pin down four rules: blank text counts as missing, turning off password
 * validation relaxes only the password checks, the length check counts characters rather than
 * UTF-8 bytes, and the email field check is separate from plain email presence.
 */
#include "app/Models/Prelogin/QVUserLogin.h"

#include <optional>
#include <ostream>
#include <string>

#include <gtest/gtest.h>

namespace {

// A default login has neither field and still validates passwords, so it cannot be valid.
TEST(QVUserLoginTest, StartsEmptyAndValidatingPasswords) {
    const QVUserLogin login;
    EXPECT_TRUE(login.shouldValidatePassword);
    EXPECT_EQ(login.email, std::nullopt);
    EXPECT_EQ(login.password, std::nullopt);
    EXPECT_FALSE(login.isValid());
}

// One row of the validity table: the three inputs, then the expected results of the email,
// password and overall checks, in that order.
struct LoginCase {
    const char* name;
    std::optional<std::string> email;
    std::optional<std::string> password;
    bool shouldValidatePassword;
    bool emailValid;
    bool passwordValid;
    bool valid;
};

// Lets gtest print the case name in failure messages and parameter listings instead of the
// struct's raw bytes.
void PrintTo(const LoginCase& testCase, std::ostream* out) {
    *out << testCase.name;
}

class QVUserLoginValidityTest : public testing::TestWithParam<LoginCase> {};

// All three inputs are set before any check is read, since each check may depend on
// shouldValidatePassword.
TEST_P(QVUserLoginValidityTest, NeedsTextThatIsNotBlank) {
    const auto& testCase = GetParam();
    QVUserLogin login;
    login.email = testCase.email;
    login.password = testCase.password;
    login.shouldValidatePassword = testCase.shouldValidatePassword;
    EXPECT_EQ(login.isEmailValid(), testCase.emailValid);
    EXPECT_EQ(login.isPasswordValid(), testCase.passwordValid);
    EXPECT_EQ(login.isValid(), testCase.valid);
}

// The ShortPassword row ("x" and "p" still valid) shows that isEmailValid and isPasswordValid ask
// only for non-blank text; format and length are left to isEmailFieldValid and
// getPasswordValidStatus.
INSTANTIATE_TEST_SUITE_P(
    QVUserLogin, QVUserLoginValidityTest,
    testing::Values(LoginCase{"Both", "a@b.c", "secret", true, true, true, true},
                    LoginCase{"NoEmail", std::nullopt, "secret", true, false, true, false},
                    LoginCase{"BlankEmail", " \n\t", "secret", true, false, true, false},
                    LoginCase{"NoPassword", "a@b.c", std::nullopt, true, true, false, false},
                    LoginCase{"BlankPassword", "a@b.c", "  ", true, true, false, false},
                    // Not validating passwords accepts any password, but a login still needs one.
                    LoginCase{"NoPasswordNotValidated", "a@b.c", std::nullopt, false, true, true,
                              false},
                    LoginCase{"EmptyPasswordNotValidated", "a@b.c", "", false, true, true, false},
                    LoginCase{"ShortPassword", "x", "p", true, true, true, true}),
    [](const auto& info) { return std::string(info.param.name); });

struct PasswordCase {
    const char* name;
    std::optional<std::string> password;
    bool shouldValidatePassword;
    QVPasswordValidStatus status;
};

void PrintTo(const PasswordCase& testCase, std::ostream* out) {
    *out << testCase.name;
}

class QVUserLoginPasswordStatusTest : public testing::TestWithParam<PasswordCase> {};

// With validation on, the threshold is six: "12345" is TooShort and "123456" is Valid, while an
// absent password counts as TooShort; with validation off, every password, absent included, is
// Valid.
TEST_P(QVUserLoginPasswordStatusTest, CountsCharacters) {
    QVUserLogin login;
    login.password = GetParam().password;
    login.shouldValidatePassword = GetParam().shouldValidatePassword;
    EXPECT_EQ(login.getPasswordValidStatus(), GetParam().status);
}

// Six accented characters are twelve bytes yet expected Valid, and five are ten bytes yet
// TooShort, so a byte count would misjudge both rows.
INSTANTIATE_TEST_SUITE_P(
    QVUserLogin, QVUserLoginPasswordStatusTest,
    testing::Values(PasswordCase{"FiveCharacters", "12345", true, QVPasswordValidStatus::TooShort},
                    PasswordCase{"SixCharacters", "123456", true, QVPasswordValidStatus::Valid},
                    PasswordCase{"Absent", std::nullopt, true, QVPasswordValidStatus::TooShort},
                    PasswordCase{"FiveNotValidated", "12345", false, QVPasswordValidStatus::Valid},
                    PasswordCase{"AbsentNotValidated", std::nullopt, false,
                                 QVPasswordValidStatus::Valid},
                    // Ten bytes of UTF-8, five characters.
                    PasswordCase{"FiveAccentedCharacters", "\u00e9\u00e9\u00e9\u00e9\u00e9", true,
                                 QVPasswordValidStatus::TooShort},
                    PasswordCase{"SixAccentedCharacters", "\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9",
                                 true, QVPasswordValidStatus::Valid}),
    [](const auto& info) { return std::string(info.param.name); });

struct EmailFieldCase {
    std::optional<std::string> email;
    bool valid;
};

void PrintTo(const EmailFieldCase& testCase, std::ostream* out) {
    *out << testCase.email.value_or("(none)");
}

class QVUserLoginEmailFieldTest : public testing::TestWithParam<EmailFieldCase> {};

// Only the presence of an '@' and a '.' matters, in either order: ".@" and "ann.lee@example" pass,
// while "ann@example" lacks the dot and "ann.example" lacks the at sign.
TEST_P(QVUserLoginEmailFieldTest, NeedsAnAtSignAndAFullStop) {
    QVUserLogin login;
    login.email = GetParam().email;
    EXPECT_EQ(login.isEmailFieldValid(), GetParam().valid) << GetParam().email.value_or("(none)");
}

INSTANTIATE_TEST_SUITE_P(
    QVUserLogin, QVUserLoginEmailFieldTest,
    testing::Values(EmailFieldCase{"ann@example.com", true},
                    EmailFieldCase{"ann.lee@example", true}, EmailFieldCase{".@", true},
                    EmailFieldCase{"ann@example", false}, EmailFieldCase{"ann.example", false},
                    EmailFieldCase{"", false}, EmailFieldCase{std::nullopt, false}));

}  // namespace
