#pragma once

enum class UIKeyboardType {
    Default = 0,
    ASCIICapable = 1,
    NumbersAndPunctuation = 2,
    URL = 3,
    NumberPad = 4,
    PhonePad = 5,
    NamePhonePad = 6,
    EmailAddress = 7,
    DecimalPad = 8,
};

enum class UIReturnKeyType {
    Default = 0,
    Go = 1,
    Google = 2,
    Join = 3,
    Next = 4,
    Route = 5,
    Search = 6,
    Send = 7,
    Yahoo = 8,
    Done = 9,
    EmergencyCall = 10,
};

enum class UITextAutocapitalizationType { None = 0, Words = 1, Sentences = 2, AllCharacters = 3 };
enum class UITextAutocorrectionType { Default = 0, No = 1, Yes = 2 };

// How the keyboard serves a text input. Text fields and text views carry these.
struct UITextInputTraits {
    UIKeyboardType keyboardType = UIKeyboardType::Default;
    UIReturnKeyType returnKeyType = UIReturnKeyType::Default;
    UITextAutocapitalizationType autocapitalizationType = UITextAutocapitalizationType::Sentences;
    UITextAutocorrectionType autocorrectionType = UITextAutocorrectionType::Default;
    bool enablesReturnKeyAutomatically = false;
    // Drawn as bullets, never offered for copying, and typed without suggestions.
    bool secureTextEntry = false;

    // Whether the keyboard shows its bar of suggestions above the keys: not for digit pads,
    // secure entry or when autocorrection is off.
    bool showsSuggestions() const {
        const bool digits = keyboardType == UIKeyboardType::NumberPad ||
                            keyboardType == UIKeyboardType::PhonePad ||
                            keyboardType == UIKeyboardType::DecimalPad;
        return !digits && !secureTextEntry && autocorrectionType != UITextAutocorrectionType::No;
    }
};
