/*
 * Checks the e-mail and password a viewer typed. The blank checks go through isNotNullOrEmpty. The
 * length rule counts the code points of the UTF-8 password, not its bytes, so a six-letter
 * password with accented letters passes even though it takes more than six bytes.
 */
#include "app/Models/Prelogin/QVUserLogin.h"

#include "shared/Categories/NSString+QVValidation.h"

bool QVUserLogin::isEmailValid() const {
    return isNotNullOrEmpty(email);
}

bool QVUserLogin::isPasswordValid() const {
    return !shouldValidatePassword || isNotNullOrEmpty(password);
}

bool QVUserLogin::isValid() const {
    return isNotNullOrEmpty(email) && isNotNullOrEmpty(password);
}

QVPasswordValidStatus QVUserLogin::getPasswordValidStatus() const {
    // Only this status applies the minimum length; isPasswordValid and isValid never look at it.
    if (shouldValidatePassword && _characterCount(password) < kQVMinimumPasswordLength) {
        return QVPasswordValidStatus::TooShort;
    }
    return QVPasswordValidStatus::Valid;
}

bool QVUserLogin::isEmailFieldValid() const {
    return email && email->find('@') != std::string::npos && email->find('.') != std::string::npos;
}

// Counts every byte that is not a continuation byte, so "héllo" (6 bytes, é taking two) gives 5.
std::size_t QVUserLogin::_characterCount(const std::optional<std::string>& text) {
    if (!text) {
        return 0;
    }
    std::size_t count = 0;
    for (const char byte : *text) {
        // Continuation bytes (10xxxxxx) belong to the character before them.
        if ((static_cast<unsigned char>(byte) & 0xC0) != 0x80) {
            ++count;
        }
    }
    return count;
}
