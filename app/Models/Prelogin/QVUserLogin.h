#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "app/Models/Prelogin/QVModelValidatable.h"

inline constexpr std::size_t kQVMinimumPasswordLength = 6;

enum class QVPasswordValidStatus : unsigned {
    Valid = 0,
    TooShort = 1,
};

// What a viewer types to sign in: e-mail and password. "Blank" below means absent, or nothing
// but white space and line breaks.
class QVUserLogin : public QVModelValidatable {
  public:
    std::optional<std::string> email;
    // Never written anywhere by the models.
    std::optional<std::string> password;
    // NO turns the password rules off, where the password is not being chosen.
    bool shouldValidatePassword = true;

    QVUserLogin() = default;
    ~QVUserLogin() override = default;

    // The e-mail is not blank.
    bool isEmailValid() const;
    // The password is not blank, or passwords are not validated.
    bool isPasswordValid() const;
    // The e-mail and the password are both not blank, whether or not passwords are validated.
    bool isValid() const override;
    // Too short when passwords are validated and it has fewer than kQVMinimumPasswordLength
    // characters.
    QVPasswordValidStatus getPasswordValidStatus() const;
    // The e-mail holds both "@" and ".", anywhere.
    bool isEmailFieldValid() const;

  protected:
    // The number of characters (Unicode code points) of UTF-8 text; 0 when absent.
    static std::size_t _characterCount(const std::optional<std::string>& text);
};
